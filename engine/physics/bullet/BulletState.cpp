#include "engine/physics/bullet/BulletState.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/core/Events.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsAccess.h"
#include "engine/physics/bullet/BulkRemoval.h"
#include "engine/physics/bullet/BulletLayout.h"

struct BulletState::Simulation {
    struct Filter : btOverlapFilterCallback {
        const BulletState* state = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            const ProxyInfo* ia = infoOf(static_cast<const btCollisionObject*>(a->m_clientObject));
            const ProxyInfo* ib = infoOf(static_cast<const btCollisionObject*>(b->m_clientObject));
            return ia && ib && state->pairAllowed(*ia, *ib);
        }
    };

    explicit Simulation(const BulletState& owner) : broadphase(owner.layerMasks_) {
        filter.state = &owner;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(toBullet(owner.gravity_));
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    LayeredBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    Filter filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

BulletState::BulletState(const Time& clock, EventBus& bus) : time(clock), events_(bus) {
    layerMasks_.fill(~0u);
    resetSimulation();
}

// Bullet's world first: it refers to the records' objects.
BulletState::~BulletState() {
    sim_.reset();
    retired_.clear();
}

void BulletState::resetSimulation() {
    noted_.clear();
    staleReach_ = 0;
    movedNoted_ = 0;
    movingColliders_.clear();
    movingObjects_ = dynamicBodies_ = 0;
    ++pairsVersion_;
    for (const auto& c : colliders_)  // the broadphase frees the static colliders' proxies
        if (c->object && !c->proxy.moving) c->object->setBroadphaseHandle(nullptr);
    sim_.reset();
    retired_.clear();
    retiredAtOnce_ = 0;
    order_.clear();
    sim_ = std::make_unique<Simulation>(*this);
}

btDiscreteDynamicsWorld& BulletState::world() { return sim_->world; }
btCollisionDispatcher& BulletState::dispatcher() { return sim_->dispatcher; }
LayeredBroadphase& BulletState::broadphase() { return sim_->broadphase; }

ColliderRecord& BulletState::adopt(std::unique_ptr<ColliderRecord> record) {
    record->serial = nextSerial_++;
    colliders_.push_back(std::move(record));
    ++pairsVersion_;
    changed_ = true;
    return *colliders_.back();
}

BodyRecord& BulletState::adopt(std::unique_ptr<BodyRecord> record) {
    record->serial = nextSerial_++;
    bodies_.push_back(std::move(record));
    ++pairsVersion_;
    changed_ = true;
    return *bodies_.back();
}

void BulletState::retired() {
    hasDead_ = true;
    changed_ = true;
    ++pairsVersion_;
}

void BulletState::compact() {
    if (!canCompact()) return;
    std::erase_if(movedCharacters_, [](const ColliderRecord* c) { return !c->alive; });
    std::erase_if(colliders_, [](const auto& c) { return !c->alive; });
    std::erase_if(bodies_, [](const auto& b) { return !b->alive; });
    hasDead_ = false;
    ++pairsVersion_;
}

void BulletState::clearRecords() {
    for (auto& c : colliders_)
        if (c->alive) PhysicsAccess::setLink(*c->collider, nullptr);
    for (auto& b : bodies_)
        if (b->alive) PhysicsAccess::setLink(*b->component, nullptr);
    if (delivering_) {  // the hooks running now still hold records
        for (auto& c : colliders_) graveyard_.push_back(std::move(c));
        for (auto& b : bodies_) bodyGraveyard_.push_back(std::move(b));
    }
    colliders_.clear();
    bodies_.clear();
    movingColliders_.clear();
    movedCharacters_.clear();
    charactersResting_ = false;
    hasDead_ = false;
    dynamicBodies_ = movingObjects_ = 0;
    changed_ = true;
    ++pairsVersion_;
    ++epoch_;
}

// A static collider goes into the broadphase only, not into Bullet's list of objects: each step
// walks that whole list several times (islands, activation, boxes), and in a large level nearly
// all of it would be walls and crates that take no part in those passes. Bullet reaches a static
// object only through its pairs, and needs of it no island (its tag stays -1) and no solver
// body; a static object code moves is moved in the broadphase by `moveStatic`.
void BulletState::enter(ColliderRecord& record) {
    btCollisionObject& object = *record.object;
    const bool moving = record.proxy.moving;
    if (moving) {
        world().addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        ++movingObjects_;
        movingColliders_.push_back(&record);
        if (record.character) characterMoved(record);
    } else {
        // Two static objects never pair, so with nothing moving in the world a search for the
        // new object's pairs would find none: a scene load skips it for its static colliders.
        btVector3 min, max;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
        broadphase().searchDeferred = movingObjects_ == 0;
        object.setBroadphaseHandle(broadphase().createProxy(min, max, object.getCollisionShape()->getShapeType(), &object,
                                                            btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                                            &dispatcher()));
        broadphase().searchDeferred = false;
    }
    order_.entered(object);
    ++pairsVersion_;
}

void BulletState::movedMoving(ColliderRecord& record) {
    world().updateSingleAabb(record.object.get());
    if (record.character) characterMoved(record);
}

void BulletState::leave(ColliderRecord& record) {
    btCollisionObject& object = *record.object;
    wakeAround(object);
    if (record.proxy.moving) {
        --movingObjects_;
        std::erase(movingColliders_, &record);
    }
    takeOut(object);
    ++pairsVersion_;
}

// What Bullet's removal does, with the list kept in the full order.
void BulletState::takeOut(btCollisionObject& object) {
    order_.leave(object, world().getCollisionObjectArray());
    if (btRigidBody* body = btRigidBody::upcast(&object)) world().getNonStaticRigidBodies().remove(body);
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        broadphase().getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher());
        broadphase().destroyProxy(proxy, &dispatcher());
        object.setBroadphaseHandle(nullptr);
    }
}

