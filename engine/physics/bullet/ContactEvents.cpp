/*
 * Works out which colliders touch after a Bullet step and turns the changes into hook calls.
 * `collect` walks the manifolds and stamps each touching pair in a hash table with the step
 * number, `sweepEnded` erases the pairs left without the current stamp, and `deliver` calls the
 * hooks from a copied list. The table and the per-manifold readings carry over between steps,
 * while `began_` and `ended_` start empty in each. Pairs hold plain record pointers, so `dropDead`
 * must run before those records are freed.
 */
#include "engine/physics/bullet/ContactEvents.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/bullet/BulletLayout.h"
#include "engine/physics/RigidBody.h"

namespace {

// Contact points this close, or that took an impulse, count as touching.
constexpr float kTouchDistance = 0;
// Marks a table slot whose pair ended; no pair has this key, as serials start at 1.
constexpr std::uint64_t kGone = 1;

// Packs a's serial from bit 33 up, b's from bit 1 and the kind into bit 0, so comparing two keys
// compares a, then b, then the kind. Serials 2 and 5 as a trigger give (2 << 33) | 11.
std::uint64_t keyOf(const ColliderRecord& a, const ColliderRecord& b, bool trigger) {
    return (std::uint64_t{a.serial} << 33) | (std::uint64_t{b.serial} << 1) | (trigger ? 1u : 0u);
}

// The collider behind every contact point of a side when there is only one; `many` when the
// side is a body of several colliders, each point naming its own.
struct Side {
    ColliderRecord* only = nullptr;
    bool many = false;
};

// A result with neither `only` nor `many` set means the side has no collider to report; `read`
// then leaves the whole manifold without a pair.
Side sideOf(const ProxyInfo& info) {
    if (info.collider) return {info.collider, false};
    if (!info.body || info.body->solids.empty()) return {};
    if (info.body->solids.size() == 1) return {info.body->solids.front(), false};
    return {nullptr, true};
}

// Bullet also keeps points that still have a small gap, so a manifold with points need not touch:
// a gap of 0.01 without impulse does not count, the same gap with an impulse of 0.2 does.
bool touchingPoint(const btManifoldPoint& p) { return p.getDistance() <= kTouchDistance || p.getAppliedImpulse() > 0; }

}  // namespace

void ContactEvents::afterStep() {
    // Makes every stamp in the table old at once, so no pair has to be unmarked before `collect`.
    ++step_;
    began_.clear();
    ended_.clear();
    collect();
    sweepEnded();
    // Last, since a hook may step the world and come back in here, which must not happen halfway
    // through updating the table.
    deliver();
}

void ContactEvents::dropDead() {
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        const Pair& p = pairs_[i];
        // The key is tested first because free and marked slots have null records. The pair goes
        // without an exit hook, as it is not put into `ended_`.
        if (p.key > kGone && (!p.a->alive || !p.b->alive)) eraseAt(i);
    }
}

void ContactEvents::clear() {
    // Without slots, `find` returns early on the zero count, and the next `insert` makes 64 slots
    // before it computes an index.
    pairs_.clear();
    pairCount_ = goneCount_ = seenCount_ = 0;
    readings_.clear();
    readingsVersion_ = ~0ull;
    began_.clear();
    ended_.clear();
}

