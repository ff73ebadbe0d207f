/*
 * Describes the navigation components to the component registry: their field names, ranges, units
 * and help texts, and what each needs around it. Each `add` starts a chain whose calls attach to
 * the component, or to the field named just before them. The ranges here apply to configured
 * values; Navigation checks the mesh settings again when it reads them.
 */
#include "engine/navigation/NavigationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsNeeds.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/WalkableSurface.h"
#include "engine/core/FieldRange.h"

void registerNavigationComponents(ComponentRegistry& registry) {
    registry.add<NavAgent>("NavAgent").describe("walks its object over the navigation mesh to a destination")
        .field("speed", &NavAgent::speed, kNonNegative).about("its top walking speed", units::speed)
        .field("acceleration", &NavAgent::acceleration, kNonNegative).about("how fast it gains speed", units::acceleration)
        .field("angularSpeed", &NavAgent::angularSpeed, kNonNegative).about("how fast it turns to face its motion", units::turnSpeed)
        .field("stoppingDistance", &NavAgent::stoppingDistance, kNonNegative).about("how far from the destination it stops", units::length)
        .field("baseOffset", &NavAgent::baseOffset).about("how high above the navigation mesh its object stands", units::length)
        .needsSomewhere({has::component("WalkableSurface")}, "the ground the navigation mesh is built from")
        .rule(Rule::Severity::Error, [](const NavAgent& agent) -> std::vector<RuleFinding> {
            // A speed of 0 is let through by the field's range, since it is not negative, but is
            // an error here because the agent could not move. The finding names the field so it
            // can be shown beside it.
            if (agent.speed > 0) return {};
            return {{"is 0: the agent never moves; give it a walking speed (3.5 is usual)", "speed"}};
        });
    // These ranges are looser than those of `Navigation::settingsOf`: an `agentHeight` of 0 is not
    // negative, yet the build replaces it with 2 because it is below 0.01. A change of limits has
    // to look at both places.
    registry.add<NavMeshSettings>("NavMeshSettings").describe("how the scene's navigation mesh is built")
        .field("agentRadius", &NavMeshSettings::agentRadius, kNonNegative).about("how far agents keep from walls", units::length)
        .field("agentHeight", &NavMeshSettings::agentHeight, kNonNegative).about("the headroom agents need", units::length)
        .field("agentClimb", &NavMeshSettings::agentClimb, kNonNegative).about("the highest step agents climb", units::length)
        .field("agentSlope", &NavMeshSettings::agentSlope, FieldRange{0, 90}).about("the steepest slope agents walk", units::degrees)
        .field("walkableLayers", &NavMeshSettings::walkableLayers).about("the layers whose colliders are ground too").layerMask()
        .field("cellSize", &NavMeshSettings::cellSize, kNonNegative).about("the mesh's grain across; 0: a third of agentRadius", units::length)
        .field("cellHeight", &NavMeshSettings::cellHeight, kNonNegative).about("the mesh's grain upward; 0: half of cellSize", units::length);
    // The marker holds no shape of its own; without a collider on the same object it contributes
    // no triangles to the mesh.
    registry.add<WalkableSurface>("WalkableSurface").describe("marks its object's colliders as ground that agents walk on")
        .needsOwn({has::collider()}, "its colliders are the ground agents walk on");
}
