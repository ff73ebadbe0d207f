#pragma once

#include "engine/core/ComponentRegistry.h"

/// Requirements on an object's physics, for components that declare their needs.
namespace has {
/// Any collider (box, sphere, capsule or mesh).
Requirement collider();
/// A collider with isTrigger: true, so the component hears what enters it.
Requirement trigger();
/// A RigidBody; when `kinematic`, one with isKinematic: true.
Requirement body(bool kinematic = false);
}  // namespace has
