#include "engine/physics/bullet/BodySync.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsAccess.h"
#include "engine/physics/bullet/BulletLayout.h"
#include "engine/physics/bullet/ObjectPose.h"
#include "engine/physics/bullet/StaticSettle.h"

using objectPose::chainStamp;
using objectPose::depthOf;
using objectPose::nearlySame;
using objectPose::worldPose;
using objectPose::WorldPose;

namespace {

// Bodies made in one sync past which the broadphase takes them in bulk.
constexpr std::size_t kBulkBodies = 256;

Vec3 shapeCentroid(const ShapeGeometry& g) {
    if (g.kind != ShapeKind::ConvexMesh || g.hull->vertices.empty()) return {};
    Vec3 sum;
    for (Vec3 v : g.hull->vertices) sum += v;
    return sum / static_cast<float>(g.hull->vertices.size());
}

}  // namespace

void BodySync::add(Collider& collider) {
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->own = &collider.object();
    record->changes = &changed_;
    record->changed();
    PhysicsAccess::setLink(collider, &state_.adopt(std::move(record)));
}

void BodySync::remove(Collider& collider) {
    auto* record = static_cast<ColliderRecord*>(PhysicsAccess::link(collider));
    if (!record) return;
    detach(*record);
    record->alive = false;
    record->active = false;
    record->collider = nullptr;
    PhysicsAccess::setLink(collider, nullptr);
    state_.retired();
}

void BodySync::add(RigidBody& body) {
    auto record = std::make_unique<BodyRecord>();
    record->component = &body;
    record->keptVelocity = PhysicsAccess::startVelocity(body);
    record->keptAngular = PhysicsAccess::startAngularVelocity(body);
    PhysicsAccess::setLink(body, &state_.adopt(std::move(record)));
}

void BodySync::remove(RigidBody& body) {
    auto* record = static_cast<BodyRecord*>(PhysicsAccess::link(body));
    if (!record) return;
    if (record->inWorld()) state_.retire(*record);
    for (ColliderRecord* solid : record->solids) {
        solid->childIndex = -1;
        solid->body = nullptr;
        solid->ownerKnown = false;
    }
    record->solids.clear();
    // Its triggers, on objects of their own, are placed again at the next sync. Only moving
    // colliders can belong to a body, so a level's unload does not look at every collider per body.
    std::vector<ColliderRecord*> triggers;
    for (ColliderRecord* c : state_.movingColliders())
        if (c->body == record) triggers.push_back(c);
    for (ColliderRecord* c : triggers) detach(*c);
    record->alive = false;
    record->active = false;
    record->component = nullptr;
    PhysicsAccess::setLink(body, nullptr);
    state_.retired();
    ownersChanged_ = true;
    writeOrderChanged_ = true;
}

void BodySync::compact() {
    if (!state_.canCompact()) return;
    std::erase_if(movedBodies_, [](BodyRecord* b) { return !b->alive; });
    std::erase_if(changed_, [](ColliderRecord* c) { return !c->alive; });
    std::erase_if(writeOrder_, [](BodyRecord* b) { return !b->alive; });
    state_.compact();
}

