/*
 * Mirrors the scene's colliders and rigid bodies in a Bullet world, steps it, writes the poses
 * back and answers queries. Registration makes records only; `sync` compares them with the
 * components and creates, moves or rebuilds the Bullet objects. `step` runs sync, pending forces,
 * simulation, write-back, contact collection and hooks, in that order. Queries first call
 * `prepareQueries`, then walk Bullet's broadphase trees for candidates and test those against the
 * engine's own shape geometry. Hooks may remove components or clear the world, so records outlive
 * their components until nothing points to them.
 */
#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Events.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace {

// Lighter masses, and NaN, are simulated as this, because Bullet treats a mass of 0 as a body that
// never moves.
constexpr float kMinimumMass = 1e-7f;
// Contact points this close, or that took an impulse, count as touching.
constexpr float kTouchDistance = 0;

btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btTransform toBullet(const Placement& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), toBullet(p.position));
}
Placement fromBullet(const btTransform& t) {
    btQuaternion q = t.getRotation();
    return {fromBullet(t.getOrigin()), {q.x(), q.y(), q.z(), q.w()}};
}

// Products of many rotations drift from unit length, and Bullet expects unit quaternions. A zero,
// NaN or infinite length gives the identity instead of spreading NaN into the simulation.
Quat unit(Quat q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(n > 0) || !std::isfinite(n)) return Quat::identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

struct WorldPose {
    Placement placement;
    Vec3 scale = Vec3::one();
};

// One walk up the parents, composed from the root down, as SceneObject composes it.
WorldPose worldPose(const SceneObject& object) {
    // A fixed array spares an allocation in code that runs for each refreshed collider. An object
    // whose chain fills all 64 places is handed to SceneObject's own functions just below.
    std::array<const SceneObject*, 64> chain{};
    std::size_t count = 0;
    for (const SceneObject* o = &object; o && count < chain.size(); o = o->parent()) chain[count++] = o;
    if (count == chain.size()) return {{object.position(), unit(object.rotation())}, object.worldScale()};
    WorldPose pose;
    for (std::size_t i = count; i-- > 0;) {
        const SceneObject& o = *chain[i];
        // The position uses the parent's rotation and scale, so it must come before those two are
        // updated. Example: a parent at (10,0,0) with scale 2 and a child at local (1,0,0), both
        // unturned, put the child at (12,0,0).
        pose.placement.position += pose.placement.rotation * scaled(pose.scale, o.localPosition());
        pose.placement.rotation = pose.placement.rotation * o.localRotation();
        pose.scale = scaled(pose.scale, o.localScale());
    }
    pose.placement.rotation = unit(pose.placement.rotation);
    return pose;
}

// Spreads each input bit over the whole word. Every step can be undone, so two different inputs
// never give the same output here; collisions can arise only from how `chainStamp` combines its
// values.
std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

// Changes whenever the object or one of its parents was moved or re-parented.
std::uint64_t chainStamp(const SceneObject& object) {
    // Takes in the version and the address of the object and each ancestor. Moving a grandparent
    // thus changes the stamps of everything below it, and a new parent changes the stamp even when
    // its version equals the old one's.
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    for (const SceneObject* o = &object; o; o = o->parent())
        h = mix(h ^ (o->transformVersion() * 0x9e3779b97f4a7c15ull + reinterpret_cast<std::uintptr_t>(o)));
    return h;
}

int depthOf(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* o = object.parent(); o; o = o->parent()) ++depth;
    return depth;
}

bool near(const Placement& a, const Placement& b) {
    // The tolerance grows with the value: 1e-6 up to a size of 1, and 1e-4 at a position of 100,
    // where float rounding is coarser. It absorbs the noise of recomputed poses, which would
    // otherwise cause rebuilds.
    auto close = [](float x, float y) { return std::fabs(x - y) <= 1e-6f * std::max(1.0f, std::fabs(x)); };
    return close(a.position.x, b.position.x) && close(a.position.y, b.position.y) && close(a.position.z, b.position.z) &&
           close(a.rotation.x, b.rotation.x) && close(a.rotation.y, b.rotation.y) && close(a.rotation.z, b.rotation.z) &&
           close(a.rotation.w, b.rotation.w);
}

// Makes the Bullet counterpart of a geometry that is already scaled. The caller keeps it alive as
// long as a Bullet object or compound refers to it, since Bullet holds plain pointers to shapes.
std::unique_ptr<btCollisionShape> makeBulletShape(const ShapeGeometry& g) {
    switch (g.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(toBullet(g.halfExtents));
            box->setMargin(g.margin);  // keeps the half extents, rounds the corners
            return box;
        }
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(g.radius);
        case ShapeKind::Capsule:
            // Bullet wants the full distance between the two cap centres, hence twice the half
            // segment; a `halfSegment` of 0.5 passes 1.
            if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfSegment);
            if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfSegment);
            return std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfSegment);
        case ShapeKind::ConvexMesh: {
            auto hull = std::make_unique<btConvexHullShape>();
            // `false` puts off the bounds computation, which would otherwise run again for each
            // point; the call after the loop does it once.
            for (Vec3 v : g.hull->vertices) hull->addPoint(toBullet(v), false);
            hull->recalcLocalAabb();
            hull->setMargin(g.margin);
            return hull;
        }
    }
    return nullptr;
}

// Boxes, spheres and capsules are centred on their own origin, so only hulls need a sum. It is the
// mean of the vertices, not the centre of volume: many vertices on one side pull it that way.
Vec3 shapeCentroid(const ShapeGeometry& g) {
    if (g.kind != ShapeKind::ConvexMesh || g.hull->vertices.empty()) return {};
    Vec3 sum;
    for (Vec3 v : g.hull->vertices) sum += v;
    return sum / static_cast<float>(g.hull->vertices.size());
}

const ProxyInfo* infoOf(const btCollisionObject* object) {
    return object ? static_cast<const ProxyInfo*>(object->getUserPointer()) : nullptr;
}

// Finds which collider of a Bullet object a contact point belongs to. A compound reports the
// child's index, which matches `solids`. A body simulated without its compound reports no usable
// index, and then its single solid is the answer; with several solids the point is dropped as
// ambiguous.
ColliderRecord* colliderOf(const ProxyInfo& info, int childIndex) {
    if (info.collider) return info.collider;
    if (!info.body) return nullptr;
    const auto& solids = info.body->solids;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < solids.size()) return solids[childIndex];
    return solids.size() == 1 ? solids.front() : nullptr;
}

SceneObject& ownerObject(const ColliderRecord& record) {
    return record.body ? record.body->component->object() : record.collider->object();
}

// Slab test of a ray (origin, inverse direction) against a node's box; the entry distance, or
// nullopt when it misses within `reach`.
std::optional<float> entryInto(const btDbvtVolume& v, Vec3 o, Vec3 inv, float reach) {
    // Along each axis the ray is between the box's two planes from the smaller to the larger
    // distance; the box is hit where all three spans overlap. A ray from 0 along +x meets a box
    // reaching from x = 2 to 4 at distance 2.
    float t1 = (v.Mins().x() - o.x) * inv.x, t2 = (v.Maxs().x() - o.x) * inv.x;
    float enter = std::min(t1, t2), exit = std::max(t1, t2);
    t1 = (v.Mins().y() - o.y) * inv.y, t2 = (v.Maxs().y() - o.y) * inv.y;
    enter = std::max(enter, std::min(t1, t2)), exit = std::min(exit, std::max(t1, t2));
    t1 = (v.Mins().z() - o.z) * inv.z, t2 = (v.Maxs().z() - o.z) * inv.z;
    enter = std::max(enter, std::min(t1, t2)), exit = std::min(exit, std::max(t1, t2));
    // An origin inside the box has its entry behind it, which becomes 0, so such a node is still
    // visited and sorted first.
    enter = std::max(enter, 0.0f);
    if (exit < enter || enter > reach) return std::nullopt;
    return enter;
}