void BulletState::enter(BodyRecord& b) {
    world().addRigidBody(b.body.get());
    order_.entered(*b.body);
    ++movingObjects_;
    if (!b.kinematic) ++dynamicBodies_;
    ++pairsVersion_;
}

void BulletState::leave(BodyRecord& b) {
    wakeAround(*b.body);
    takeOut(*b.body);
    --movingObjects_;
    if (!b.kinematic) --dynamicBodies_;
    ++pairsVersion_;
}

namespace {
// Bodies taken out one by one between two syncs before the rest wait to go together.
constexpr int kRetiredAtOnce = 256;
}  // namespace

void BulletState::retire(BodyRecord& b) {
    if (retiredAtOnce_ < kRetiredAtOnce) {
        ++retiredAtOnce_;
        leave(b);
        return;
    }
    wakeAround(*b.body);
    --movingObjects_;
    if (!b.kinematic) --dynamicBodies_;
    ++pairsVersion_;
    changed_ = true;
    retired_.push_back({std::move(b.compound), std::move(b.shifted), std::move(b.body)});
}

void BulletState::removeRetired() {
    retiredAtOnce_ = 0;
    if (retired_.empty()) return;
    std::vector<btRigidBody*> bodies;
    bodies.reserve(retired_.size());
    for (const Retired& r : retired_) bodies.push_back(r.body.get());
    removeBodies(world(), broadphase(), order_, bodies);
    retired_.clear();
    ++pairsVersion_;
}

void BulletState::dropChild(BodyRecord& body, int index) {
    if (body.compound) body.compound->removeChildShapeByIndex(index);
    std::swap(body.solids[index], body.solids.back());
    body.solids.pop_back();
    if (static_cast<std::size_t>(index) < body.solids.size()) body.solids[index]->childIndex = index;
    body.dirty = true;
    ++pairsVersion_;
}

void BulletState::setLayersCollide(int a, int b, bool collide) {
    if (collide) {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    } else {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    }
    layerMoved(a, b);
}

void BulletState::layerMoved(int from, int to) {
    layersChanged_ |= (1u << from) | (1u << to);
    ++pairsVersion_;
    changed_ = true;
}

std::uint32_t BulletState::takeChangedLayers() {
    ++pairsVersion_;
    return std::exchange(layersChanged_, 0u);
}

void BulletState::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    world().setGravity(toBullet(gravity));
}

void BulletState::synced(std::int64_t frame) {
    syncedFrame_ = frame;
    changed_ = false;
}

std::uint64_t BulletState::beginDelivery() {
    delivering_ = true;
    return epoch_;
}

void BulletState::endDelivery() {
    delivering_ = false;
    graveyard_.clear();
    bodyGraveyard_.clear();
}

