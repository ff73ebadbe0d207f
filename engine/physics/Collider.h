#pragma once

#include <optional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

class PhysicsWorld;
class RigidBody;
class ColliderLink;
class PhysicsAccess;

/// Base of the colliders: a shape on its object that takes part in contacts and queries while
/// it is switched on and its object is active. It belongs to the nearest RigidBody on its own
/// object or up its parents and moves with it; without one it is static (it still follows its
/// object when code moves it).
///
/// Changes through its setters, moves of its object and switching on or off are picked up before
/// the next physics step, and by queries from the next frame on (`PhysicsWorld::syncTransforms`
/// at once). The setters tell the physics world, so an untouched collider costs a step nothing.
class Collider : public Component {
public:
    /// A trigger volume: it does not collide, it reports `onTriggerEnter`/`onTriggerExit` when
    /// another collider begins or ends touching it (one of the two must belong to a rigid body or
    /// to a character body). Queries skip triggers unless the project says otherwise.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on) { change(trigger_, on); }
    /// Surface friction, 0 or more; two surfaces in contact multiply theirs. A body takes the
    /// material of its first collider.
    float friction() const { return friction_; }
    void setFriction(float friction) { change(friction_, friction); }
    /// Bounciness, 0 (none) to 1; two surfaces in contact multiply theirs.
    float restitution() const { return restitution_; }
    void setRestitution(float restitution) { change(restitution_, restitution); }

    Collider() = default;
    /// Leaves the physics world, ending its contacts without hooks; harmless after a clear.
    ~Collider() override;

    /// Registers with the engine's physics world. A subclass that overrides it must call it.
    void onCreate() override;

    /// The nearest RigidBody on this object or up its parents; nullptr without one.
    RigidBody* attachedBody() const;
    /// Marks this collider as a character's body (moved by code, never by physics): it counts as
    /// a body for trigger events and pushes dynamic bodies, like a kinematic body.
    void setCharacterBody(bool on) { change(characterBody_, on); }
    /// Whether `setCharacterBody` marked it.
    bool characterBody() const { return characterBody_; }

    /// The configured geometry in the object's local space.
    virtual ColliderShape shape() const = 0;
    /// World bounds from the object's current transform (margins included); nullopt when the
    /// configured geometry is invalid.
    std::optional<Bounds> worldBounds() const;

protected:
    /// Sets a field and tells the physics world, which looks at the collider again before the
    /// next step.
    template <class T>
    void change(T& field, T value) {
        field = std::move(value);
        noteChanged();
    }
    /// Tells the physics world that what `shape()` or the fields give has changed.
    void noteChanged();
    void objectChanged() override { noteChanged(); }
    void enabledChanged() override { noteChanged(); }

private:
    friend class PhysicsAccess;
    PhysicsWorld* world_ = nullptr;
    ColliderLink* link_ = nullptr;
    bool characterBody_ = false;
    bool trigger_ = false;
    float friction_ = 0.6f;
    float restitution_ = 0;
};
