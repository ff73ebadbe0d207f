#include "engine/navigation/NavigationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsNeeds.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/WalkableSurface.h"
#include "engine/core/FieldRange.h"

void registerNavigationComponents(ComponentRegistry& registry) {
    registry.add<NavAgent>("NavAgent").describe("walks its object over the navigation mesh to a destination")
        .field("speed", &NavAgent::speed, kNonNegative)
        .field("acceleration", &NavAgent::acceleration, kNonNegative)
        .field("angularSpeed", &NavAgent::angularSpeed, kNonNegative)
        .field("stoppingDistance", &NavAgent::stoppingDistance, kNonNegative)
        .field("baseOffset", &NavAgent::baseOffset)
        .needsSomewhere({has::component("WalkableSurface")}, "the ground the navigation mesh is built from");
    registry.add<NavMeshSettings>("NavMeshSettings").describe("how the scene's navigation mesh is built")
        .field("agentRadius", &NavMeshSettings::agentRadius, kNonNegative)
        .field("agentHeight", &NavMeshSettings::agentHeight, kNonNegative)
        .field("agentClimb", &NavMeshSettings::agentClimb, kNonNegative)
        .field("agentSlope", &NavMeshSettings::agentSlope, FieldRange{0, 90})
        .field("walkableLayers", &NavMeshSettings::walkableLayers)
        .field("cellSize", &NavMeshSettings::cellSize, kNonNegative)
        .field("cellHeight", &NavMeshSettings::cellHeight, kNonNegative);
    registry.add<WalkableSurface>("WalkableSurface").describe("marks its object's colliders as ground that agents walk on")
        .needsOwn({has::collider()}, "its colliders are the ground agents walk on");
}
