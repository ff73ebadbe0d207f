// Settling static objects into Bullet's fixed tree after a bulk load: two identical collision
// worlds, one settled, must keep finding the same pairs while objects move, change tree and
// leave, and the settled broadphase must stay sound (trees, leaf counts, stage lists).

#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/bullet/StaticSettle.h"

namespace {

enum class Kind { Static, Moving };

// Members are destroyed in reverse order, so the objects go first and the configuration, which the
// dispatcher points to, goes last.
struct World {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // Bullet then refreshes only active objects in a step. Forced updates would also touch the
    // sleeping statics, and a box update takes a proxy back out of the fixed tree.
    World() { world.setForceUpdateAllAabbs(false); }
    // The world keeps raw pointers, so objects leave it before the vector frees them; slots
    // emptied by removeObject are skipped.
    ~World() {
        for (auto& o : objects)
            if (o) world.removeCollisionObject(o.get());
    }

    // The user index is the object's position in the vector, read before the push. It identifies
    // the object in pairs(), so slots must not be compacted after a removal.
    void add(Kind kind, btVector3 at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&box);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setUserIndex(static_cast<int>(objects.size()));
        bool moving = kind == Kind::Moving;
        o->setCollisionFlags(moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
        o->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // A pair needs each side's group in the other's mask. The static mask has the static bit
        // cleared, so two statics never pair, while static with moving and moving with moving do.
        world.addCollisionObject(o.get(), moving ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter,
                                 moving ? btBroadphaseProxy::AllFilter : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(o));
    }
    // A step does not refresh sleeping statics, so the new box is handed to the broadphase here.
    // For a settled static this also moves it back to the dynamic tree.
    void moveTo(int index, btVector3 at) {
        objects[index]->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.updateSingleAabb(objects[index].get());
    }
    void removeObject(int index) {
        world.removeCollisionObject(objects[index].get());
        objects[index].reset();
    }

    // Each call is a full step that also advances the broadphase stages, so both worlds must be
    // asked equally often. The result comes from the pair cache and means neighbouring bounding
    // boxes, not contacts; minmax makes (5, 2) and (2, 5) the same entry.
    std::set<std::pair<int, int>> pairs() {
        world.performDiscreteCollisionDetection();
        std::set<std::pair<int, int>> found;
        const auto& array = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i) {
            int a = static_cast<btCollisionObject*>(array[i].m_pProxy0->m_clientObject)->getUserIndex();
            int b = static_cast<btCollisionObject*>(array[i].m_pProxy1->m_clientObject)->getUserIndex();
            found.insert(std::minmax(a, b));
        }
        return found;
    }
};

// Every leaf under a parent whose volume holds it, the counts right, each proxy on its leaf and
// in the stage list of its tree.
void expectSound(const btDbvtBroadphase& broadphase) {
    // A failed ASSERT leaves only this function, so the calling test carries on. The loop includes
    // STAGECOUNT itself because that extra list belongs to the fixed tree.
    int listed = 0;
    for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage) {
        const btDbvtProxy* previous = nullptr;
        for (const btDbvtProxy* p = broadphase.m_stageRoots[stage]; p; previous = p, p = p->links[1]) {
            ASSERT_EQ(p->links[0], previous);
            ASSERT_EQ(p->stage, stage);
            ASSERT_EQ(static_cast<const btDbvtProxy*>(p->leaf->data), p);
            ++listed;
        }
    }
    int leaves = 0;
    for (int set = 0; set < 2; ++set) {
        const btDbvt& tree = broadphase.m_sets[set];
        int count = 0;
        if (tree.m_root) {
            ASSERT_EQ(tree.m_root->parent, nullptr);
            std::vector<const btDbvtNode*> stack{tree.m_root};
            while (!stack.empty()) {
                const btDbvtNode* node = stack.back();
                stack.pop_back();
                // A leaf keeps its proxy in the storage an inner node uses for its children, so
                // this check has to come before childs is read.
                if (node->isleaf()) {
                    ++count;
                    bool fixedStage = static_cast<const btDbvtProxy*>(node->data)->stage == btDbvtBroadphase::STAGECOUNT;
                    ASSERT_EQ(fixedStage, set == 1);
                    continue;
                }
                for (const btDbvtNode* child : node->childs) {
                    ASSERT_EQ(child->parent, node);
                    ASSERT_TRUE(node->volume.Contain(child->volume));
                    stack.push_back(child);
                }
            }
        }
        ASSERT_EQ(count, tree.m_leaves) << "set " << set;
        leaves += count;
    }
    // A single proxy listed but in neither tree, or a leaf whose proxy is in no list, makes these
    // totals differ.
    ASSERT_EQ(listed, leaves);
}