void BodySync::sync() {
    state_.synced(state_.time.frame());
    // Every body is looked at each step (its object and settings only when they noted a change).
    // Its record, then the component it points to, are fetched ahead, so neither waits for memory.
    const auto& bodies = state_.bodies();
    const std::size_t n = bodies.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 16 < n) prefetch(bodies[i + 16].get());
        if (i + 8 < n) prefetch(bodies[i + 8]->component);
        syncBody(*bodies[i]);
    }
    // Colliders say when they or their objects change, so only those are looked at; when bodies
    // came, went or switched, any collider may belong to another body now.
    syncing_.swap(changed_);
    for (ColliderRecord* c : syncing_) c->noted = false;
    if (ownersChanged_)
        syncColliders(state_.colliders());
    else
        syncColliders(syncing_);
    syncing_.clear();
    ownersChanged_ = false;
    // First, so that bodies built below are made under the new table (a pane that breaks switches
    // its splinters' layer off itself as they are made).
    if (state_.layersPending()) refilter();
    std::size_t rebuilt = 0;
    for (const auto& body : state_.bodies()) {
        if (!body->active) continue;
        if (body->dirty) {
            if (++rebuilt == kBulkBodies) state_.broadphase().beginBulk();
            rebuild(*body);
        } else if (body->poseDirty) {
            placeBody(*body);
        }
    }
    std::uint64_t settled = rebuilt >= kBulkBodies ? state_.broadphase().endBulk() : 0;
    if (state_.layersPending()) refilter();
    state_.wakePending();
    // A scene load adds its colliders one by one, which leaves the broadphase trees lopsided;
    // queries walk them far more often than steps reshape them. Trees the bulk built are sound.
    if (insertions_ > 256 && insertions_ * 4 > state_.colliders().size())
        for (int layer = 0; layer < LayeredBroadphase::kTrees; ++layer)
            if (btDbvtBroadphase* trees = state_.broadphase().tree(layer); trees && !((settled >> layer) & 1u)) settleStatics(*trees);
    insertions_ = 0;
    if (writeOrderChanged_) {
        writeOrder_.clear();
        for (const auto& body : state_.bodies())
            if (body->active) writeOrder_.push_back(body.get());
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
        writeOrderChanged_ = false;
    }
}

// Moving walls note thousands of colliders a step, scattered in memory: each one's record, then
// its component, object and Bullet object, then the broadphase proxy and its leaf are fetched
// ahead, each stage reading what the stage before brought in.
template <class List>
void BodySync::syncColliders(const List& list) {
    auto at = [&](std::size_t i) -> const ColliderRecord& { return *list[i]; };
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 16 < n) prefetch(&at(i + 16));
        if (i + 12 < n) {
            const ColliderRecord& ahead = at(i + 12);
            prefetch(ahead.collider);
            prefetch(ahead.own);
            if (ahead.object) bulletLayout::prefetchActivation(*ahead.object);
        }
        if (i + 8 < n)
            if (const btCollisionObject* ahead = at(i + 8).object.get()) {
                bulletLayout::prefetchPose(*ahead);
                if (const btBroadphaseProxy* proxy = ahead->getBroadphaseHandle()) bulletLayout::prefetchProxy(*proxy);
            }
        if (i + 4 < n)
            if (const btCollisionObject* ahead = at(i + 4).object.get())
                if (const btBroadphaseProxy* proxy = ahead->getBroadphaseHandle()) bulletLayout::prefetchLeaf(*proxy);
        ColliderRecord& record = *list[i];
        if (record.alive) syncCollider(record);
    }
}