void ContactEvents::collect() {
    seenCount_ = 0;
    if (readingsVersion_ != state_.pairsVersion()) {
        // Readings hold record pointers and the verdict of `counts`, so after a change to the
        // records none of them is kept.
        readings_.clear();
        readingsVersion_ = state_.pairsVersion();
    }
    const btCollisionDispatcher& dispatcher = state_.dispatcher();
    auto manifolds = static_cast<std::size_t>(dispatcher.getNumManifolds());
    if (readings_.size() < manifolds) readings_.resize(manifolds);
    for (std::size_t i = 0; i < manifolds; ++i) {
        // A step reads a few bytes of each manifold and of its pair's slot: fetched a few ahead.
        if (i + 8 < manifolds) {
            bulletLayout::prefetchManifold(*dispatcher.getManifoldByIndexInternal(static_cast<int>(i + 8)));
            if (readings_[i + 8].slot < pairs_.size()) prefetch(&pairs_[readings_[i + 8].slot]);
        }
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(static_cast<int>(i));
        if (m->getNumContacts() == 0) continue;
        Reading& reading = readings_[i];
        // Bullet moves manifolds within its list and reuses their memory, so the address alone
        // does not prove that this is still the same pair of objects.
        if (reading.manifold != m || reading.body0 != m->getBody0() || reading.body1 != m->getBody1()) read(reading, *m);
        if (reading.several)
            readSeveral(*m);
        else if (reading.a)
            note(reading, *m, false);
    }
}

