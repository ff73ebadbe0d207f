#include "engine/physics/bullet/BulletState.h"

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
    forEachNear(fromBullet(min - slack), fromBullet(max + slack), [&](const ProxyInfo& info, const btCollisionObject* other) {
        if (info.body && info.dynamic && other != &object) const_cast<btCollisionObject*>(other)->activate(true);
        return true;
    });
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