void BodySync::syncBody(BodyRecord& b) {
    RigidBody& rb = *b.component;
    // The object and the settings are read only when they said they changed.
    const bool objectChanged = std::exchange(b.objectNoted, false);
    if (!objectChanged && !b.active) return;  // still inactive
    SceneObject& object = rb.object();
    if (objectChanged && !object.activeInHierarchy()) {
        if (b.active) {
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
    if (std::exchange(b.settingsNoted, false)) syncSettings(b);
    if (!objectChanged) return;
    if (object.layer() != b.layer) {
        state_.layerMoved(b.layer, object.layer());
        b.layer = b.proxy.layer = object.layer();
    }
    std::uint64_t stamp = chainStamp(object);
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

// Only after the component said its settings changed (they start noted).
void BodySync::syncSettings(BodyRecord& b) {
    const RigidBody& rb = *b.component;
    const SceneObject& object = rb.object();
    if (rb.mass() != b.mass) {
        b.mass = rb.mass();
        b.dirty = true;
        if (!(rb.mass() >= kMinimumMass))
            state_.diagnostic(object.scene().file() + ": '" + object.path() + "' " + rb.typeName() + ": mass must be at least " +
                               "1e-07 (got " + std::to_string(rb.mass()) + "); simulating 1e-07 kg");
    }
    if (rb.isKinematic() != b.kinematic || PhysicsAccess::configuredCenterOfMass(rb) != b.explicitCenter) b.dirty = true;
    if (rb.useGravity() != b.gravity || rb.freezeRotation() != b.freezeRotation) {
        b.gravity = rb.useGravity();
        b.freezeRotation = rb.freezeRotation();
        if (b.inWorld() && !b.dirty) {
            b.body->setGravity(b.gravity && !b.kinematic ? toBullet(state_.gravity()) : btVector3(0, 0, 0));
            b.body->setAngularFactor(b.freezeRotation ? 0 : 1);
            if (b.freezeRotation) b.body->setAngularVelocity({0, 0, 0});
            if (!b.kinematic) b.body->activate(true);
        }
    }
    if (rb.linearDamping() != b.linearDamping || rb.angularDamping() != b.angularDamping) {
        b.linearDamping = rb.linearDamping();
        b.angularDamping = rb.angularDamping();
        if (b.inWorld()) b.body->setDamping(b.linearDamping, b.angularDamping);
    }
}

void BodySync::syncCollider(ColliderRecord& record) {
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
    if (record.active && !ownersChanged_ && stamp == record.stamp && shape == record.applied &&
        collider.isTrigger() == record.trigger && collider.characterBody() == record.character && object.layer() == record.layer &&
        collider.friction() == record.friction && collider.restitution() == record.restitution)
        return;
    record.active = true;
    refreshCollider(record, shape, stamp);
}

BodyRecord* BodySync::ownerOf(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (RigidBody* rb = o->find<RigidBody>())
            if (auto* record = static_cast<BodyRecord*>(PhysicsAccess::link(*rb)); record && record->active) return record;
    return nullptr;
}

void BodySync::refreshCollider(ColliderRecord& record, const ColliderShape& shape, std::uint64_t stamp) {
    Collider& collider = *record.collider;
    SceneObject& object = collider.object();
    WorldPose pose = worldPose(object);
    record.stamp = stamp;
    // A collider's body changes only when bodies come, go or switch (every collider is looked
    // at then) or its object's parents change: a wall on its own, moved, need not look again.
    const bool ownerKnown = record.ownerKnown && !ownersChanged_ && !object.parent();
    BodyRecord* const knownOwner = record.body;

    bool geometryChanged = !(shape == record.applied) || !(pose.scale == record.appliedScale) ||
                           (!record.geometry && record.problem.empty());
    if (geometryChanged) {
        detach(record);
        record.applied = shape;
        record.appliedScale = pose.scale;
        GeometryResult result = makeGeometry(shape, pose.scale);
        if (!result.geometry) {
            record.geometry.reset();
            record.shape.reset();
            if (result.problem != record.problem) state_.report(record, result.problem);
            record.problem = result.problem;
            return;
        }
        record.problem.clear();
        record.geometry = std::move(result.geometry);
        record.shape = state_.shapes().shapeFor(*record.geometry);
    }
    if (!record.geometry) return;

    Placement placement{pose.placement.toWorld(scaledCenter(shape, pose.scale)), pose.placement.rotation};
    BodyRecord* owner = ownerKnown ? knownOwner : ownerOf(object);
    bool trigger = collider.isTrigger();
    bool character = collider.characterBody();
    int layer = object.layer();
    bool roleChanged = trigger != record.trigger || character != record.character || owner != record.body || layer != record.layer;
    record.trigger = trigger;
    record.character = character;
    record.layer = layer;
    if (collider.friction() != record.friction || collider.restitution() != record.restitution) {
        record.friction = collider.friction();
        record.restitution = collider.restitution();
        if (record.object) {
            record.object->setFriction(record.friction);
            record.object->setRestitution(record.restitution);
        }
        if (owner && !trigger) owner->dirty = true;  // the body takes its first collider's material
    }

    if (owner && !trigger) {
        SceneObject& bodyObject = owner->component->object();
        Placement bodyPlacement = &bodyObject == &object ? pose.placement : worldPose(bodyObject).placement;
        Placement relative = bodyPlacement.inverse() * placement;
        if (!record.solidChild() || roleChanged || geometryChanged || !nearlySame(relative, record.relative)) {
            detach(record);
            record.body = owner;
            record.relative = relative;
            // A body not built yet has no compound: building it takes its solids as they are.
            if (owner->compound) owner->compound->addChildShape(toBullet(relative), record.shape.get());
            owner->solids.push_back(&record);
            record.childIndex = static_cast<int>(owner->solids.size()) - 1;
            owner->dirty = true;
        }
        record.placement = placement;
        record.ownerKnown = !object.parent();
        return;
    }
    if (!record.object || roleChanged || geometryChanged) {
        detach(record);
        record.body = owner;
        record.placement = placement;
        placeStandalone(record);
    } else if (!nearlySame(placement, record.placement)) {
        record.placement = placement;
        placeStandalone(record);
    }
    record.ownerKnown = !object.parent();
}

void BodySync::detach(ColliderRecord& record) {
    if (record.solidChild()) {
        BodyRecord& body = *record.body;
        // The body simulates this collider's own shape: it leaves the world until it is rebuilt.
        if (body.direct) {
            takeOut(body);
            body.direct = false;
        }
        state_.dropChild(body, record.childIndex);
        record.childIndex = -1;
    }
    if (record.object) {
        state_.leave(record);
        record.object.reset();
        if (record.body) --record.body->riders;
    }
    record.body = nullptr;
    record.ownerKnown = false;
}

void BodySync::placeStandalone(ColliderRecord& record) {
    bool moving = record.body != nullptr || record.character;
    if (record.object) {
        if (!moving) {
            state_.moveStatic(*record.object, toBullet(record.placement));
            return;
        }
        record.object->setWorldTransform(toBullet(record.placement));
        state_.movedMoving(record);
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(record.shape.get());
    object->setWorldTransform(toBullet(record.placement));
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Static objects rest, so only moving bodies pay for their contacts with them.
    object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    object->setFriction(record.friction);
    object->setRestitution(record.restitution);
    record.proxy = ProxyInfo{nullptr, &record, record.body, record.layer, record.trigger, moving, false};
    object->setUserPointer(&record.proxy);
    record.object = std::move(object);
    state_.enter(record);
    ++insertions_;
    if (record.body) ++record.body->riders;
    state_.wakeAround(*record.object);
}

void BodySync::takeOut(BodyRecord& b) {
    if (!b.inWorld()) return;
    // A kinematic body's speed in Bullet comes from its moves; made dynamic, it starts with what
    // code last set (a prop let go by the hand that moved it does not fly on at walking speed).
    if (!b.kinematic) {
        b.keptVelocity = fromBullet(b.body->getLinearVelocity());
        b.keptAngular = fromBullet(b.body->getAngularVelocity());
    }
    state_.leave(b);
}

void BodySync::rebuild(BodyRecord& b) {
    takeOut(b);
    RigidBody& rb = *b.component;
    SceneObject& object = rb.object();
    WorldPose pose = worldPose(object);
    b.appliedScale = pose.scale;
    if (rb.isKinematic() && !b.kinematic) b.keptVelocity = b.keptAngular = Vec3{};  // its moves give it speed from now on
    b.kinematic = rb.isKinematic();
    b.explicitCenter = PhysicsAccess::configuredCenterOfMass(rb);
    b.gravity = rb.useGravity();
    b.freezeRotation = rb.freezeRotation();
    b.layer = object.layer();
    float mass = rb.mass() >= kMinimumMass ? rb.mass() : kMinimumMass;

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
        center = total > 0 ? weighted / total : plain / static_cast<float>(b.solids.size());
    }
    b.centerOffset = center;

    const bool single = b.solids.size() == 1 && nearlySame(Placement{{}, b.solids.front()->relative.rotation}, Placement{});
    // One unturned collider at the centre of mass needs no compound around it, and Bullet's
    // pair algorithms for plain shapes are much cheaper.
    b.direct = single && nearlySame(Placement{b.solids.front()->relative.position - center, {}}, Placement{});
    // One unturned hull off the centre of mass (a pane's splinter) is the same hull with its
    // points moved there: no compound, whose pair algorithm costs a splinter twice as much.
    std::unique_ptr<btCollisionShape> shifted;
    if (single && !b.direct && !b.kinematic && b.solids.front()->geometry->kind == ShapeKind::ConvexMesh) {
        const ColliderRecord& s = *b.solids.front();
        const Vec3 offset = s.relative.position - center;
        std::vector<Vec3> points;
        points.reserve(s.geometry->hull->vertices.size());
        for (Vec3 v : s.geometry->hull->vertices) points.push_back(v + offset);
        auto hull = std::make_unique<btConvexHullShape>(&points.front().x, static_cast<int>(points.size()), static_cast<int>(sizeof(Vec3)));
        hull->setMargin(s.geometry->margin);
        shifted = std::move(hull);
    }
    // A compound only where Bullet simulates one.
    std::unique_ptr<btCompoundShape> compound;
    if (!b.direct && !shifted) compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderRecord& s = *b.solids[i];
        s.childIndex = static_cast<int>(i);
        if (compound) compound->addChildShape(toBullet(Placement{s.relative.position - center, s.relative.rotation}), s.shape.get());
    }

    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        if (single) {
            // One unturned shape: its own inertia, moved to the centre of mass.
            ColliderRecord& s = *b.solids.front();
            s.shape->calculateLocalInertia(mass, inertia);
            Vec3 d = s.relative.position - center;
            inertia += btVector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y) * mass;
        } else if (!b.solids.empty()) {
            compound->calculateLocalInertia(mass, inertia);
        } else {
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        }
    }
    btCollisionShape* shape = b.direct ? b.solids.front()->shape.get() : shifted ? shifted.get() : compound.get();
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0 : mass, nullptr, shape, inertia);
    if (!b.solids.empty()) {
        b.friction = b.solids.front()->friction;
        b.restitution = b.solids.front()->restitution;
    }
    b.linearDamping = rb.linearDamping();
    b.angularDamping = rb.angularDamping();
    info.m_friction = b.friction;
    info.m_restitution = b.restitution;
    // Slivers and balls rolling on an edge come to rest (rollingFriction).
    float rolling = 0;
    for (const ColliderRecord* s : b.solids) rolling = std::max(rolling, rollingFriction(*s->geometry));
    info.m_rollingFriction = rolling;
    info.m_linearDamping = b.linearDamping;
    info.m_angularDamping = b.angularDamping;
    auto body = std::make_unique<btRigidBody>(info);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b.kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(DISABLE_DEACTIVATION);
    }
    b.proxy = ProxyInfo{&b, nullptr, &b, b.layer, false, true, !b.kinematic};
    body->setUserPointer(&b.proxy);
    btTransform at = toBullet(Placement{pose.placement.toWorld(center), pose.placement.rotation});
    body->setWorldTransform(at);
    body->setInterpolationWorldTransform(at);
    if (!b.kinematic) {
        body->setLinearVelocity(toBullet(b.keptVelocity));
        body->setAngularVelocity(b.freezeRotation ? btVector3(0, 0, 0) : toBullet(b.keptAngular));
    }
    body->setAngularFactor(b.freezeRotation ? 0 : 1);
    body->setGravity(b.gravity && !b.kinematic ? toBullet(state_.gravity()) : btVector3(0, 0, 0));
    std::unique_ptr<btRigidBody> oldBody = std::exchange(b.body, std::move(body));
    std::unique_ptr<btCompoundShape> oldCompound = std::exchange(b.compound, std::move(compound));
    std::unique_ptr<btCollisionShape> oldShifted = std::exchange(b.shifted, std::move(shifted));
    state_.enter(b);
    ++insertions_;
    oldBody.reset();  // out of the world; it goes before its shapes
    oldCompound.reset();
    oldShifted.reset();
    b.dirty = b.poseDirty = false;
    b.moved = false;
    for (ColliderRecord* s : b.solids) s->placement = pose.placement * s->relative;
    btVector3 sphereCentre;
    btScalar sphereRadius = 0;
    shape->getBoundingSphere(sphereCentre, sphereRadius);
    b.radius = sphereCentre.length() + sphereRadius;
    state_.wakeAround(*b.body);
}