float inverse(float d) {
    // A zero component would give 0 * inf in the slab test.
    if (d == 0) return std::signbit(d) ? -1e30f : 1e30f;
    return 1 / d;
}

}  // namespace

struct BulletWorld::Simulation {
    struct Filter : btOverlapFilterCallback {
        const BulletWorld* world = nullptr;
        // Bullet asks this when two bounding boxes begin to overlap. A refused pair gets no
        // contact computation at all, so a later change of layers has to make Bullet ask again;
        // see `refilter`.
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            const ProxyInfo* ia = infoOf(static_cast<const btCollisionObject*>(a->m_clientObject));
            const ProxyInfo* ib = infoOf(static_cast<const btCollisionObject*>(b->m_clientObject));
            return ia && ib && world->pairAllowed(*ia, *ib);
        }
    };

    explicit Simulation(const BulletWorld& owner) {
        filter.world = &owner;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // With this off, a step updates the bounds of active objects only. Code that moves a
        // resting or static object must therefore call `updateSingleAabb` itself, or the object is
        // looked for in its old place.
        world.setForceUpdateAllAabbs(false);
    }

    // The order of these members matters: the world takes pointers to those above it, and being
    // declared after them it is destroyed before them.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    Filter filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Working memory kept between queries so that they need not allocate. Each query clears what
    // it uses, so one query must not run inside another that uses the same buffer.
    std::vector<std::pair<const btDbvtNode*, float>> rayStack;
    std::vector<const btDbvtNode*> boxStack;
    std::vector<const ColliderRecord*> found;
};

/// Two colliders touching after a step; `a` was registered first.
struct BulletWorld::Contact {
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool trigger = false;
    Vec3 impulseOnA;
    float strongest = -1;
    Vec3 point;

    std::uint64_t key = 0;  ///< registration order of a, then of b, then the kind

    static std::uint64_t keyOf(const ColliderRecord& a, const ColliderRecord& b, bool trigger) {
        // Serial 1 touching trigger 2 gives (1 << 33) + (2 << 1) + 1 = 8589934597. Sorting by key
        // thus orders contacts by a, then b, and equal keys mean the same pair. Keys stay distinct
        // while the serials are below 2^31.
        return (std::uint64_t{a.serial} << 33) | (std::uint64_t{b.serial} << 1) | (trigger ? 1u : 0u);
    }
};

BulletWorld::BulletWorld(const Time& time, EventBus& events) : time_(time), events_(events) {
    // All bits set: every layer collides with every other until `setLayersCollide` says otherwise.
    layerMasks_.fill(~0u);
    createSimulation();
}

BulletWorld::~BulletWorld() { clear(); }

void BulletWorld::createSimulation() {
    sim_ = std::make_unique<Simulation>(*this);
    // Gravity is kept outside the simulation, so it survives `clear`, which makes a new one.
    sim_->world.setGravity(toBullet(gravity_));
}

// --- Registration ----------------------------------------------------------------------------

void BulletWorld::add(Collider& collider) {
    // Only notes the collider; its Bullet object is made at the next sync. The serial grows with
    // each registration and later settles the order of contacts, query results and ties.
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->serial = nextSerial_++;
    collider.record_ = record.get();
    colliders_.push_back(std::move(record));
    changed_ = true;
}

// Takes the collider out of Bullet at once but keeps its record, marked dead, because the list of
// touching pairs and events being delivered may still point to it. `compact` frees it later. A
// second call finds no record and does nothing.
void BulletWorld::remove(Collider& collider) {
    ColliderRecord* record = collider.record_;
    if (!record) return;
    detach(*record);
    record->alive = false;
    record->active = false;
    record->collider = nullptr;
    collider.record_ = nullptr;
    hasDead_ = true;
    changed_ = true;
}

void BulletWorld::add(RigidBody& body) {
    auto record = std::make_unique<BodyRecord>();
    record->component = &body;
    record->serial = nextSerial_++;
    // The empty compound lets `refreshCollider` add children before the first rebuild has made the
    // real one.
    record->compound = std::make_unique<btCompoundShape>();
    body.record_ = record.get();
    bodies_.push_back(std::move(record));
    changed_ = true;
}

void BulletWorld::remove(RigidBody& body) {
    BodyRecord* record = body.record_;
    if (!record) return;
    // Comes before the component pointer is cleared, because it stores the last velocities in the
    // component.
    takeOut(*record);
    for (ColliderRecord* solid : record->solids) {
        // The colliders are cut loose by hand, not through `detach`: the compound goes with the
        // body, so there is nothing to keep in step.
        solid->childIndex = -1;
        solid->body = nullptr;
    }
    record->solids.clear();
    for (auto& c : colliders_)
        if (c->body == record) detach(*c);  // a trigger of this body: placed again at the next sync
    record->alive = false;
    record->active = false;
    record->component = nullptr;
    body.record_ = nullptr;
    hasDead_ = true;
    changed_ = true;
    // Makes the next sync refresh all active colliders, so that the freed ones find a body further
    // up or become standalone.
    ownersChanged_ = true;
    writeOrderChanged_ = true;
}

void BulletWorld::clear() {
    for (auto& c : colliders_)
        if (c->alive) c->collider->record_ = nullptr;
    for (auto& b : bodies_)
        if (b->alive) b->component->record_ = nullptr;
    sim_.reset();  // first: the Bullet world still refers to the records' objects
    // During delivery the hooks' caller still holds references to these records, so they move to
    // the graveyard, which `deliver` empties when it is done.
    if (delivering_) {
        for (auto& c : colliders_) graveyard_.push_back(std::move(c));
        for (auto& b : bodies_) bodyGraveyard_.push_back(std::move(b));
    }
    colliders_.clear();
    bodies_.clear();
    writeOrder_.clear();
    written_.clear();
    movedBodies_.clear();
    touching_.clear();
    contacts_.clear();
    hasDead_ = ownersChanged_ = writeOrderChanged_ = false;
    dynamicBodies_ = 0;
    changed_ = true;
    // Tells a delivery in progress that its events belong to a world that is gone, so it stops.
    ++epoch_;
    createSimulation();
}

void BulletWorld::compact() {
    // Events being delivered hold plain pointers to records, so nothing is freed then; `hasDead_`
    // stays set and a later sync does the work. The lists that point to records are cleaned before
    // the records themselves go.
    if (!hasDead_ || delivering_) return;
    std::erase_if(touching_, [](const Contact& c) { return !c.a->alive || !c.b->alive; });
    std::erase_if(movedBodies_, [](BodyRecord* b) { return !b->alive; });
    std::erase_if(writeOrder_, [](BodyRecord* b) { return !b->alive; });
    written_.clear();
    std::erase_if(colliders_, [](const auto& c) { return !c->alive; });
    std::erase_if(bodies_, [](const auto& b) { return !b->alive; });
    hasDead_ = false;
}

// --- Bringing the simulation up to date --------------------------------------------------------

