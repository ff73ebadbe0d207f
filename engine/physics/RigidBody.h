#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsLinks.h"

class PhysicsWorld;
class PhysicsAccess;

/// How `addForce` and `addTorque` apply their vector: a force (N, N m) acting during the next
/// step, an impulse (N s) or an acceleration (m/s², rad/s²) acting over the next step regardless
/// of mass, or a velocity change (m/s, rad/s) made at the start of the next step.
enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

/// Makes its object a body simulated in world space: it falls, collides and carries the
/// colliders that belong to it. Physics writes a dynamic body's pose back to its object after
/// each step; code that moves the object, or one of its parents, moves the body with it (a child
/// body keeps its offset to a parent that code moves). It takes part while its object is active;
/// switching the component off does not stop it.
///
/// Its settings change through the setters, which tell the physics world: it takes them up
/// before the next step, and an untouched body's settings cost a step nothing. Forces and
/// torques of every mode act in the next physics step.
class RigidBody : public Component {
public:
    RigidBody() = default;
    /// Leaves the physics world; its colliders stay, as static ones, until they find another body.
    ~RigidBody() override;

    /// Registers with the engine's physics world. A subclass that overrides it must call it.
    void onCreate() override;

    /// Mass in kg; values below 1e-7 are raised to that and reported.
    float mass() const { return mass_; }
    void setMass(float kilograms) { change(mass_, kilograms); }
    /// Falls under the world's gravity; turning it on wakes the body at the next step.
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on) { change(useGravity_, on); }
    /// Moved only by code; pushes dynamic bodies and is not pushed.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on) { change(isKinematic_, on); }
    /// Physics does not turn it (code still may); freezing also stops any turning.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on) { change(freezeRotation_, on); }
    /// Share of the linear velocity lost per second, 0 to 1.
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float share) { change(linearDamping_, share); }
    /// Share of the angular velocity lost per second, 0 to 1.
    float angularDamping() const { return angularDamping_; }
    void setAngularDamping(float share) { change(angularDamping_, share); }

    /// Linear velocity of the centre of mass, world space, m/s.
    Vec3 velocity() const;
    /// Sets it at once (kinematic bodies take their velocity from their moves instead; on one,
    /// it is the velocity the body starts with when it is made dynamic, zero if never set).
    void setVelocity(Vec3 metresPerSecond);
    /// Angular velocity, world space, rad/s.
    Vec3 angularVelocity() const;
    /// Sets it at once; a frozen rotation keeps it at zero.
    void setAngularVelocity(Vec3 radiansPerSecond);
    /// The object's world position; setting it moves the object (and the body with it).
    Vec3 position() const;
    /// Same as setting the object's position: the body is moved there before the next step.
    void setPosition(Vec3 world);

    /// Centre of mass in the object's local space: as set, or else the volume-weighted centre of
    /// the colliders that belong to the body (the origin before the body is first simulated).
    Vec3 centerOfMass() const;
    /// Fixes the centre of mass, in the object's local space, until `resetCenterOfMass`.
    void setCenterOfMass(Vec3 local);
    /// Goes back to the automatic centre of mass.
    void resetCenterOfMass();

    /// Pushes the centre of mass (no turning).
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Turns the body about its centre of mass.
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    /// Resting bodies fall asleep; any change from code or a touching body wakes them.
    bool isSleeping() const;
    /// Wakes a sleeping body now.
    void wakeUp();

protected:
    void objectChanged() override;

private:
    friend class PhysicsAccess;

    // Sets a setting and tells the physics world.
    template <class T>
    void change(T& field, T value) {
        field = value;
        if (link_) link_->settingsChanged();
    }

    PhysicsWorld* world_ = nullptr;
    BodyLink* link_ = nullptr;
    float mass_ = 1;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;
    std::optional<Vec3> centerOfMass_;
    PendingForces pending_;
    // What code set before the body was simulated; the link keeps them after.
    Vec3 velocity_;
    Vec3 angularVelocity_;
};
