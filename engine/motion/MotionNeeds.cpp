/*
 * Accepts an object by its own components alone, ignoring which component asks; a RigidBody that
 * isn't kinematic fails unless a CharacterMotor sits beside it.
 */
#include "engine/motion/MotionNeeds.h"

#include "engine/core/SceneObject.h"
#include "engine/motion/CharacterMotor.h"
#include "engine/physics/RigidBody.h"

namespace has {

Requirement movingBody() {
    return {"a CharacterMotor (or a RigidBody with isKinematic: true)", [](const Component&, const SceneObject& object) {
                const RigidBody* rb = object.find<RigidBody>();
                return object.find<CharacterMotor>() || (rb && rb->isKinematic());
            }};
}

}  // namespace has