void BodySync::placeBody(BodyRecord& b) {
    b.poseDirty = false;
    b.moved = false;  // its colliders were placed from the object by this sync
    if (!b.inWorld()) return;
    WorldPose pose = worldPose(b.component->object());
    btTransform at = toBullet(Placement{pose.placement.toWorld(b.centerOffset), pose.placement.rotation});
    b.body->setWorldTransform(at);
    if (!b.kinematic) {  // a kinematic body takes its velocity from the move
        b.body->setInterpolationWorldTransform(at);
        b.body->activate(true);
    }
    state_.world().updateSingleAabb(b.body.get());
}

void BodySync::refilter() {
    state_.wakePending();  // static objects moved in this sync are paired before their proxies are made again
    const std::uint32_t affected = state_.takeChangedLayers();
    auto hit = [&](int layer) { return (affected >> layer) & 1u; };
    for (const auto& b : state_.bodies())
        if (b->inWorld() && hit(b->layer)) {
            state_.world().refreshBroadphaseProxy(b->body.get());
            b->body->activate(true);
        }
    for (const auto& c : state_.colliders())
        if (c->object && hit(c->layer)) {
            state_.world().refreshBroadphaseProxy(c->object.get());
            state_.wakeAround(*c->object);
        }
}

void BodySync::applyPending(BodyRecord& b) {
    RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    if (!PhysicsAccess::hasPendingForces(rb)) {
        if (!b.kinematic && body.isActive()) {
            b.preStepVelocity = fromBullet(body.getLinearVelocity());
            b.preStepAngular = fromBullet(body.getAngularVelocity());
        }
        return;
    }
    PendingForces p = PhysicsAccess::takePendingForces(rb);
    if (b.kinematic) return;
    float mass = rb.mass() >= kMinimumMass ? rb.mass() : kMinimumMass;
    btVector3 factor = body.getAngularFactor();
    body.applyCentralForce(toBullet(p.force + p.acceleration * mass));
    body.applyCentralImpulse(toBullet(p.impulse));
    body.setLinearVelocity(body.getLinearVelocity() + toBullet(p.velocityChange) * body.getLinearFactor());
    body.applyTorque(toBullet(p.torque));
    btVector3 invDiag = body.getInvInertiaDiagLocal();
    btVector3 diag(invDiag.x() > 0 ? 1 / invDiag.x() : 0, invDiag.y() > 0 ? 1 / invDiag.y() : 0, invDiag.z() > 0 ? 1 / invDiag.z() : 0);
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    btVector3 alpha = basis.transpose() * toBullet(p.angularAcceleration);
    body.applyTorque(basis * (alpha * diag));
    body.applyTorqueImpulse(toBullet(p.angularImpulse));
    body.setAngularVelocity(body.getAngularVelocity() + toBullet(p.angularVelocityChange) * factor);
    body.activate(true);
    b.preStepVelocity = fromBullet(body.getLinearVelocity());
    b.preStepAngular = fromBullet(body.getAngularVelocity());
}