void BulletWorld::sync() {
    // Bodies go first so that colliders can look up an active owner. Colliders then only mark
    // their body dirty, and the loop after them rebuilds each dirty body once, however many of its
    // colliders changed.
    syncedFrame_ = time_.frame();
    changed_ = false;
    compact();
    for (auto& body : bodies_) syncBody(*body);
    for (auto& record : colliders_) syncCollider(*record);
    // Reset here and not earlier: `syncBody` sets it and `syncCollider` reads it in the same pass.
    ownersChanged_ = false;
    for (auto& body : bodies_) {
        if (!body->active) continue;
        if (body->dirty)
            rebuild(*body);
        else if (body->poseDirty)
            placeBody(*body);
    }
    if (layersChanged_) refilter();
    // A scene load adds its colliders one by one, which leaves the broadphase trees lopsided;
    // queries walk them far more often than steps reshape them.
    if (insertions_ > 256 && insertions_ * 4 > colliders_.size()) {
        // Needs more than 256 insertions that also exceed a quarter of the colliders: with 2000
        // colliders, 501 insertions rebuild the trees and 300 do not.
        for (btDbvt& tree : sim_->broadphase.m_sets) tree.optimizeTopDown();
    }
    insertions_ = 0;
    if (writeOrderChanged_) {
        writeOrder_.clear();
        for (auto& body : bodies_)
            if (body->active) writeOrder_.push_back(body.get());
        // Parents come before children, as `writeBack` requires; the stable sort keeps
        // registration order among bodies of equal depth.
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
        writeOrderChanged_ = false;
    }
}

// Compares the component with what the record last saw. Changes to mass, kinematic state or centre
// of mass alter the inertia or the kind of body and need a rebuild; gravity, frozen rotation and
// pose can be set on the live body.
void BulletWorld::syncBody(BodyRecord& b) {
    RigidBody& rb = *b.component;
    SceneObject& object = rb.object();
    if (!object.activeInHierarchy()) {
        if (b.active) {
            // Saves the velocities in the component, from where `rebuild` takes them, so a body
            // that is switched off and on again goes on with its motion.
            takeOut(b);
            b.active = false;
            ownersChanged_ = writeOrderChanged_ = true;
        }
        return;
    }
    if (!b.active) {
        b.active = b.dirty = true;
        ownersChanged_ = writeOrderChanged_ = true;
    }
    if (rb.mass != b.mass) {
        b.mass = rb.mass;
        b.dirty = true;
        if (!(rb.mass >= kMinimumMass))
            diagnostic(object.scene().file() + ": '" + object.path() + "' " + rb.typeName() + ": mass must be at least " +
                               "1e-07 (got " + std::to_string(rb.mass) + "); simulating 1e-07 kg");
    }
    if (rb.isKinematic != b.kinematic || rb.centerOfMass_ != b.explicitCenter) b.dirty = true;
    if (rb.useGravity != b.gravity || rb.freezeRotation != b.freezeRotation) {
        b.gravity = rb.useGravity;
        b.freezeRotation = rb.freezeRotation;
        if (b.inWorld() && !b.dirty) {
            b.body->setGravity(b.gravity && !b.kinematic ? toBullet(gravity_) : btVector3(0, 0, 0));
            b.body->setAngularFactor(b.freezeRotation ? 0 : 1);
            if (b.freezeRotation) b.body->setAngularVelocity({0, 0, 0});
            if (!b.kinematic) b.body->activate(true);
        }
    }
    if (object.layer() != b.layer) {
        // Marks the old layer as well as the new one: going from layer 2 to 5 sets the bits 4 and
        // 32. Pairs of both layers are then filtered again.
        layersChanged_ |= (1u << b.layer) | (1u << object.layer());
        b.layer = b.proxy.layer = object.layer();
    }
    std::uint64_t stamp = chainStamp(object);
    // The stamp differs when code moved the object or a parent. Moves made by physics are stamped
    // again in `writeBack` and do not arrive here.
    if (stamp != b.stamp) {
        b.stamp = stamp;
        b.poseDirty = true;
        int depth = depthOf(object);
        if (depth != b.depth) {
            b.depth = depth;
            writeOrderChanged_ = true;
        }
    }
}

void BulletWorld::syncCollider(ColliderRecord& record) {
    Collider& collider = *record.collider;
    SceneObject& object = collider.object();
    if (!collider.enabled() || !object.activeInHierarchy()) {
        if (record.active) {
            detach(record);
            record.active = false;
        }
        return;
    }
    ColliderShape shape = collider.shape();
    std::uint64_t stamp = chainStamp(object);
    // The usual way out for a collider at rest. `ownersChanged_` blocks it because a body that
    // came or went alters who owns this collider without changing anything on the collider itself.
    if (record.active && !ownersChanged_ && stamp == record.stamp && shape == record.applied &&
        collider.isTrigger == record.trigger && collider.characterBody() == record.character && object.layer() == record.layer)
        return;
    record.active = true;
    refreshCollider(record, shape, stamp);
}

// The nearest active body wins, starting with the object itself. Switched-off bodies are passed
// over, so their colliders attach to a body further up, or to none.
BodyRecord* BulletWorld::ownerOf(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (RigidBody* rb = o->find<RigidBody>())
            if (rb->record_ && rb->record_->active) return rb->record_;
    return nullptr;
}

void BulletWorld::refreshCollider(ColliderRecord& record, const ColliderShape& shape, std::uint64_t stamp) {
    Collider& collider = *record.collider;
    SceneObject& object = collider.object();
    WorldPose pose = worldPose(object);
    record.stamp = stamp;

    // The last clause catches a new record, which has neither geometry nor a problem. A collider
    // whose shape was refused is not tried again until its shape or scale changes.
    bool geometryChanged = !(shape == record.applied) || !(pose.scale == record.appliedScale) ||
                           (!record.geometry && record.problem.empty());
    if (geometryChanged) {
        // Must come before the shape is replaced: a compound or collision object still holds a
        // plain pointer to the old one.
        detach(record);
        record.applied = shape;
        record.appliedScale = pose.scale;
        GeometryResult result = makeGeometry(shape, pose.scale);
        if (!result.geometry) {
            record.geometry.reset();
            record.shape.reset();
            // The same problem met again, for instance after another change of scale, is not
            // reported twice in a row.
            if (result.problem != record.problem) report(record, result.problem);
            record.problem = result.problem;
            return;
        }
        record.problem.clear();
        record.geometry = std::move(result.geometry);
        record.shape = makeBulletShape(*record.geometry);
    }
    if (!record.geometry) return;

    Placement placement{pose.placement.toWorld(scaledCenter(shape, pose.scale)), pose.placement.rotation};
    BodyRecord* owner = ownerOf(object);
    bool trigger = collider.isTrigger;
    bool character = collider.characterBody();
    int layer = object.layer();
    // Worked out before the record takes over the new values, as the comparison needs the old
    // ones.
    bool roleChanged = trigger != record.trigger || character != record.character || owner != record.body || layer != record.layer;
    record.trigger = trigger;
    record.character = character;
    record.layer = layer;

    if (owner && !trigger) {
        SceneObject& bodyObject = owner->component->object();
        Placement bodyPlacement = &bodyObject == &object ? pose.placement : worldPose(bodyObject).placement;
        Placement relative = bodyPlacement.inverse() * placement;
        // Moving the body as a whole leaves the relative pose as it was, so a travelling body is
        // not rebuilt. Only a collider that shifts within its body, or changes its shape or role,
        // gets here.
        if (!record.solidChild() || roleChanged || geometryChanged || !near(relative, record.relative)) {
            detach(record);
            record.body = owner;
            record.relative = relative;
            // The old compound must have the same children at the same indices as `solids`, since
            // `detach` removes by index. The coming rebuild makes a new compound centred on the
            // mass.
            owner->compound->addChildShape(toBullet(relative), record.shape.get());
            owner->solids.push_back(&record);
            record.childIndex = static_cast<int>(owner->solids.size()) - 1;
            owner->dirty = true;
        }
        record.placement = placement;
        return;
    }
    // Here come colliders without a body and triggers, also those of a body. A changed role or
    // shape needs a new object, because its flags are set when it is made; a plain move reuses the
    // existing one.
    if (!record.object || roleChanged || geometryChanged) {
        detach(record);
        record.body = owner;
        record.placement = placement;
        placeStandalone(record);
    } else if (!near(placement, record.placement)) {
        record.placement = placement;
        placeStandalone(record);
    }
}

