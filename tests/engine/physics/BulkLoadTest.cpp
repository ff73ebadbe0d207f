// Many static colliders at once, as a level load brings them: physics takes them in bulk (no
// search for pairs while nothing in the world moves; the trees built once afterwards) and must
// behave as if they had come one by one.

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using testing::ElementsAre;

namespace {

class BulkLoadTest : public PhysicsFixture {
protected:
    /// A grid of `count` unit boxes 3 apart in x and z, their tops at y = 0.
    void grid(int count) {
        for (int i = 0; i < count; ++i) wall("Box" + std::to_string(i), {static_cast<float>(i % 20) * 3, -0.5f, static_cast<float>(i / 20) * 3});
    }
};

TEST_F(BulkLoadTest, ABodyDroppedAmongManyStaticBoxesLandsAndQueriesFindThemAll) {
    grid(400);
    SceneObject& crate = this->crate("Crate", {30, 4, 30});
    logHooks(crate);
    SceneObject& zone = volume("Zone", {30, 2.5f, 30}, {1, 1, 1});
    logHooks(zone);
    step(2);

    EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);
    EXPECT_THAT(hooks, ElementsAre("Crate enter Zone", "Zone enter Crate", "Crate exit Zone", "Zone exit Crate", "Crate hit Box210"));
    for (int i = 0; i < 400; i += 37) {
        Vec3 top{static_cast<float>(i % 20) * 3, 5, static_cast<float>(i / 20) * 3};
        auto hit = castDown(top);
        ASSERT_TRUE(hit) << i;
        EXPECT_EQ(hit->object->name(), i == 210 ? "Crate" : "Box" + std::to_string(i));
    }
    EXPECT_EQ(physics().overlapSphere({30, 0, 30}, 3).size(), 6u);  // the crate, its box and the four beside it
}

// Static boxes placed later, around something of a body's or a character's that rests, must
// still meet it: the bulk path may skip the search for pairs only while nothing moves.
TEST_F(BulkLoadTest, StaticTriggersPlacedInBulkAroundARestingMoverReportIt) {
    struct Case {
        const char* mover;
        std::function<void(SceneObject&)> make;
    };
    std::vector<Case> cases = {
        {"kinematic body", [](SceneObject& o) { o.add<RigidBody>().setKinematic(true); }},
        {"character", [](SceneObject& o) { o.get<BoxCollider>().setCharacterBody(true); }},
        {"body switched off and on", [](SceneObject& o) {
             o.add<RigidBody>().setKinematic(true);
             o.setActive(false);
         }},
    };
    for (const Case& c : cases) {
        emptyScene();
        hooks.clear();
        SceneObject& mover = wall("Mover", {0, 0, 0}, Vec3::one() * 0.5f);
        c.make(mover);
        frames(3);
        mover.setActive(true);
        frames(3);
        grid(300);
        logHooks(volume("Zone", {0, 0, 0}, {2, 2, 2}));
        frames(2);
        EXPECT_THAT(hooks, ElementsAre("Zone enter Mover")) << c.mover;
    }
}

}  // namespace