std::vector<std::string> BulletState::invariantProblems() const {
    std::vector<std::string> problems;
    auto expect = [&](bool holds, std::string what) {
        if (!holds) problems.push_back(std::move(what));
    };
    int moving = 0, dynamic = 0, standaloneMoving = 0;
    const btCollisionObjectArray& objects = sim_->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const ProxyInfo* info = infoOf(objects[i]);
        expect(info != nullptr, "an object in Bullet's world carries no record");
        if (!info || (info->body && !info->body->body)) continue;  // retired, waiting to go
        moving += info->moving;
        dynamic += info->dynamic;
        if (info->collider && info->moving) ++standaloneMoving;
    }
    expect(moving == movingObjects_, "moving objects counted " + std::to_string(movingObjects_) + ", in the world " + std::to_string(moving));
    expect(dynamic == dynamicBodies_, "dynamic bodies counted " + std::to_string(dynamicBodies_) + ", in the world " + std::to_string(dynamic));
    expect(standaloneMoving == static_cast<int>(movingColliders_.size()), "moving colliders listed " +
               std::to_string(movingColliders_.size()) + ", in the world " + std::to_string(standaloneMoving));
    for (const ColliderRecord* c : movingColliders_)
        expect(c->object && c->object->getBroadphaseHandle() != nullptr, "a listed moving collider is not in the world");
    bool dead = false;
    std::uint32_t lastSerial = 0;
    for (const auto& c : colliders_) {
        dead = dead || !c->alive;
        expect(c->serial > lastSerial && c->serial < nextSerial_, "collider serials out of order");
        lastSerial = c->serial;
        expect(!c->object || !c->solidChild(), "a collider is both an object and a body's child");
        if (c->solidChild())
            expect(c->body && c->body->solids.size() > static_cast<std::size_t>(c->childIndex) &&
                       c->body->solids[static_cast<std::size_t>(c->childIndex)] == c.get(),
                   "a collider's child place is not its body's");
    }
    for (const auto& b : bodies_) dead = dead || !b->alive;
    expect(!dead || hasDead_, "dead records wait unnoted");
    // Every pair is of two proxies in the world (compared, never followed: a stale one is freed).
    std::unordered_set<const btBroadphaseProxy*> proxies;
    for (int i = 0; i < objects.size(); ++i) {
        proxies.insert(objects[i]->getBroadphaseHandle());
        const ProxyInfo* info = infoOf(objects[i]);
        expect(!info || !info->collider || info->moving, "a static collider is in Bullet's list of objects");
    }
    for (const auto& c : colliders_)
        if (c->object && !c->proxy.moving && c->object->getBroadphaseHandle()) proxies.insert(c->object->getBroadphaseHandle());
    const btOverlappingPairCache& pairCache = *sim_->broadphase.getOverlappingPairCache();
    const btBroadphasePair* pairs = pairCache.getOverlappingPairArrayPtr();
    int stale = 0;
    for (int i = 0; i < pairCache.getNumOverlappingPairs(); ++i)
        stale += !proxies.count(pairs[i].m_pProxy0) || !proxies.count(pairs[i].m_pProxy1);
    expect(stale == 0, std::to_string(stale) + " pairs name objects no longer in the world");
    expect(order_.holds(objects), "Bullet's list of objects is out of the order they entered in");
    return problems;
}

namespace {

const btVector3 kWakeSlack(0.05f, 0.05f, 0.05f);
constexpr btScalar kStaticLeafReach = 0.5f;  // of the half extents

bool meets(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB) {
    return minA.x() <= maxB.x() && minB.x() <= maxA.x() && minA.y() <= maxB.y() && minB.y() <= maxA.y() &&
           minA.z() <= maxB.z() && minB.z() <= maxA.z();
}

const btDbvtVolume& leafOf(const btBroadphaseProxy& proxy) { return static_cast<const btDbvtProxy&>(proxy).leaf->volume; }

}  // namespace

void BulletState::wakeAround(const btCollisionObject& object) {
    if (dynamicBodies_ == 0 && !charactersResting_) return;
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    Noted box;
    box.min = box.wakeMin[0] = box.wakeMin[1] = min - kWakeSlack;
    box.max = box.wakeMax[0] = box.wakeMax[1] = max + kWakeSlack;
    box.source = &object;
    note(box);
}