// Two colliders of one body never count. A trigger needs a body or character on either side, a
// solid contact a body that is not kinematic: a kinematic body against a bodiless wall counts for
// a trigger but not for a collision.
bool ContactEvents::counts(const ColliderRecord& a, const ColliderRecord& b, bool trigger) const {
    if (a.body && a.body == b.body) return false;
    if (!state_.layersCollide(a.layer, b.layer)) return false;
    if (trigger) return a.body || a.character || b.body || b.character;
    return (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
}

ContactEvents::Reading ContactEvents::pairOf(ColliderRecord* c0, ColliderRecord* c1) const {
    Reading r;
    // The lower serial becomes a, so the key is the same whichever object Bullet has as body 0.
    // With serials 9 and 4 on bodies 0 and 1, a is the one with 4 and `swapped` is true.
    bool swap = c1->serial < c0->serial;
    ColliderRecord* a = swap ? c1 : c0;
    ColliderRecord* b = swap ? c0 : c1;
    bool trigger = c0->trigger || c1->trigger;
    if (!counts(*a, *b, trigger)) return r;
    r.a = a;
    r.b = b;
    r.key = keyOf(*a, *b, trigger);
    r.swapped = swap;
    r.trigger = trigger;
    return r;
}

void ContactEvents::read(Reading& reading, const btPersistentManifold& m) const {
    reading = Reading{};
    const ProxyInfo* i0 = infoOf(m.getBody0());
    const ProxyInfo* i1 = infoOf(m.getBody1());
    if (i0 && i1) {
        Side s0 = sideOf(*i0), s1 = sideOf(*i1);
        if (s0.only && s1.only) {
            if (s0.only != s1.only) reading = pairOf(s0.only, s1.only);
        } else {
            reading.several = (s0.only || s0.many) && (s1.only || s1.many);
        }
    }
    // Set even when no pair counts, so that this answer is kept as well, and set after `pairOf`,
    // whose result replaces the whole reading.
    reading.manifold = &m;
    reading.body0 = m.getBody0();
    reading.body1 = m.getBody1();
}

// A body of several colliders: each pair of colliders its points name is a contact.
void ContactEvents::readSeveral(const btPersistentManifold& m) {
    // Neither is null here: `read` sets `several` only after finding both.
    const ProxyInfo* i0 = infoOf(m.getBody0());
    const ProxyInfo* i1 = infoOf(m.getBody1());
    // Four are enough, as a Bullet manifold holds at most four points.
    std::array<std::pair<ColliderRecord*, ColliderRecord*>, 4> named{};
    std::size_t count = 0;
    for (int j = 0; j < m.getNumContacts() && count < named.size(); ++j) {
        const btManifoldPoint& p = m.getContactPoint(j);
        if (!touchingPoint(p)) continue;
        ColliderRecord* c0 = colliderOf(*i0, p.m_index0);
        ColliderRecord* c1 = colliderOf(*i1, p.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        std::pair<ColliderRecord*, ColliderRecord*> pair{c0, c1};
        auto end = named.begin() + static_cast<std::ptrdiff_t>(count);
        // A pair named by two points must be noted once: a second `note` would take it for another
        // manifold of the same pair and add its impulses again.
        if (std::find(named.begin(), end, pair) == end) named[count++] = pair;
    }
    for (std::size_t k = 0; k < count; ++k) {
        Reading reading = pairOf(named[k].first, named[k].second);
        if (reading.a) note(reading, m, true);
    }
}

// The points of `m` between the reading's colliders (every point, unless a side has several).
void ContactEvents::note(Reading& reading, const btPersistentManifold& m, bool pointsName) {
    const bool swap = reading.swapped;
    const ProxyInfo* i0 = pointsName ? infoOf(m.getBody0()) : nullptr;
    const ProxyInfo* i1 = pointsName ? infoOf(m.getBody1()) : nullptr;
    // Back in Bullet's order, because `m_index0` belongs to body 0 and `m_index1` to body 1.
    const ColliderRecord* c0 = swap ? reading.b : reading.a;
    const ColliderRecord* c1 = swap ? reading.a : reading.b;
    auto ours = [&](const btManifoldPoint& p) {
        return touchingPoint(p) && (!pointsName || (colliderOf(*i0, p.m_index0) == c0 && colliderOf(*i1, p.m_index1) == c1));
    };
    int points = m.getNumContacts();
    // The remembered slot is only a hint: after an erase or a rehash its key no longer matches,
    // and the pair is searched for.
    Pair* pair = reading.slot < pairs_.size() && pairs_[reading.slot].key == reading.key ? &pairs_[reading.slot] : find(reading.key);
    if (pair) reading.slot = static_cast<std::uint32_t>(pair - pairs_.data());
    if (pair && pair->born != step_) {
        // Touching since an earlier step: all that matters is that it still is.
        if (pair->seen == step_) return;
        for (int j = 0; j < points; ++j)
            if (ours(m.getContactPoint(j))) {
                pair->seen = step_;
                // Counted once per pair and step, however many manifolds it has, because
                // `sweepEnded` compares this count with `pairCount_`.
                ++seenCount_;
                return;
            }
        return;
    }
    // Began touching this step: its hooks want the summed impulse and the strongest point.
    Contact contact;
    bool any = false;
    for (int j = 0; j < points; ++j) {
        const btManifoldPoint& p = m.getContactPoint(j);
        if (!ours(p)) continue;
        Vec3 impulse = fromBullet(p.m_normalWorldOnB) * p.getAppliedImpulse();  // onto body 0
        // If body 0 is pushed by (0, 3, 0) and a is on body 1, a receives (0, -3, 0).
        Vec3 onA = swap ? -impulse : impulse;
        Vec3 point = (fromBullet(p.getPositionWorldOnA()) + fromBullet(p.getPositionWorldOnB())) * 0.5f;
        // The first point is taken whatever its impulse, so a contact without any impulse still
        // has a position. Impulses of 2, 5 and 3 along one normal sum to 10, and the position is
        // that of the 5.
        if (!any) {
            contact.impulseOnA = onA;
            contact.strongest = p.getAppliedImpulse();
            contact.point = point;
            any = true;
            continue;
        }
        contact.impulseOnA += onA;
        if (p.getAppliedImpulse() > contact.strongest) {
            contact.strongest = p.getAppliedImpulse();
            contact.point = point;
        }
    }
    if (!any) return;
    if (pair) {  // a second manifold of the same pair
        // `fresh` is a valid index only until `deliver` sorts `began_`, which happens after all
        // manifolds are read.
        Contact& same = began_[pair->fresh];
        same.impulseOnA += contact.impulseOnA;
        if (contact.strongest > same.strongest) {
            same.strongest = contact.strongest;
            same.point = contact.point;
        }
        return;
    }
    contact.a = reading.a;
    contact.b = reading.b;
    contact.trigger = reading.trigger;
    contact.key = reading.key;
    // `began_.size()` is read before the push below, so it is the index this contact is about to
    // get.
    reading.slot = static_cast<std::uint32_t>(
        insert(Pair{reading.key, reading.a, reading.b, step_, step_, static_cast<std::uint32_t>(began_.size()), reading.trigger}));
    ++seenCount_;
    began_.push_back(contact);
}

void ContactEvents::sweepEnded() {
    // Equal counts mean that every pair in the table was seen, which spares the scan.
    if (seenCount_ == pairCount_) return;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        const Pair& p = pairs_[i];
        if (p.key <= kGone || p.seen == step_) continue;
        // Only triggers have an exit hook; a solid pair just leaves the table.
        if (p.trigger) {
            Contact ended;
            ended.a = p.a;
            ended.b = p.b;
            ended.trigger = true;
            ended.key = p.key;
            ended_.push_back(ended);
        }
        eraseAt(i);
    }
}

// The first shift folds a's serial into the low bits, which the final mask keeps. The mask needs a
// power of two as the table size: 64 slots give homes 0 to 63.
std::size_t ContactEvents::home(std::uint64_t key) const {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key) & (pairs_.size() - 1);
}