void BodySync::writeBack(float dt) {
    // Bodies the last step moved but this one did not (they fell asleep) take the pose they were
    // written at; the others are written again below.
    for (BodyRecord* b : movedBodies_)
        if (b->moved && !(b->inWorld() && !b->kinematic && b->body->isActive())) b->catchUp();
    movedBodies_.clear();
    float staleReach = 0;
    // Parents first: writing a parent moves its children, which are then written over. A body's
    // parents are written before it, so its stamp can be taken at once.
    const auto& order = writeOrder_;
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 16 < n) prefetch(order[i + 16]);
        if (i + 8 < n) {
            if (const btRigidBody* ahead = order[i + 8]->body.get()) bulletLayout::prefetchActivation(*ahead);
            prefetch(order[i + 8]->component);
        }
        if (i + 4 < n) {
            if (const btRigidBody* ahead = order[i + 4]->body.get()) bulletLayout::prefetchPose(*ahead);
            prefetch(&order[i + 4]->component->object());
        }
        BodyRecord* b = order[i];
        if (!b->inWorld() || b->kinematic || !b->body->isActive()) continue;
        Placement at = fromBullet(b->body->getWorldTransform());
        SceneObject& object = b->component->object();
        Vec3 position = b->centerOffset == Vec3{} ? at.position : at.position - at.rotation * b->centerOffset;
        // Physics' own moves must not look like moves by code at the next sync: the body's
        // colliders take their new stamps below. Whatever else the write moves (the body's
        // triggers, what hangs below) must hear of it; bodies below a written one that were not
        // written themselves keep their old stamp, so they follow.
        if (b->riders == 0 && object.children().empty())
            object.setSimulatedPose(position, at.rotation);  // nothing else moves with it
        else
            object.setPositionAndRotation(position, at.rotation);
        b->written = {position, at.rotation};
        b->moved = true;
        movedBodies_.push_back(b);
        // Its leaf holds its box from before the step: it moved by its velocity since, and turned
        // about its centre of mass by at most a half turn's chord.
        const float turned = std::min(b->body->getAngularVelocity().length() * dt, 2.0f);
        staleReach = std::max(staleReach, b->body->getLinearVelocity().length() * dt + turned * b->radius);
        b->stamp = chainStamp(object);
        for (ColliderRecord* s : b->solids) s->stamp = s->own == &object ? b->stamp : chainStamp(*s->own);
    }
    // Rounding, and a little to spare.
    state_.setStaleReach(staleReach > 0 ? staleReach * 1.01f + 1e-4f : 0.0f);
}

