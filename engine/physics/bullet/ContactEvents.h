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
    /// Two colliders that began or ended touching in a step; `a` was registered first.
    struct Contact {
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        bool trigger = false;
        Vec3 impulseOnA;
        float strongest = -1;
        Vec3 point;
        std::uint64_t key = 0;  ///< registration order of a, then of b, then the kind
    };

    /// A pair touching after the last step. Most pairs go on touching from step to step, so they
    /// are kept in a table by key, and a step only marks the ones it sees again.
    struct Pair {
        std::uint64_t key = 0;  ///< 0 for an empty slot
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        std::uint32_t seen = 0;  ///< the step that last saw it touching
        std::uint32_t born = 0;  ///< the step it began touching; its contact is `began_[fresh]`
        std::uint32_t fresh = 0;
        bool trigger = false;
    };

    struct Event;

    void collect();
    void note(ColliderRecord* c0, ColliderRecord* c1, const btPersistentManifold& m, bool oneSidePerPoint);
    bool counts(const ColliderRecord& a, const ColliderRecord& b, bool trigger) const;
    void sweepEnded();
    void deliver();
    void forget(std::uint64_t key);

    // The table: open addressing, linear probing, at most half full.
    Pair* find(std::uint64_t key);
    Pair& insert(const Pair& pair);
    void eraseAt(std::size_t slot);
    void grow();
    std::size_t home(std::uint64_t key) const;

    BulletState& state_;
    std::vector<Pair> pairs_;
    std::size_t pairCount_ = 0;
    std::size_t seenCount_ = 0;  ///< pairs the current step saw touching
    std::uint32_t step_ = 0;
    std::vector<Contact> began_;  ///< scratch: pairs that began touching this step
    std::vector<Contact> ended_;  ///< scratch: trigger pairs that ended touching this step
};