ContactEvents::Pair* ContactEvents::find(std::uint64_t key) {
    if (pairCount_ == 0) return nullptr;
    std::size_t mask = pairs_.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
        if (pairs_[i].key == key) return &pairs_[i];
        // Only a free slot ends the search. A marked one is passed, since the pair may have been
        // placed beyond it while that slot was taken.
        if (pairs_[i].key == 0) return nullptr;
    }
}

std::size_t ContactEvents::insert(const Pair& pair) {
    // At most half the slots in use or marked, so every search meets a free slot.
    if ((pairCount_ + goneCount_ + 1) * 2 > pairs_.size()) {
        // Room for four times the pairs. With 20 pairs and 12 marks in 64 slots the table grows to
        // 128; with 3 pairs and 29 marks it stays at 64 and only sheds the marks.
        std::size_t capacity = 64;
        while (capacity < (pairCount_ + 1) * 4) capacity *= 2;
        rehash(capacity);
    }
    std::size_t mask = pairs_.size() - 1;
    // Takes the first free or marked slot without looking for the same key further on, so `find`
    // must have failed for this key before.
    std::size_t i = home(pair.key);
    while (pairs_[i].key > kGone) i = (i + 1) & mask;
    if (pairs_[i].key == kGone) --goneCount_;
    pairs_[i] = pair;
    ++pairCount_;
    return i;
}

void ContactEvents::rehash(std::size_t capacity) {
    std::vector<Pair> old(capacity);
    // Swapped before any pair is placed, because `home` masks by the size of `pairs_`.
    old.swap(pairs_);
    std::size_t mask = capacity - 1;
    for (const Pair& p : old) {
        if (p.key <= kGone) continue;
        std::size_t i = home(p.key);
        while (pairs_[i].key != 0) i = (i + 1) & mask;
        pairs_[i] = p;
    }
    goneCount_ = 0;
}

void ContactEvents::eraseAt(std::size_t slot) {
    pairs_[slot] = Pair{};
    pairs_[slot].key = kGone;
    --pairCount_;
    ++goneCount_;
}

void ContactEvents::forget(std::uint64_t key) {
    if (Pair* p = find(key)) eraseAt(static_cast<std::size_t>(p - pairs_.data()));
}

namespace {

enum class Hook { Exit, Enter, Collide };

const char* hookName(Hook hook) {
    switch (hook) {
        case Hook::Exit: return "onTriggerExit";
        case Hook::Enter: return "onTriggerEnter";
        case Hook::Collide: return "onCollision";
    }
    return "";
}

Vec3 velocityAt(const ColliderRecord& record, Vec3 point) {
    const BodyRecord* b = record.body;
    if (!b || !b->inWorld()) return {};
    if (b->kinematic) return fromBullet(b->body->getLinearVelocity());
    Vec3 arm = point - fromBullet(b->body->getCenterOfMassPosition());
    // The spin adds to the velocity away from the centre: a spin of (0, 0, 2) at an arm of (1, 0,
    // 0) adds (0, 2, 0).
    return b->preStepVelocity + cross(b->preStepAngular, arm);
}

}  // namespace

