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
        std::uint64_t key = 0;  ///< 0 for a free slot, kGone for one whose pair ended
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        std::uint32_t seen = 0;  ///< the step that last saw it touching
        std::uint32_t born = 0;  ///< the step it began touching; its contact is `began_[fresh]`
        std::uint32_t fresh = 0;
        bool trigger = false;
    };

    /// The pair of colliders every point of one manifold names, as worked out from the records.
    /// While no record changes (`BulletState::pairsVersion`), a manifold at the same place in
    /// Bullet's list between the same two objects names the same pair, so this is kept per place.
    struct Reading {
        const btPersistentManifold* manifold = nullptr;
        const btCollisionObject* body0 = nullptr;
        const btCollisionObject* body1 = nullptr;
        ColliderRecord* a = nullptr;  ///< nullptr: its points name no pair that counts
        ColliderRecord* b = nullptr;
        std::uint64_t key = 0;
        std::uint32_t slot = 0;  ///< where the pair was in the table, if it still is
        bool swapped = false;    ///< a is on Bullet's body 1
        bool trigger = false;
        bool several = false;  ///< a side has several colliders: points name their own
    };

    struct Event;

    void collect();
    void read(Reading& reading, const btPersistentManifold& m) const;
    void readSeveral(const btPersistentManifold& m);
    void note(Reading& reading, const btPersistentManifold& m, bool pointsName);
    bool counts(const ColliderRecord& a, const ColliderRecord& b, bool trigger) const;
    Reading pairOf(ColliderRecord* c0, ColliderRecord* c1) const;
    void sweepEnded();
    void deliver();
    void forget(std::uint64_t key);

    // The table: open addressing, linear probing; ended pairs leave a marker, so slots stay put.
    Pair* find(std::uint64_t key);
    std::size_t insert(const Pair& pair);
    void eraseAt(std::size_t slot);
    void rehash(std::size_t capacity);
    std::size_t home(std::uint64_t key) const;

    BulletState& state_;
    std::vector<Pair> pairs_;
    std::size_t pairCount_ = 0;
    std::size_t goneCount_ = 0;  ///< slots marked kGone
    std::size_t seenCount_ = 0;  ///< pairs the current step saw touching
    std::uint32_t step_ = 0;
    std::vector<Reading> readings_;  ///< by place in Bullet's manifold list
    std::uint64_t readingsVersion_ = ~0ull;
    std::vector<Contact> began_;  ///< scratch: pairs that began touching this step
    std::vector<Contact> ended_;  ///< scratch: trigger pairs that ended touching this step
};