// Undoes either kind of placement, as a body's solid or as an object of its own, and clears the
// owner. A record that is not placed passes through unharmed, so callers need not check first.
void BulletWorld::detach(ColliderRecord& record) {
    if (record.solidChild()) {
        BodyRecord& body = *record.body;
        int index = record.childIndex;
        // The body simulates this collider's own shape: it leaves the world until it is rebuilt.
        if (body.direct) {
            takeOut(body);
            body.direct = false;
        }
        // Bullet removes by swapping the last child in; mirror that.
        body.compound->removeChildShapeByIndex(index);
        // With solids A, B, C, removing index 0 leaves C, B, and C's stored index becomes 0.
        // Removing the last one moves nothing, which the bounds check covers.
        std::swap(body.solids[index], body.solids.back());
        body.solids.pop_back();
        if (static_cast<std::size_t>(index) < body.solids.size()) body.solids[index]->childIndex = index;
        body.dirty = true;
        record.childIndex = -1;
    }
    if (record.object) {
        // Sleeping bodies do not notice that their support vanished, so they are woken while the
        // object's bounds can still be read.
        wakeAround(*record.object);
        sim_->world.removeCollisionObject(record.object.get());
        record.object.reset();
    }
    record.body = nullptr;
}

void BulletWorld::placeStandalone(ColliderRecord& record) {
    // A body's trigger and a character's collider are carried along by code. They count as
    // kinematic and do not wake their surroundings each time they move.
    bool moving = record.body != nullptr || record.character;
    if (record.object) {
        // Wakes the neighbours of the old place, and after the move those of the new one: the
        // former may have lost their support, the latter may now be overlapped.
        if (!moving) wakeAround(*record.object);
        record.object->setWorldTransform(toBullet(record.placement));
        sim_->world.updateSingleAabb(record.object.get());
        if (!moving) wakeAround(*record.object);
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(record.shape.get());
    object->setWorldTransform(toBullet(record.placement));
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds the contacts, which the trigger hooks need, but applies no push.
    if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static objects rest, so only moving bodies pay for their contacts with them.
    object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    object->setFriction(0.6f);
    // `collider` is set for a standalone object and `body` for a rigid body, never both. The proxy
    // lives in the record, whose address does not change, and must be attached before the object
    // is added, because the overlap filter reads it at that point.
    record.proxy = ProxyInfo{nullptr, &record, record.body, record.layer, record.trigger, moving, false};
    object->setUserPointer(&record.proxy);
    sim_->world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ++insertions_;
    record.object = std::move(object);
    wakeAround(*record.object);
}

void BulletWorld::takeOut(BodyRecord& b) {
    if (!b.inWorld()) return;
    RigidBody& rb = *b.component;
    // Bullet holds the current velocities while a body is in the world; copying them back lets a
    // rebuild continue the motion.
    rb.velocity_ = fromBullet(b.body->getLinearVelocity());
    rb.angularVelocity_ = fromBullet(b.body->getAngularVelocity());
    wakeAround(*b.body);
    sim_->world.removeRigidBody(b.body.get());
    // Uses the recorded flag, not the component's, which may have been switched since; the count
    // then falls exactly when `rebuild` had raised it.
    if (!b.kinematic) --dynamicBodies_;
}

void BulletWorld::rebuild(BodyRecord& b) {
    // Has to run before `b.kinematic` is overwritten, since it counts by the old value.
    takeOut(b);
    RigidBody& rb = *b.component;
    SceneObject& object = rb.object();
    WorldPose pose = worldPose(object);
    b.appliedScale = pose.scale;
    b.kinematic = rb.isKinematic;
    b.explicitCenter = rb.centerOfMass_;
    b.gravity = rb.useGravity;
    b.freezeRotation = rb.freezeRotation;
    b.layer = object.layer();
    float mass = rb.mass >= kMinimumMass ? rb.mass : kMinimumMass;

    // `detach` shuffles the solids; sorting by serial makes the children's order depend on
    // registration alone.
    std::sort(b.solids.begin(), b.solids.end(), [](const ColliderRecord* x, const ColliderRecord* y) { return x->serial < y->serial; });
    Vec3 center;
    if (b.explicitCenter) {
        center = scaled(pose.scale, *b.explicitCenter);
    } else if (!b.solids.empty()) {
        float total = 0;
        Vec3 weighted, plain;
        for (ColliderRecord* s : b.solids) {
            Vec3 c = s->relative.toWorld(shapeCentroid(*s->geometry));
            float volume = shapeVolume(*s->geometry);
            weighted += c * volume;
            plain += c;
            total += volume;
        }
        // The centre is weighted by volume: volumes 1 at x = 0 and 3 at x = 4 put it at x = 3.
        // Shapes without volume would divide by zero, so their plain mean is used.
        center = total > 0 ? weighted / total : plain / static_cast<float>(b.solids.size());
    }
    b.centerOffset = center;

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderRecord& s = *b.solids[i];
        s.childIndex = static_cast<int>(i);
        // A Bullet body's origin is its centre of mass, so the children shift by minus the centre;
        // `centerOffset` adds it back wherever poses are converted.
        compound->addChildShape(toBullet(Placement{s.relative.position - center, s.relative.rotation}), s.shape.get());
    }

    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        if (b.solids.size() == 1 && near(Placement{{}, b.solids.front()->relative.rotation}, Placement{})) {
            // One unturned shape: its own inertia, moved to the centre of mass.
            ColliderRecord& s = *b.solids.front();
            s.shape->calculateLocalInertia(mass, inertia);
            Vec3 d = s.relative.position - center;
            // The parallel axis rule: with mass 2 and an offset of (0,3,0), the inertia about x
            // and z grows by 2 * 9 = 18 and that about y stays the same.
            inertia += btVector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y) * mass;
        } else if (!b.solids.empty()) {
            compound->calculateLocalInertia(mass, inertia);
        } else {
            // A body without colliders gets a made-up inertia, 1 about each axis for a mass of 10,
            // so that torques can still turn it.
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        }
    }

    // One unturned collider at the centre of mass needs no compound around it, and Bullet's
    // pair algorithms for plain shapes are much cheaper.
    b.direct = b.solids.size() == 1 && near(Placement{b.solids.front()->relative.position - center, b.solids.front()->relative.rotation}, Placement{});
    // Bullet now points straight at the collider's own shape, so `detach` has to take the body out
    // before that shape may go.
    btCollisionShape* shape = b.direct ? b.solids.front()->shape.get() : compound.get();
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0 : mass, nullptr, shape, inertia);
    info.m_friction = 0.6f;
    info.m_angularDamping = 0.05f;
    auto body = std::make_unique<btRigidBody>(info);
    // Keeps the world from setting its gravity on this body, which would override `useGravity`;
    // gravity is set on each body instead.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b.kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(DISABLE_DEACTIVATION);
    }
    b.proxy = ProxyInfo{&b, nullptr, &b, b.layer, false, true, !b.kinematic};
    body->setUserPointer(&b.proxy);
    btTransform at = toBullet(Placement{pose.placement.toWorld(center), pose.placement.rotation});
    body->setWorldTransform(at);
    // Bullet derives a kinematic body's velocity from the step between this pose and the current
    // one. Starting with both equal gives it no velocity from merely being created.
    body->setInterpolationWorldTransform(at);
    if (!b.kinematic) {
        body->setLinearVelocity(toBullet(rb.velocity_));
        body->setAngularVelocity(b.freezeRotation ? btVector3(0, 0, 0) : toBullet(rb.angularVelocity_));
    }
    body->setAngularFactor(b.freezeRotation ? 0 : 1);
    sim_->world.addRigidBody(body.get());
    if (!b.kinematic) ++dynamicBodies_;
    ++insertions_;
    body->setGravity(b.gravity && !b.kinematic ? toBullet(gravity_) : btVector3(0, 0, 0));

    b.body = std::move(body);  // the old body, out of the world, goes before its compound
    b.compound = std::move(compound);
    b.dirty = b.poseDirty = false;
    for (ColliderRecord* s : b.solids) s->placement = pose.placement * s->relative;
    wakeAround(*b.body);
}

