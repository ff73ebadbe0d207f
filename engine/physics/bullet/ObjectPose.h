#pragma once

// Internal to engine/physics (see BulletRecords.h).

#include <cstdint>

#include "engine/physics/ColliderShape.h"

class SceneObject;

/// How the sync reads an object: its world pose and scale, and a stamp of its place.
namespace objectPose {

struct WorldPose {
    Placement placement;
    Vec3 scale = Vec3::one();
};

/// One walk up the parents, composed from the root down, as SceneObject composes it.
WorldPose worldPose(const SceneObject& object);
/// Changes whenever the object or one of its parents was moved or re-parented.
std::uint64_t chainStamp(const SceneObject& object);
/// How many parents it has.
int depthOf(const SceneObject& object);
/// Equal but for rounding (a millionth, relative).
bool nearlySame(const Placement& a, const Placement& b);

}  // namespace objectPose
