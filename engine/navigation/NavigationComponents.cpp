#include "engine/navigation/NavigationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsNeeds.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/WalkableSurface.h"
#include "engine/core/FieldRange.h"

void registerNavigationComponents(ComponentRegistry& registry) {
    registry.add<NavAgent>("NavAgent")
        .field("speed", &NavAgent::speed, kNonNegative)
        .field("acceleration", &NavAgent::acceleration, kNonNegative)
        .field("angularSpeed", &NavAgent::angularSpeed, kNonNegative)
        .field("stoppingDistance", &NavAgent::stoppingDistance, kNonNegative)
        .field("baseOffset", &NavAgent::baseOffset);
    registry.add<NavMeshSettings>("NavMeshSettings")
        .field("agentRadius", &NavMeshSettings::agentRadius, kNonNegative)
        .field("agentHeight", &NavMeshSettings::agentHeight, kNonNegative)
        .field("agentClimb", &NavMeshSettings::agentClimb, kNonNegative)
        .field("agentSlope", &NavMeshSettings::agentSlope, FieldRange{0, 90})
        .field("walkableLayers", &NavMeshSettings::walkableLayers)
        .field("cellSize", &NavMeshSettings::cellSize, kNonNegative)
        .field("cellHeight", &NavMeshSettings::cellHeight, kNonNegative);
    registry.add<WalkableSurface>("WalkableSurface")
        .needsOwn({has::collider()}, "its colliders are the ground agents walk on");
}