// The cheap alternative to a rebuild when only the pose changed. A dynamic body keeps its
// velocities and is woken, as it may now hang in the air.
void BulletWorld::placeBody(BodyRecord& b) {
    b.poseDirty = false;
    if (!b.inWorld()) return;
    WorldPose pose = worldPose(b.component->object());
    btTransform at = toBullet(Placement{pose.placement.toWorld(b.centerOffset), pose.placement.rotation});
    b.body->setWorldTransform(at);
    if (!b.kinematic) {  // a kinematic body takes its velocity from the move
        b.body->setInterpolationWorldTransform(at);
        b.body->activate(true);
    }
    sim_->world.updateSingleAabb(b.body.get());
}

void BulletWorld::refilter() {
    std::uint32_t affected = layersChanged_;
    // Cleared after the copy is taken, so a layer changed later is noted for the next sync.
    layersChanged_ = 0;
    auto hit = [&](int layer) { return (affected >> layer) & 1u; };
    for (auto& b : bodies_)
        if (b->inWorld() && hit(b->layer)) {
            // Bullet keeps the pairs it once accepted or refused; refreshing the proxy makes it
            // ask the filter again. Dynamic bodies and their neighbours are woken because what
            // they rest on may no longer hold them.
            sim_->world.refreshBroadphaseProxy(b->body.get());
            b->body->activate(true);
        }
    for (auto& c : colliders_)
        if (c->object && hit(c->layer)) {
            sim_->world.refreshBroadphaseProxy(c->object.get());
            wakeAround(*c->object);
        }
}

void BulletWorld::wakeAround(const btCollisionObject& object) {
    // Only dynamic bodies can sleep, so without one the tree walk is spared. This matters while a
    // level of static colliders loads.
    if (dynamicBodies_ == 0) return;
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    // Resting bodies can stand a little apart from their support; the slack still finds them.
    btVector3 slack(0.05f, 0.05f, 0.05f);
    forEachNear(fromBullet(min - slack), fromBullet(max + slack), [&](const ProxyInfo& info, const btCollisionObject* other) {
        if (info.body && info.dynamic && other != &object) const_cast<btCollisionObject*>(other)->activate(true);
        return true;
    });
}

// --- Stepping -----------------------------------------------------------------------------

void BulletWorld::applyPending(BodyRecord& b) {
    RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    if (!rb.pending_.any) {
        if (!b.kinematic && body.isActive()) {
            b.preStepVelocity = fromBullet(body.getLinearVelocity());
            // Remembers the velocity from before the solver runs, for the relative velocity that
            // collision hooks receive.
            b.preStepAngular = fromBullet(body.getAngularVelocity());
        }
        return;
    }
    // Takes the requests and leaves an empty set, so each acts in one step only. A kinematic
    // body's requests are dropped here, since forces do not move it.
    RigidBody::Pending p = std::exchange(rb.pending_, {});
    if (b.kinematic) return;
    float mass = rb.mass >= kMinimumMass ? rb.mass : kMinimumMass;
    btVector3 factor = body.getAngularFactor();
    // Accelerations ignore mass, so they are turned into a force: 3 m/s² on 2 kg adds 6 N. Forces
    // act during the coming step, while impulses and velocity changes alter the velocity at once.
    body.applyCentralForce(toBullet(p.force + p.acceleration * mass));
    body.applyCentralImpulse(toBullet(p.impulse));
    body.setLinearVelocity(body.getLinearVelocity() + toBullet(p.velocityChange) * body.getLinearFactor());
    body.applyTorque(toBullet(p.torque));
    btVector3 invDiag = body.getInvInertiaDiagLocal();
    // Recovers the inertia from its stored inverse. An axis with inverse 0 cannot be turned and
    // gets 0 instead of a division by zero.
    btVector3 diag(invDiag.x() > 0 ? 1 / invDiag.x() : 0, invDiag.y() > 0 ? 1 / invDiag.y() : 0, invDiag.z() > 0 ? 1 / invDiag.z() : 0);
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    // The inertia is diagonal only in the body's own axes, so the angular acceleration is turned
    // into them, multiplied by the inertia, and the torque is turned back to world space.
    btVector3 alpha = basis.transpose() * toBullet(p.angularAcceleration);
    body.applyTorque(basis * (alpha * diag));
    body.applyTorqueImpulse(toBullet(p.angularImpulse));
    // The angular factor is 0 when rotation is frozen, which cancels the change.
    body.setAngularVelocity(body.getAngularVelocity() + toBullet(p.angularVelocityChange) * factor);
    body.activate(true);
    b.preStepVelocity = fromBullet(body.getLinearVelocity());
    b.preStepAngular = fromBullet(body.getAngularVelocity());
}

void BulletWorld::step(float dt) {
    sync();
    for (auto& body : bodies_) {
        // Requests made to a body outside the world are thrown away, so they do not pile up and
        // strike at once when it comes back.
        if (body->inWorld())
            applyPending(*body);
        else if (body->component->pending_.any)
            body->component->pending_ = {};
    }
    // With 0 substeps Bullet takes exactly one step of `dt`, without saving up time or
    // interpolating poses; the caller decides the step length.
    sim_->world.stepSimulation(dt, 0, dt);
    writeBack();
    contacts_.clear();
    collectContacts(contacts_);
    deliver(contacts_);
}

void BulletWorld::writeBack() {
    written_.clear();
    // Parents first: writing a parent moves its children, which are then written over.
    for (BodyRecord* b : writeOrder_) {
        if (!b->inWorld() || b->kinematic || !b->body->isActive()) continue;
        Placement at = fromBullet(b->body->getWorldTransform());
        SceneObject& object = b->component->object();
        // Bullet's pose is that of the centre of mass. With an offset of (0,1,0) and an unturned
        // body at (0,5,0), the object goes to (0,4,0).
        object.setPosition(at.position - at.rotation * b->centerOffset);
        object.setRotation(at.rotation);
        written_.push_back(b);
        // Several steps may pass before a query; the flag keeps a body from entering the list
        // twice.
        if (!b->moved) {
            b->moved = true;
            movedBodies_.push_back(b);
        }
    }
    // Physics' own moves must not look like moves by code at the next sync. Bodies below a
    // written one that were not written themselves keep their old stamp, so they follow.
    for (BodyRecord* b : written_) {
        SceneObject& object = b->component->object();
        b->stamp = chainStamp(object);
        for (ColliderRecord* s : b->solids) {
            SceneObject& own = s->collider->object();
            s->stamp = &own == &object ? b->stamp : chainStamp(own);
        }
    }
}

