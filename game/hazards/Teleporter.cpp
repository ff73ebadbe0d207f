#include "game/hazards/Teleporter.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

void Teleporter::onTriggerEnter(Collider& other) {
    const Vec3 destination = target.require("target").position();
    other.object().setPosition(destination);
    // A collider on a child of its body has just left its old offset; the body follows now.
    if (RigidBody* body = other.attachedBody()) body->setPosition(destination);
}
