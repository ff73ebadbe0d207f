#include "game/hazards/Teleporter.h"

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

void Teleporter::onTriggerEnter(Collider& other) {
    SceneObject& to = target.require("target");
    const Vec3 destination = to.position();
    other.object().setPosition(destination);
    // A collider on a child of its body has just left its old offset; the body follows now.
    if (RigidBody* body = other.attachedBody()) body->setPosition(destination);
    engine().events().publish(EventKind::Teleport, other.object().path(), object().path(), to.path());
}