// Brings bounds and collider placements up to date after physics moved bodies. It is left to the
// next query, so several steps in a row pay for it once.
void BulletWorld::refreshMoved() {
    for (BodyRecord* b : movedBodies_) {
        b->moved = false;
        if (!b->inWorld()) continue;
        sim_->world.updateSingleAabb(b->body.get());
        Placement at = fromBullet(b->body->getWorldTransform());
        Placement object{at.position - at.rotation * b->centerOffset, at.rotation};
        for (ColliderRecord* s : b->solids) s->placement = object * s->relative;
    }
    movedBodies_.clear();
}

// --- Contacts and their hooks ----------------------------------------------------------------

void BulletWorld::collectContacts(std::vector<Contact>& out) const {
    const btCollisionDispatcher& dispatcher = sim_->dispatcher;
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const ProxyInfo* i0 = infoOf(m->getBody0());
        const ProxyInfo* i1 = infoOf(m->getBody1());
        if (!i0 || !i1) continue;
        std::size_t first = out.size();  // points of one manifold mostly share their pair
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Bullet keeps points of shapes that are merely close. One that is apart and carried
            // no impulse is no touch.
            if (p.getDistance() > kTouchDistance && p.getAppliedImpulse() <= 0) continue;
            ColliderRecord* c0 = colliderOf(*i0, p.m_index0);
            ColliderRecord* c1 = colliderOf(*i1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            Vec3 impulse = fromBullet(p.m_normalWorldOnB) * p.getAppliedImpulse();  // onto body 0
            // The collider registered first becomes `a`, so a pair has one key whichever way round
            // Bullet reports it; the impulse changes sign along with the swap.
            bool swap = c1->serial < c0->serial;
            Contact contact;
            contact.a = swap ? c1 : c0;
            contact.b = swap ? c0 : c1;
            contact.trigger = c0->trigger || c1->trigger;
            contact.key = Contact::keyOf(*contact.a, *contact.b, contact.trigger);
            contact.impulseOnA = swap ? -impulse : impulse;
            contact.strongest = p.getAppliedImpulse();
            contact.point = (fromBullet(p.getPositionWorldOnA()) + fromBullet(p.getPositionWorldOnB())) * 0.5f;
            auto same = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                                     [&](const Contact& c) { return c.key == contact.key; });
            if (same == out.end()) {
                out.push_back(contact);
                continue;
            }
            same->impulseOnA += contact.impulseOnA;
            // Impulses add up, but the reported point is that of the strongest single contact, not
            // an average.
            if (contact.strongest > same->strongest) {
                same->strongest = contact.strongest;
                same->point = contact.point;
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
    // One entry per pair of colliders, impulses summed.
    std::size_t kept = 0;
    // The search above merges points within one manifold; this pass merges a pair that appears in
    // several. Equal keys are neighbours after the sort, so one sweep in place is enough.
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (kept > 0 && out[kept - 1].key == out[i].key) {
            Contact& c = out[kept - 1];
            c.impulseOnA += out[i].impulseOnA;
            if (out[i].strongest > c.strongest) {
                c.strongest = out[i].strongest;
                c.point = out[i].point;
            }
        } else {
            out[kept++] = out[i];
        }
    }
    out.resize(kept);
    std::erase_if(out, [this](const Contact& c) {
        const ColliderRecord& a = *c.a;
        const ColliderRecord& b = *c.b;
        // Drops what gets no hook: colliders of one body, layers that do not collide, triggers
        // where neither side has a body or a character, and solid pairs without a dynamic body.
        if (a.body && a.body == b.body) return true;
        if (!layersCollide(a.layer, b.layer)) return true;
        if (c.trigger) return !(a.body || a.character || b.body || b.character);
        return !((a.body && !a.body->kinematic) || (b.body && !b.body->kinematic));
    });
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

// The speed of a collider's material at a point. For a dynamic body the pre-step velocities are
// used, because the solver has already taken the impact out of the current ones. Turning at 2
// rad/s about z, a point 3 m out along x moves at 6 m/s along y. A collider without a body counts
// as still.
Vec3 velocityAt(const ColliderRecord& record, Vec3 point) {
    const BodyRecord* b = record.body;
    if (!b || !b->inWorld()) return {};
    if (b->kinematic) return fromBullet(b->body->getLinearVelocity());
    Vec3 arm = point - fromBullet(b->body->getCenterOfMassPosition());
    return b->preStepVelocity + cross(b->preStepAngular, arm);
}

}  // namespace

// Holds a copy of the contact, so the list of touching pairs can change while hooks run.
struct BulletWorld::Event {
    Hook hook;
    Contact contact;
};

void BulletWorld::forget(const Contact& contact) {
    // Relies on `touching_` being sorted by key, which erasing preserves.
    auto at = std::lower_bound(touching_.begin(), touching_.end(), contact,
                               [](const Contact& x, const Contact& y) { return x.key < y.key; });
    if (at != touching_.end() && at->key == contact.key) touching_.erase(at);
}

