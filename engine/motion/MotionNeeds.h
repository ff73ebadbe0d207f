#pragma once

#include "engine/core/ComponentRegistry.h"

/// Requirements on an object's motion, for components that declare their needs.
namespace has {
/// A body that moves under code and meets trigger volumes: a CharacterMotor (a walking
/// character) or a RigidBody with isKinematic: true.
Requirement movingBody();
}  // namespace has
