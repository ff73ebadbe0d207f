#pragma once

// Internal to engine/physics (see BulletRecords.h).

#include <cstdint>
#include <vector>

#include "engine/physics/bullet/BulletState.h"

/// Turns Bullet's contact manifolds into the engine's events after each step: which pairs of
/// colliders touch, compared with the step before, gives trigger exits, trigger enters and
/// collisions (with their summed impulse), delivered in that order, each sorted by the colliders'
/// registration order, to every component of both objects.
class ContactEvents {
public:
    explicit ContactEvents(BulletState& state) : state_(state) {}

    /// Reads the contacts of the step just taken and delivers their hooks.
    void afterStep();
    /// Forgets pairs whose collider or body was removed (before the records are dropped).
    void dropDead();
    /// Forgets every pair (the scene is being replaced).
    void clear();

private:
    /// Two colliders touching after a step; `a` was registered first.
    struct Contact {
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        bool trigger = false;
        Vec3 impulseOnA;
        float strongest = -1;
        Vec3 point;
        std::uint64_t key = 0;  ///< registration order of a, then of b, then the kind
    };

    struct Event;

    void collect(std::vector<Contact>& out) const;
    void deliver(std::vector<Contact>& current);
    void forget(const Contact& contact);

    BulletState& state_;
    std::vector<Contact> touching_;  ///< pairs touching after the last step, by key
    std::vector<Contact> contacts_;  ///< scratch for the current step
};