void BulletState::moveStatic(btCollisionObject& object, const btTransform& to) {
    const btCollisionShape& shape = *object.getCollisionShape();
    const bool noting = movingObjects_ > 0;  // with nothing moving, there is nothing to wake or pair
    Noted move;
    if (noting) shape.getAabb(object.getWorldTransform(), move.wakeMin[0], move.wakeMax[0]);
    object.setWorldTransform(to);
    shape.getAabb(to, move.wakeMin[1], move.wakeMax[1]);
    // Bullet would look for new pairs in both trees at once, most of them static and refused.
    // A wall moved this step is likely moved the same way next step: its leaf reaches half its
    // size ahead, so that it is put back in the tree every few steps rather than at every one.
    static_cast<ProxyInfo*>(object.getUserPointer())->moved = true;
    LayeredBroadphase& tree = broadphase();
    tree.searchDeferred = true;
    tree.leafReach = kStaticLeafReach;
    // The box Bullet's updateSingleAabb gives a static object, from the one worked out above.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    tree.setAabb(object.getBroadphaseHandle(), move.wakeMin[1] - threshold, move.wakeMax[1] + threshold, &dispatcher());
    tree.leafReach = 0;
    tree.searchDeferred = false;
    if (!noting) return;
    move.min = move.wakeMin[0];
    move.max = move.wakeMax[0];
    for (int i = 0; i < 2; ++i) {
        move.wakeMin[i] -= kWakeSlack;
        move.wakeMax[i] += kWakeSlack;
        move.min.setMin(move.wakeMin[i]);
        move.max.setMax(move.wakeMax[i]);
    }
    move.source = &object;
    move.proxy = object.getBroadphaseHandle();
    const btDbvtVolume& leaf = leafOf(*move.proxy);
    move.leafMin = leaf.Mins();
    move.leafMax = leaf.Maxs();
    move.min.setMin(move.leafMin);
    move.max.setMax(move.leafMax);
    ++movedNoted_;
    note(move);
}

void BulletState::note(const Noted& entry) {
    noted_.push_back(entry);
    // Removals while nothing steps (a paused game) must not pile up. A sync notes each record a
    // few times at most and sweeps once at its end: each sweep looks at every sleeping body, so
    // sweeps every few thousand notes would cost the scene's size times itself.
    if (noted_.size() >= 4096 + 4 * (colliders_.size() + bodies_.size())) wakePending();
}

// Moving walls note a box every step; a tree query each would cost far more than sweeps along
// x over the noted boxes and the nearby bodies' boxes together, sorted once. Two sweeps, each
// over only what can come of it: sleeping bodies against every noted box (wakes), and every
// moving object against the moved statics (pairs). Awake bodies need no waking, so a swarm of
// new splinters, each noting its box, does not meet its thousands of awake neighbours.
void BulletState::wakePending() {
    if (noted_.empty()) return;
    const bool pairs = movedNoted_ > 0;
    const bool allMoved = static_cast<std::size_t>(movedNoted_) == noted_.size();
    movedNoted_ = 0;
    if (dynamicBodies_ == 0 && !charactersResting_ && !pairs) {
        noted_.clear();
        return;
    }
    // One list for both sweeps: the sleeping bodies, and with pairs to find every moving object.
    nearby_.clear();
    auto addNearby = [&](btCollisionObject& object, bool sleeping) {
        const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
        const btDbvtVolume& leaf = leafOf(proxy);
        nearby_.push_back({leaf.Mins(), leaf.Maxs(), proxy.m_aabbMin, proxy.m_aabbMax, &object, sleeping});
    };
    // Each body's record, Bullet body, proxy and leaf are fetched ahead, stage by stage.
    const std::size_t count = bodies_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 12 < count) prefetch(bodies_[i + 12].get());
        if (i + 8 < count)
            if (const btRigidBody* ahead = bodies_[i + 8]->body.get()) bulletLayout::prefetchActivation(*ahead);
        if (i + 4 < count)
            if (const btRigidBody* ahead = bodies_[i + 4]->body.get(); ahead && ahead->getBroadphaseHandle())
                bulletLayout::prefetchProxy(*ahead->getBroadphaseHandle());
        if (i + 2 < count)
            if (const btRigidBody* ahead = bodies_[i + 2]->body.get(); ahead && ahead->getBroadphaseHandle())
                bulletLayout::prefetchLeaf(*ahead->getBroadphaseHandle());
        const BodyRecord& b = *bodies_[i];
        if (!b.inWorld()) continue;
        const bool sleeping = !b.kinematic && !b.body->isActive();
        if (sleeping || pairs) addNearby(*b.body, sleeping);
    }
    for (ColliderRecord* c : movingColliders_) {
        const bool resting = c->character && !c->object->isActive();
        if (resting || pairs) addNearby(*c->object, resting);
    }
    if (nearby_.empty()) {
        noted_.clear();
        return;
    }
    orderNoted([](const Noted&) { return true; });
    orderNearby();
    sweep([](const SweepKey& c) { return c.sleeping; }, [this](const Noted& n, const Nearby& c) {
        if (c.object != n.source &&
            (meets(c.ownMin, c.ownMax, n.wakeMin[0], n.wakeMax[0]) || meets(c.ownMin, c.ownMax, n.wakeMin[1], n.wakeMax[1]))) {
            const ProxyInfo* info = infoOf(c.object);
            if (info && info->collider && info->collider->character)
                characterMoved(*info->collider);  // a still character, met by something moved
            else
                c.object->activate(true);
        }
    });
    if (pairs) {
        if (!allMoved) orderNoted([](const Noted& n) { return n.proxy != nullptr; });
        btOverlappingPairCache& pairCache = *broadphase().getOverlappingPairCache();
        // The pair Bullet's own walk would have found; its filter still decides.
        sweep([](const SweepKey&) { return true; }, [&](const Noted& n, const Nearby& c) {
            if (meets(n.leafMin, n.leafMax, c.min, c.max)) pairCache.addOverlappingPair(n.proxy, c.object->getBroadphaseHandle());
        });
    }
    noted_.clear();
}

