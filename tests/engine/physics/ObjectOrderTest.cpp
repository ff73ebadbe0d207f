// Bullet's list of objects holds only the moving ones, kept in the order a list of every object
// would give them. Checked against a real Bullet world that holds them all, through adds and
// removals in a mixed order: the order of that list decides Bullet's islands and solver.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/bullet/BulletRecords.h"
#include "engine/physics/bullet/ObjectOrder.h"

namespace {

struct Twin {
    ProxyInfo info;
    btCollisionObject reference, ours;
    bool inside = false;
};

std::vector<int> moving(const btAlignedObjectArray<btCollisionObject*>& list, const std::vector<std::unique_ptr<Twin>>& twins,
                        bool reference) {
    std::vector<int> ids;
    for (int i = 0; i < list.size(); ++i)
        for (std::size_t k = 0; k < twins.size(); ++k)
            if (list[i] == (reference ? &twins[k]->reference : &twins[k]->ours) && twins[k]->info.moving) ids.push_back(static_cast<int>(k));
    return ids;
}

TEST(ObjectOrderTest, MovingObjectsKeepTheOrderOfAListHoldingEveryObject) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btAlignedObjectArray<btCollisionObject*> list;
    ObjectOrder order;

    std::mt19937 random(7);
    std::vector<std::unique_ptr<Twin>> twins;
    for (int k = 0; k < 60; ++k) {
        auto twin = std::make_unique<Twin>();
        twin->info.moving = k % 3 == 0;  // a third moving, as bodies among walls
        for (btCollisionObject* o : {&twin->reference, &twin->ours}) {
            o->setCollisionShape(&box);
            o->setUserPointer(&twin->info);
        }
        twins.push_back(std::move(twin));
    }
    auto enter = [&](Twin& t) {
        world.addCollisionObject(&t.reference);
        if (t.info.moving) {
            t.ours.setWorldArrayIndex(list.size());
            list.push_back(&t.ours);
        }
        order.entered(t.ours);
        t.inside = true;
    };
    auto leave = [&](Twin& t) {
        world.removeCollisionObject(&t.reference);
        order.leave(t.ours, list);
        EXPECT_EQ(t.ours.getWorldArrayIndex(), -1);
        t.inside = false;
    };
    for (auto& t : twins) enter(*t);
    for (int round = 0; round < 400; ++round) {
        Twin& t = *twins[random() % twins.size()];
        if (t.inside) leave(t); else enter(t);
        ASSERT_EQ(moving(list, twins, false), moving(world.getCollisionObjectArray(), twins, true)) << "after change " << round;
        ASSERT_TRUE(order.holds(list)) << "after change " << round;
    }
    for (auto& t : twins)
        if (t->inside) leave(*t);
    EXPECT_EQ(list.size(), 0);
}

}  // namespace