void BodySync::applyForces() {
    const auto& bodies = state_.bodies();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (i + 8 < bodies.size())
            if (const btRigidBody* ahead = bodies[i + 8]->body.get()) bulletLayout::prefetchActivation(*ahead);
        if (i + 4 < bodies.size())
            if (const btRigidBody* ahead = bodies[i + 4]->body.get()) bulletLayout::prefetchVelocities(*ahead);
        BodyRecord& body = *bodies[i];
        if (body.inWorld())
            applyPending(body);
        else if (PhysicsAccess::hasPendingForces(*body.component))
            PhysicsAccess::takePendingForces(*body.component);
    }
}

void BodySync::setGravity(Vec3 gravity) {
    state_.setGravity(gravity);
    for (const auto& b : state_.bodies())
        if (b->inWorld() && b->gravity && !b->kinematic) {
            b->body->setGravity(toBullet(gravity));
            b->body->activate(true);
        }
}

std::size_t BodySync::activeColliderCount() const {
    return static_cast<std::size_t>(
        std::count_if(state_.colliders().begin(), state_.colliders().end(), [](const auto& c) { return c->alive && c->inWorld(); }));
}

void BodySync::clear() {
    state_.clearRecords();
    changed_.clear();
    writeOrder_.clear();
    movedBodies_.clear();
    ownersChanged_ = writeOrderChanged_ = false;
}