// The entries stay where they are; only their keys are sorted.
template <class Take>
void BulletState::orderNoted(Take&& take) {
    notedOrder_.clear();
    for (std::uint32_t i = 0; i < noted_.size(); ++i)
        if (take(noted_[i])) notedOrder_.push_back({noted_[i].min.x(), noted_[i].max.x(), i, false});
    std::sort(notedOrder_.begin(), notedOrder_.end(), [](SweepKey a, SweepKey b) { return a.x < b.x; });
}

void BulletState::orderNearby() {
    nearbyOrder_.clear();
    for (std::uint32_t i = 0; i < nearby_.size(); ++i)
        nearbyOrder_.push_back({nearby_[i].min.x(), nearby_[i].max.x(), i, nearby_[i].sleeping});
    std::sort(nearbyOrder_.begin(), nearbyOrder_.end(), [](SweepKey a, SweepKey b) { return a.x < b.x; });
}

template <class Take, class Meet>
void BulletState::sweep(Take&& take, Meet&& meet) {
    auto visit = [&](const SweepKey& notedKey, const SweepKey& nearbyKey) {
        const Noted& n = noted_[notedKey.index];
        const Nearby& c = nearby_[nearbyKey.index];
        if (meets(n.min, n.max, c.min, c.max)) meet(n, c);
    };
    // One pass in order of min x; each list keeps the entries still open at the current x.
    openNoted_.clear();
    openNearby_.clear();
    std::size_t i = 0, j = 0;
    const std::size_t notedCount = notedOrder_.size(), nearbyCount = nearbyOrder_.size();
    while (i < notedCount || j < nearbyCount) {
        bool notedNext = j == nearbyCount || (i < notedCount && notedOrder_[i].x <= nearbyOrder_[j].x);
        // What is left of one list meets only what is still open in the other.
        if ((notedNext && j == nearbyCount && openNearby_.empty()) || (!notedNext && i == notedCount && openNoted_.empty()))
            break;
        if (notedNext) {
            const SweepKey& n = notedOrder_[i++];
            std::erase_if(openNearby_, [&](const SweepKey* c) { return c->end < n.x; });
            for (const SweepKey* c : openNearby_) visit(n, *c);
            openNoted_.push_back(&n);
        } else {
            const SweepKey& c = nearbyOrder_[j++];
            if (!take(c)) continue;
            std::erase_if(openNoted_, [&](const SweepKey* n) { return n->end < c.x; });
            for (const SweepKey* n : openNoted_) visit(*n, c);
            openNearby_.push_back(&c);
        }
    }
}

bool BulletState::pairAllowed(const ProxyInfo& a, const ProxyInfo& b) const {
    if (!layersCollide(a.layer, b.layer)) return false;
    if (a.owner && a.owner == b.owner) return false;
    if (a.trigger || b.trigger) return a.moving || b.moving;
    return a.dynamic || b.dynamic;
}

bool BulletState::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMasks_[a] >> b) & 1u;
}

void BulletState::characterMoved(ColliderRecord& record) {
    record.object->forceActivationState(ACTIVE_TAG);
    movedCharacters_.push_back(&record);
}

void BulletState::restCharacters() {
    for (ColliderRecord* c : movedCharacters_)
        if (c->alive && c->object) c->object->forceActivationState(ISLAND_SLEEPING);
    charactersResting_ = charactersResting_ || !movedCharacters_.empty();
    movedCharacters_.clear();
}

void BulletState::diagnostic(const std::string& line) const { events_.publish(EventKind::Diagnostic, line); }

void BulletState::report(const ColliderRecord& record, const std::string& problem) const {
    const Collider& c = *record.collider;
    diagnostic(c.scene().file() + ": '" + c.object().path() + "' " + c.typeName() + ": " + problem +
               "; it takes no part in physics until that is mended");
}
