#include "engine/physics/bullet/BulkRemoval.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/physics/bullet/LayeredBroadphase.h"
#include "engine/physics/bullet/ObjectOrder.h"

namespace {

struct PairsOf final : btOverlapCallback {
    explicit PairsOf(const std::unordered_set<const btBroadphaseProxy*>& proxies) : leaving(proxies) {}
    const std::unordered_set<const btBroadphaseProxy*>& leaving;
    bool processOverlap(btBroadphasePair& pair) override { return leaving.count(pair.m_pProxy0) > 0 || leaving.count(pair.m_pProxy1) > 0; }
};

}  // namespace

void removeBodies(btDiscreteDynamicsWorld& world, LayeredBroadphase& broadphase, ObjectOrder& order,
                  const std::vector<btRigidBody*>& bodies) {
    if (bodies.empty()) return;
    btDispatcher* dispatcher = world.getDispatcher();
    std::unordered_set<const btBroadphaseProxy*> leaving;
    leaving.reserve(bodies.size());
    for (const btRigidBody* body : bodies)
        if (body->getBroadphaseHandle()) leaving.insert(body->getBroadphaseHandle());
    // All their pairs (and the contacts of those) in one walk; the trees then let their leaves go
    // without looking for pairs again.
    PairsOf pairs(leaving);
    broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&pairs, dispatcher);

    // Where each moving body stands in Bullet's list, kept up as Bullet's swap-removals move them.
    btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
    std::unordered_map<const btRigidBody*, int> place;
    place.reserve(static_cast<std::size_t>(moving.size()));
    for (int i = moving.size(); i-- > 0;) place[moving[i]] = i;  // the first of repeats, as Bullet's search finds
    btAlignedObjectArray<btCollisionObject*>& objects = world.getCollisionObjectArray();
    for (btRigidBody* body : bodies) {
        if (auto it = place.find(body); it != place.end()) {
            const int at = it->second, last = moving.size() - 1;
            place.erase(it);
            moving.swap(at, last);
            moving.pop_back();
            if (at < last) place[moving[at]] = at;
        }
        if (btBroadphaseProxy* proxy = body->getBroadphaseHandle()) {
            broadphase.destroyProxyAlone(proxy, dispatcher);
            body->setBroadphaseHandle(nullptr);
        }
        order.leave(*body, objects);
    }
}
