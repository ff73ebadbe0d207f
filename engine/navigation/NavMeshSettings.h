#pragma once

#include "engine/core/Component.h"

/// Level content: how the scene's navigation mesh is built. The engine reads the first one in
/// scene order when the scene has been built; without one the defaults below apply. Lengths in
/// metres, the slope in degrees.
class NavMeshSettings : public Component {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2;
    /// The highest step an agent walks up or down.
    float agentClimb = 0.4f;
    /// The steepest walkable slope, 0..90.
    float agentSlope = 45;
    /// Layer mask: colliders of objects on these layers are walkable ground, besides the objects
    /// marked with a WalkableSurface.
    int walkableLayers = 0;
    /// Voxel width; 0 picks a third of the agent radius.
    float cellSize = 0;
    /// Voxel height; 0 picks half the voxel width.
    float cellHeight = 0;
};
