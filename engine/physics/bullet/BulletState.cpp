#include "engine/physics/bullet/BulletState.h"

#include <algorithm>

#include "engine/core/Events.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

struct BulletState::Simulation {
    struct Filter : btOverlapFilterCallback {
        const BulletState* state = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            const ProxyInfo* ia = infoOf(static_cast<const btCollisionObject*>(a->m_clientObject));
            const ProxyInfo* ib = infoOf(static_cast<const btCollisionObject*>(b->m_clientObject));
            return ia && ib && state->pairAllowed(*ia, *ib);
        }
    };

    explicit Simulation(const BulletState& owner) {
        filter.state = &owner;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(toBullet(owner.gravity));
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    Filter filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

BulletState::BulletState(const Time& clock, EventBus& bus) : time(clock), events(bus) {
    layerMasks.fill(~0u);
    resetSimulation();
}

// Bullet's world first: it refers to the records' objects.
BulletState::~BulletState() { sim.reset(); }

void BulletState::resetSimulation() {
    wakeBoxes_.clear();
    sim.reset();
    sim = std::make_unique<Simulation>(*this);
}

btDiscreteDynamicsWorld& BulletState::world() { return sim->world; }
btCollisionDispatcher& BulletState::dispatcher() { return sim->dispatcher; }
btDbvtBroadphase& BulletState::broadphase() { return sim->broadphase; }

void BulletState::wakeAround(const btCollisionObject& object) {
    if (dynamicBodies == 0) return;
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    btVector3 slack(0.05f, 0.05f, 0.05f);
    wakeBoxes_.push_back({min - slack, max + slack, &object});
    // Moves while nothing steps (a paused game) must not pile up.
    if (wakeBoxes_.size() >= 4096) wakePending();
}

// Moving walls note a box every step; a tree query each would cost far more than one sweep
// along x over the noted boxes and the bodies' boxes together.
void BulletState::wakePending() {
    if (wakeBoxes_.empty()) return;
    if (dynamicBodies == 0) {
        wakeBoxes_.clear();
        return;
    }
    wakeBodies_.clear();
    for (const auto& b : bodies)
        if (b->inWorld() && !b->kinematic) {
            const btBroadphaseProxy* proxy = b->body->getBroadphaseHandle();
            wakeBodies_.push_back({proxy->m_aabbMin, proxy->m_aabbMax, b->body.get()});
        }
    auto byMinX = [](const NotedBox& a, const NotedBox& b) { return a.min.x() < b.min.x(); };
    std::sort(wakeBoxes_.begin(), wakeBoxes_.end(), byMinX);
    std::sort(wakeBodies_.begin(), wakeBodies_.end(), byMinX);
    auto meetYZ = [](const NotedBox& a, const NotedBox& b) {
        return a.min.y() <= b.max.y() && b.min.y() <= a.max.y() && a.min.z() <= b.max.z() && b.min.z() <= a.max.z();
    };
    auto wake = [](const NotedBox& body, const NotedBox& box) {
        if (body.source != box.source) const_cast<btCollisionObject*>(body.source)->activate(true);
    };
    // One pass in order of min x; each list keeps the entries still open at the current x.
    std::vector<const NotedBox*> openBoxes, openBodies;
    std::size_t i = 0, j = 0;
    while (i < wakeBoxes_.size() && j < wakeBodies_.size()) {
        bool boxNext = wakeBoxes_[i].min.x() <= wakeBodies_[j].min.x();
        const NotedBox& item = boxNext ? wakeBoxes_[i++] : wakeBodies_[j++];
        auto& others = boxNext ? openBodies : openBoxes;
        std::erase_if(others, [&](const NotedBox* o) { return o->max.x() < item.min.x(); });
        for (const NotedBox* o : others)
            if (meetYZ(item, *o)) boxNext ? wake(*o, item) : wake(item, *o);
        (boxNext ? openBoxes : openBodies).push_back(&item);
    }
    // The rest of one list meets only what is still open in the other.
    for (; i < wakeBoxes_.size(); ++i)
        for (const NotedBox* o : openBodies)
            if (o->max.x() >= wakeBoxes_[i].min.x() && meetYZ(wakeBoxes_[i], *o)) wake(*o, wakeBoxes_[i]);
    for (; j < wakeBodies_.size(); ++j)
        for (const NotedBox* o : openBoxes)
            if (o->max.x() >= wakeBodies_[j].min.x() && meetYZ(wakeBodies_[j], *o)) wake(wakeBodies_[j], *o);
    wakeBoxes_.clear();
}

bool BulletState::pairAllowed(const ProxyInfo& a, const ProxyInfo& b) const {
    if (!layersCollide(a.layer, b.layer)) return false;
    if (a.owner && a.owner == b.owner) return false;
    if (a.trigger || b.trigger) return a.moving || b.moving;
    return a.dynamic || b.dynamic;
}

bool BulletState::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMasks[a] >> b) & 1u;
}

void BulletState::diagnostic(const std::string& line) const { events.publish(EventKind::Diagnostic, line); }

void BulletState::report(const ColliderRecord& record, const std::string& problem) const {
    const Collider& c = *record.collider;
    diagnostic(c.scene().file() + ": '" + c.object().path() + "' " + c.typeName() + ": " + problem +
               "; it takes no part in physics until that is mended");
}