struct ContactEvents::Event {
    Hook hook;
    Contact contact;
};

void ContactEvents::deliver() {
    if (ended_.empty() && began_.empty()) return;
    auto byKey = [](const Contact& x, const Contact& y) { return x.key < y.key; };
    // Bullet's manifold order can vary, so sorting by key fixes the order in which hooks run.
    std::sort(ended_.begin(), ended_.end(), byKey);
    std::sort(began_.begin(), began_.end(), byKey);
    // A hook may step the world again, so delivery works from its own list.
    std::vector<Event> events;
    events.reserve(ended_.size() + began_.size());
    for (const Contact& c : ended_) events.push_back({Hook::Exit, c});
    for (const Contact& c : began_)
        if (c.trigger) events.push_back({Hook::Enter, c});
    for (const Contact& c : began_)
        if (!c.trigger) events.push_back({Hook::Collide, c});

    // Compared again after hooks have run: once the state's epoch differs, the rest of the
    // delivery is dropped without touching the record pointers in the events.
    const std::uint64_t epoch = state_.beginDelivery();
    auto sendTo = [&](SceneObject& target, Hook hook, auto&& call) {
        if (!target.activeInHierarchy() || target.destroyed()) return;
        for (Component* component : target.all<Component>()) {
            if (epoch != state_.epoch()) return;
            target.scene().guarded(*component, hookName(hook), [&] { call(*component); });
        }
    };
    auto side = [&](const Event& e, const ColliderRecord& self, const ColliderRecord& other, Vec3 impulse) {
        Collision collision;
        if (e.hook == Hook::Collide) {
            collision.collider = other.collider;
            collision.object = &ownerObject(other);
            collision.impulse = impulse;
            collision.point = e.contact.point;
            // Other minus self: a body falling at (0, -4, 0) onto a bodiless floor is told (0, 4,
            // 0).
            collision.relativeVelocity = velocityAt(other, e.contact.point) - velocityAt(self, e.contact.point);
        }
        auto call = [&](Component& c) {
            if (e.hook == Hook::Exit)
                c.onTriggerExit(*other.collider);
            else if (e.hook == Hook::Enter)
                c.onTriggerEnter(*other.collider);
            else
                c.onCollision(collision);
        };
        SceneObject& own = self.collider->object();
        SceneObject* bodyObject = self.body ? &self.body->component->object() : nullptr;
        sendTo(own, e.hook, call);
        // A collider on a child object reports to the child and to the body's object; when both
        // are the same object, it is told once.
        if (bodyObject && bodyObject != &own && epoch == state_.epoch()) sendTo(*bodyObject, e.hook, call);
    };
    auto takingPart = [](const ColliderRecord& r) {
        return r.alive && r.collider->enabled() && r.collider->object().activeInHierarchy();
    };
    for (const Event& e : events) {
        if (epoch != state_.epoch()) break;
        const ColliderRecord& a = *e.contact.a;
        const ColliderRecord& b = *e.contact.b;
        // This drops exits too, as a hook is handed the other collider by reference.
        if (!a.alive || !b.alive) continue;
        // An earlier hook of this step switched one of them off: that contact never happened,
        // so it gets no hooks now and no exit later.
        if (e.hook != Hook::Exit && !(takingPart(a) && takingPart(b))) {
            // Out of the table, the pair counts as new if it touches again later. Solid pairs can
            // stay, as they get no exit.
            if (e.hook == Hook::Enter) forget(e.contact.key);
            continue;
        }
        side(e, a, b, e.contact.impulseOnA);
        // The hooks of the first side may have removed either collider, so both are checked again.
        if (epoch == state_.epoch() && a.alive && b.alive) side(e, b, a, -e.contact.impulseOnA);
    }
    // Reached after the early `break` as well, so each `beginDelivery` here is matched.
    state_.endDelivery();
}
