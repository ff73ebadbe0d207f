#include "engine/navigation/NavigationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/WalkableSurface.h"

void registerNavigationComponents(ComponentRegistry& registry) {
    registry.add<NavAgent>("NavAgent")
        .field("speed", &NavAgent::speed)
        .field("acceleration", &NavAgent::acceleration)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("baseOffset", &NavAgent::baseOffset);
    registry.add<NavMeshSettings>("NavMeshSettings")
        .field("agentRadius", &NavMeshSettings::agentRadius)
        .field("agentHeight", &NavMeshSettings::agentHeight)
        .field("agentClimb", &NavMeshSettings::agentClimb)
        .field("agentSlope", &NavMeshSettings::agentSlope)
        .field("walkableLayers", &NavMeshSettings::walkableLayers)
        .field("cellSize", &NavMeshSettings::cellSize)
        .field("cellHeight", &NavMeshSettings::cellHeight);
    registry.add<WalkableSurface>("WalkableSurface");
}