void BulletWorld::deliver(std::vector<Contact>& current) {
    std::vector<Event> events;
    std::vector<Event> enters, collisions;
    std::size_t i = 0, j = 0;
    // Walks two lists sorted by key side by side. With old keys 5 and 9 and new keys 7 and 9, 5
    // has ended, 7 has begun and 9 goes on without an event. The end of a solid contact is not
    // reported, only that of a trigger.
    while (i < touching_.size() || j < current.size()) {
        if (j == current.size() || (i < touching_.size() && touching_[i].key < current[j].key)) {
            if (touching_[i].trigger) events.push_back({Hook::Exit, touching_[i]});
            ++i;
        } else if (i == touching_.size() || current[j].key < touching_[i].key) {
            (current[j].trigger ? enters : collisions).push_back({current[j].trigger ? Hook::Enter : Hook::Collide, current[j]});
            ++j;
        } else {
            ++i, ++j;
        }
    }
    std::swap(touching_, current);  // both keep their capacity for the next step
    if (events.empty() && enters.empty() && collisions.empty()) return;
    // Exits come first, then enters, then collisions, each group in key order, so the order of
    // hooks does not depend on Bullet's.
    events.insert(events.end(), enters.begin(), enters.end());
    events.insert(events.end(), collisions.begin(), collisions.end());

    // From here until the flag is cleared, records are not freed: `compact` does nothing and
    // `clear` moves them to the graveyard.
    delivering_ = true;
    const std::uint64_t epoch = epoch_;
    auto sendTo = [&](SceneObject& target, Hook hook, auto&& call) {
        if (!target.activeInHierarchy() || target.destroyed()) return;
        for (Component* component : target.all<Component>()) {
            // An earlier component's hook may have cleared the world, after which the remaining
            // components must not be touched.
            if (epoch != epoch_) return;
            target.scene().guarded(*component, hookName(hook), [&] { call(*component); });
        }
    };
    // Tells one side of a contact about the other. The collider's own object hears first, then the
    // object of its body if that is a different one, so a script on the body learns of contacts of
    // its child colliders.
    auto side = [&](const Event& e, const ColliderRecord& self, const ColliderRecord& other, Vec3 impulse) {
        Collision collision;
        if (e.hook == Hook::Collide) {
            collision.collider = other.collider;
            collision.object = &ownerObject(other);
            collision.impulse = impulse;
            collision.point = e.contact.point;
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
        if (bodyObject && bodyObject != &own && epoch == epoch_) sendTo(*bodyObject, e.hook, call);
    };
    auto takingPart = [](const ColliderRecord& r) {
        return r.alive && r.collider->enabled() && r.collider->object().activeInHierarchy();
    };
    for (const Event& e : events) {
        if (epoch != epoch_) break;
        const ColliderRecord& a = *e.contact.a;
        const ColliderRecord& b = *e.contact.b;
        // A hook may have removed a collider, which leaves its record with a null pointer; such
        // events are skipped, exits included.
        if (!a.alive || !b.alive) continue;
        // An earlier hook of this step switched one of them off: that contact never happened,
        // so it gets no hooks now and no exit later.
        if (e.hook != Hook::Exit && !(takingPart(a) && takingPart(b))) {
            if (e.hook == Hook::Enter) forget(e.contact);
            continue;
        }
        side(e, a, b, e.contact.impulseOnA);
        // Checked again because the hooks of the first side may have removed either collider or
        // cleared the world. The second side gets the opposite impulse.
        if (epoch == epoch_ && a.alive && b.alive) side(e, b, a, -e.contact.impulseOnA);
    }
    delivering_ = false;
    graveyard_.clear();
    bodyGraveyard_.clear();
}

// --- Queries --------------------------------------------------------------------------------

void BulletWorld::prepareQueries() {
    // Within one frame a query syncs again only when `changed_` was set, so many queries in a
    // frame share the cost of a single sync.
    if (changed_ || syncedFrame_ != time_.frame()) sync();
    if (!movedBodies_.empty()) refreshMoved();
}

bool BulletWorld::queryable(const ColliderRecord& r, int layerMask) const {
    // Bit n of the mask lets layer n through: 5 means layers 0 and 2, and -1 means all. The cast
    // makes the shift of a negative mask well defined.
    return r.active && r.geometry && r.inWorld() && ((static_cast<std::uint32_t>(layerMask) >> r.layer) & 1u) &&
           (!r.trigger || queriesHitTriggers);
}

// Visits the objects whose broadphase bounds overlap a box, in both of Bullet's trees. These are
// candidates only, and the caller does the exact test. A visitor returns false to end the whole
// walk, and must not start another one, because the stack is shared.
template <class Visit>
void BulletWorld::forEachNear(Vec3 min, Vec3 max, Visit&& visit) {
    const btDbvtVolume box = btDbvtVolume::FromMM(toBullet(min), toBullet(max));
    auto& stack = sim_->boxStack;
    for (const btDbvt& tree : sim_->broadphase.m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!Intersect(node->volume, box)) continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
                continue;
            }
            const auto* object = static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject);
            if (const ProxyInfo* info = infoOf(object))
                if (!visit(*info, object)) return;
        }
    }
}

std::optional<RayHit> BulletWorld::raycast(const Ray& ray, float maxDistance, int layerMask) {
    Vec3 direction = normalized(ray.direction);
    // Phrased so that a NaN distance is refused too, as is a direction without length.
    if (length(direction) == 0 || !(maxDistance >= 0)) return std::nullopt;
    prepareQueries();
    Vec3 origin = ray.origin;
    Vec3 inv{inverse(direction.x), inverse(direction.y), inverse(direction.z)};
    float best = maxDistance;
    const ColliderRecord* found = nullptr;
    ShapeHit hit{};

    auto test = [&](const ColliderRecord& r) {
        if (!queryable(r, layerMask)) return;
        Quat back = r.placement.rotation.inverse();
        // Turns the ray into the shape's space instead of moving the shape. Rotation keeps
        // lengths, so the distance found holds in world space as well. Passing `best` lets the
        // shape test ignore farther hits.
        auto local = raycastShape(*r.geometry, back * (origin - r.placement.position), back * direction, best);
        if (!local) return;
        // At equal distance the collider registered first wins, so the result does not depend on
        // the shape of the tree.
        if (!found || local->distance < best || (local->distance == best && r.serial < found->serial)) {
            best = local->distance;
            found = &r;
            hit = *local;
        }
    };
    auto& stack = sim_->rayStack;
    for (const btDbvt& tree : sim_->broadphase.m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        if (auto t = entryInto(tree.m_root->volume, origin, inv, best)) stack.push_back({tree.m_root, *t});
        while (!stack.empty()) {
            auto [node, enter] = stack.back();
            stack.pop_back();
            // `best` may have shrunk since this node was pushed, so its entry is compared again.
            if (enter > best) continue;
            if (node->isleaf()) {
                const auto* object = static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject);
                const ProxyInfo* info = infoOf(object);
                if (!info) continue;
                if (info->collider)
                    test(*info->collider);
                else if (info->body)
                    for (const ColliderRecord* s : info->body->solids) test(*s);
                continue;
            }
            auto near0 = entryInto(node->childs[0]->volume, origin, inv, best);
            auto near1 = entryInto(node->childs[1]->volume, origin, inv, best);
            // Nearer child on top, so the nearest hits shorten the ray early.
            if (near0 && near1) {
                bool firstNearer = *near0 <= *near1;
                stack.push_back(firstNearer ? std::pair{node->childs[1], *near1} : std::pair{node->childs[0], *near0});
                stack.push_back(firstNearer ? std::pair{node->childs[0], *near0} : std::pair{node->childs[1], *near1});
            } else if (near0) {
                stack.push_back({node->childs[0], *near0});
            } else if (near1) {
                stack.push_back({node->childs[1], *near1});
            }
        }
    }
    if (!found) return std::nullopt;
    RayHit result;
    result.collider = found->collider;
    // A hit on a body's collider names the body's object, not the child that carries the collider;
    // `collider` still tells which one was hit.
    result.object = &ownerObject(*found);
    result.distance = hit.distance;
    result.point = origin + direction * hit.distance;
    result.normal = found->placement.rotation * hit.normal;
    return result;
}

bool BulletWorld::checkSphere(Vec3 centre, float radius, int layerMask) {
    if (!(radius >= 0)) return false;
    prepareQueries();
    bool touched = false;
    Vec3 reach = Vec3::one() * radius;
    // The box around the sphere picks candidates, and the exact test runs in each collider's own
    // space. The walk ends at the first touch, as one is enough.
    forEachNear(centre - reach, centre + reach, [&](const ProxyInfo& info, const btCollisionObject*) {
        auto test = [&](const ColliderRecord& r) {
            return queryable(r, layerMask) && sphereTouchesShape(*r.geometry, r.placement.toLocal(centre), radius);
        };
        if (info.collider)
            touched = test(*info.collider);
        else if (info.body)
            touched = std::any_of(info.body->solids.begin(), info.body->solids.end(), [&](const ColliderRecord* s) { return test(*s); });
        return !touched;
    });
    return touched;
}