struct Layout {
    const char* name;
    int staticsBefore;  // added and moved into the fixed tree by Bullet's own steps
    int movingBefore;
    int staticsAfter;   // the bulk load that is settled
    int movingAfter;
};

class StaticSettleTest : public ::testing::TestWithParam<Layout> {};

// Boxes on a loose grid; the moving ones sweep through it, so pairs begin and end every step.
TEST_P(StaticSettleTest, TheSettledWorldFindsTheSamePairsAsBulletsOwn) {
    const Layout layout = GetParam();
    World plain, settled;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-20, 20);
    std::vector<int> moving, statics;
    auto add = [&](Kind kind, int count) {
        for (int i = 0; i < count; ++i) {
            // Drawn once and given to both worlds, so they match although the order of the three
            // draws is unspecified. Heights are squeezed to -4..4 against -20..20 sideways.
            btVector3 at(coordinate(random), coordinate(random) * 0.2f, coordinate(random));
            (kind == Kind::Moving ? moving : statics).push_back(static_cast<int>(plain.objects.size()));
            plain.add(kind, at);
            settled.add(kind, at);
        }
    };
    add(Kind::Static, layout.staticsBefore);
    add(Kind::Moving, layout.movingBefore);
    // Statics added at stage 0 stay there in the first step, which moves on to stage 1; the second
    // wraps to 0 and shifts them into the fixed tree. Moving ones are restaged by their updates.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(settled.pairs(), plain.pairs());
    add(Kind::Static, layout.staticsAfter);
    add(Kind::Moving, layout.movingAfter);
    settleStatics(settled.broadphase);
    expectSound(settled.broadphase);
    // No static may remain in the dynamic tree: with 300 + 300 statics and 4 + 4 moving ones it
    // must hold exactly 8 leaves.
    ASSERT_EQ(settled.broadphase.m_sets[0].m_leaves, static_cast<int>(moving.size()));

    std::size_t pairsSeen = 0;
    for (int step = 0; step < 40; ++step) {
        for (std::size_t m = 0; m < moving.size(); ++m) {
            float t = static_cast<float>(step) * 0.5f + static_cast<float>(m);
            btVector3 at(20 * std::sin(t * 0.3f), 0, 20 * std::cos(t * 0.2f));
            plain.moveTo(moving[m], at);
            settled.moveTo(moving[m], at);
        }
        // With the layout 300, 4, 300, 4 the moved static is object 0, from the first batch, and
        // the one removed later is object 603, the last of the bulk load.
        if (step == 10 && !statics.empty()) {  // a static moved by code, and one removed
            plain.moveTo(statics.front(), {1, 0, 1});
            settled.moveTo(statics.front(), {1, 0, 1});
        }
        // A lone static is both front and back, so it is moved at step 10 but never removed.
        if (step == 20 && statics.size() > 1) {
            plain.removeObject(statics.back());
            settled.removeObject(statics.back());
        }
        auto found = settled.pairs();
        ASSERT_EQ(found, plain.pairs()) << "step " << step;
        pairsSeen += found.size();
    }
    // Guards against a run in which two empty sets merely agree 40 times.
    if (!moving.empty() && !statics.empty()) {
        EXPECT_GT(pairsSeen, 0u);
    }
    expectSound(settled.broadphase);
}

INSTANTIATE_TEST_SUITE_P(Layouts, StaticSettleTest,
                         ::testing::Values(Layout{"OnlyStaticsIntoAnEmptyTree", 0, 0, 600, 0},
                                           Layout{"StaticsBesideMovingOnes", 0, 0, 600, 8},
                                           Layout{"StaticsJoiningSettledOnes", 300, 0, 300, 0},
                                           Layout{"StaticsJoiningSettledOnesWithMoving", 300, 4, 300, 4},
                                           Layout{"NothingStatic", 0, 0, 0, 12},
                                           Layout{"OneStaticAmongMoving", 0, 0, 1, 5},
                                           Layout{"OneStaticJoiningSettledOnes", 40, 0, 1, 0}),
                         [](const auto& layout) { return std::string(layout.param.name); });

}  // namespace