std::vector<Collider*> BulletWorld::overlapSphere(Vec3 centre, float radius, int layerMask) {
    std::vector<Collider*> result;
    if (!(radius >= 0)) return result;
    prepareQueries();
    auto& found = sim_->found;
    found.clear();
    Vec3 reach = Vec3::one() * radius;
    forEachNear(centre - reach, centre + reach, [&](const ProxyInfo& info, const btCollisionObject*) {
        auto test = [&](const ColliderRecord& r) {
            if (queryable(r, layerMask) && sphereTouchesShape(*r.geometry, r.placement.toLocal(centre), radius)) found.push_back(&r);
        };
        if (info.collider)
            test(*info.collider);
        else if (info.body)
            for (const ColliderRecord* s : info.body->solids) test(*s);
        return true;
    });
    // Tree order changes with insertions and moves; sorting by serial gives callers a stable
    // order.
    std::sort(found.begin(), found.end(), [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    result.reserve(found.size());
    for (const ColliderRecord* r : found) result.push_back(r->collider);
    return result;
}

// --- Character sweeps ------------------------------------------------------------------------

bool BulletWorld::blocksCharacters(const ColliderRecord& r, int layerMask, const SceneObject* ignore) const {
    if (!r.active || !r.geometry || !r.inWorld() || r.trigger) return false;
    if (!((static_cast<std::uint32_t>(layerMask) >> r.layer) & 1u)) return false;
    // Dynamic bodies do not block a character; static colliders and kinematic bodies do.
    if (r.body && !r.body->kinematic) return false;
    // Leaves out everything at or below `ignore`, so a character is not stopped by its own
    // colliders. With a null `ignore` the loop does not run.
    for (const SceneObject* o = &r.collider->object(); o && ignore; o = o->parent())
        if (o == ignore) return false;
    return true;
}

template <class Visit>
void BulletWorld::forEachSolidNear(Vec3 min, Vec3 max, int layerMask, const SceneObject* ignore, Visit&& visit) {
    // Bullet's trees and the placements must be current before they are walked, so both capsule
    // queries get their sync here.
    prepareQueries();
    forEachNear(min, max, [&](const ProxyInfo& info, const btCollisionObject*) {
        if (info.collider) {
            if (blocksCharacters(*info.collider, layerMask, ignore)) visit(*info.collider);
        } else if (info.body) {
            for (const ColliderRecord* s : info.body->solids)
                if (blocksCharacters(*s, layerMask, ignore)) visit(*s);
        }
        return true;
    });
}

namespace {
Bounds capsuleBounds(const Capsule& c, float reach) {
    Vec3 r = Vec3::one() * (c.radius + reach);
    Vec3 lo{std::min(c.a.x, c.b.x), std::min(c.a.y, c.b.y), std::min(c.a.z, c.b.z)};
    Vec3 hi{std::max(c.a.x, c.b.x), std::max(c.a.y, c.b.y), std::max(c.a.z, c.b.z)};
    return {lo - r, hi + r};
}
}  // namespace

std::optional<SweepHit> BulletWorld::sweepCapsule(const Capsule& capsule, Vec3 direction, float maxDistance, int layerMask,
                                                  const SceneObject* ignore) {
    Vec3 unit = normalized(direction);
    if (length(unit) == 0 || !(maxDistance >= 0) || !(capsule.radius >= 0)) return std::nullopt;
    Bounds from = capsuleBounds(capsule, 0);
    Capsule to{capsule.a + unit * maxDistance, capsule.b + unit * maxDistance, capsule.radius};
    // The box around the start and end capsules encloses the whole sweep, because the path between
    // them is straight.
    Bounds swept = from.merged(capsuleBounds(to, 0));
    std::optional<SweepHit> best;
    const ColliderRecord* bestRecord = nullptr;
    forEachSolidNear(swept.min, swept.max, layerMask, ignore, [&](const ColliderRecord& r) {
        // Once something is hit, farther shapes need no full test: after a hit at 2 of a 10 m
        // sweep, the rest are swept over 2 m only.
        float reach = best ? best->distance : maxDistance;
        auto contact = ::sweepCapsule(*r.geometry, r.placement, capsule, unit, reach);
        if (!contact) return;
        // Equal distances go to the collider registered first, whichever order the tree visits
        // them in.
        if (best && (contact->distance > best->distance || (contact->distance == best->distance && r.serial > bestRecord->serial)))
            return;
        best = SweepHit{r.collider, contact->point, contact->normal, contact->distance};
        bestRecord = &r;
    });
    return best;
}

std::vector<CapsuleContact> BulletWorld::capsuleContacts(const Capsule& capsule, float reach, int layerMask,
                                                         const SceneObject* ignore) {
    std::vector<std::pair<std::uint32_t, CapsuleContact>> found;
    if (!(reach >= 0) || !(capsule.radius >= 0)) return {};
    Bounds near = capsuleBounds(capsule, reach);
    forEachSolidNear(near.min, near.max, layerMask, ignore, [&](const ColliderRecord& r) {
        auto s = separation(*r.geometry, r.placement, capsule);
        // A gap equal to `reach` still counts. The serial is stored only to put the result into
        // registration order.
        if (s && s->gap <= reach) found.push_back({r.serial, {r.collider, *s}});
    });
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<CapsuleContact> result;
    result.reserve(found.size());
    for (auto& [serial, contact] : found) result.push_back(contact);
    return result;
}

// --- Settings -------------------------------------------------------------------------------

bool BulletWorld::pairAllowed(const ProxyInfo& a, const ProxyInfo& b) const {
    if (!layersCollide(a.layer, b.layer)) return false;
    // A body does not collide with its own trigger. Two colliders without a body both have a null
    // owner and must not be taken for the same one.
    if (a.owner && a.owner == b.owner) return false;
    // A trigger pair needs something that moves, a solid pair a dynamic body. Two kinematic
    // bodies, or two static objects, would have nothing to push and cost no contact work.
    if (a.trigger || b.trigger) return a.moving || b.moving;
    return a.dynamic || b.dynamic;
}

void BulletWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        diagnostic("setLayersCollide(" + std::to_string(a) + ", " + std::to_string(b) +
                           "): layers are 0 to 31; the layer-collision table is unchanged");
        return;
    }
    // No change, no work: filtering again would wake bodies for nothing.
    if (layersCollide(a, b) == collide) return;
    if (collide) {
        // Both masks are kept in step, so the order of the two layers does not matter. Separating
        // layers 1 and 3 clears bit 3 in mask 1 and bit 1 in mask 3.
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    } else {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    }
    // Pairs already in the broadphase are filtered again at the next sync, not at once.
    layersChanged_ |= (1u << a) | (1u << b);
    changed_ = true;
}

bool BulletWorld::layersCollide(int a, int b) const {
    // A shift by a negative or too large number is undefined, so layers outside 0 to 31 collide
    // with nothing.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMasks_[a] >> b) & 1u;
}

void BulletWorld::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    sim_->world.setGravity(toBullet(gravity));
    for (auto& b : bodies_)
        if (b->inWorld() && b->gravity && !b->kinematic) {
            // Bodies are flagged to ignore the world's gravity, so each needs the new value
            // itself; sleeping ones are woken, or they would stay where they rest.
            b->body->setGravity(toBullet(gravity));
            b->body->activate(true);
        }
}

std::size_t BulletWorld::activeColliderCount() const {
    return static_cast<std::size_t>(std::count_if(colliders_.begin(), colliders_.end(), [](const auto& c) { return c->alive && c->inWorld(); }));
}

void BulletWorld::diagnostic(const std::string& line) const { events_.publish(EventKind::Diagnostic, line); }

// Names scene, object and collider type so that the fault can be found in the level. The record
// must still have its collider, so this is not for removed ones.
void BulletWorld::report(const ColliderRecord& record, const std::string& problem) {
    const Collider& c = *record.collider;
    diagnostic(c.scene().file() + ": '" + c.object().path() + "' " + c.typeName() + ": " + problem +
                       "; it takes no part in physics until that is mended");
}
