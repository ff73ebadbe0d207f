#include "game/puzzles/ChainGuide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/media/Animator.h"
#include "engine/media/Camera.h"
#include "engine/media/MeshHolder.h"
#include "engine/media/TextLabel3D.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "game/common/Colors.h"
#include "game/puzzles/Remot.h"
#include "support/EngineFixture.h"

namespace {

// A remote, one box of the chain on the floor at the origin (a unit box: its step only logs and
// waits 2 s), and the guide over both.
class ChainGuideTest : public EngineFixture {
protected:
    void SetUp() override {
        emptyScene(2);
        box = &scene().createObject("Box3");
        box->setTag("Box3");
        box->setLayer(9);
        box->setPosition({0, 0.5f, 0});
        box->add<BoxCollider>();
        box->add<MeshRenderer>().material = std::make_shared<Material>("red", Rgba{1, 0, 0, 1});
        remote = &scene().createObject("Remote");
        remote->setPosition({0, 1.2f, -30});
        opener = &remote->add<Remot>();
        opener->Box = opener->BoxOpen = 1 << 9;
        opener->Animation1 = &scene().createObject("Sight", remote).add<Animator>();
        opener->Animation2 = &scene().createObject("Reach", remote).add<Animator>();
        guide = &scene().createObject("Guide").add<ChainGuide>();
        guide->boxes = {box};
        guide->remote = remote;
    }
    SceneObject& ring() { return *scene().findAnywhere("Guide/Reach Ring"); }
    Rgba ringColor() { return ring().get<MeshRenderer>().material->color(); }
    long worked() const {
        auto lines = recorder.log();
        return std::count(lines.begin(), lines.end(), "Box3");
    }

    SceneObject* box = nullptr;
    SceneObject* remote = nullptr;
    Remot* opener = nullptr;
    ChainGuide* guide = nullptr;
};

// The ring is the remote's real reach: wherever the remote is inside it, at the height it is
// carried or lying on the floor, the box is worked on; just outside, on a side, it is not.
TEST_F(ChainGuideTest, ARemoteInsideTheRingWorksTheBoxAndOneJustOutsideDoesNot) {
    struct Row {
        float reach, height;
    };
    for (Row row : {Row{1.5f, 1.2f}, Row{1.5f, 0.15f}, Row{2.5f, 1.2f}, Row{1.5f, 2.2f}}) {
        SCOPED_TRACE("reach " + std::to_string(row.reach) + " at height " + std::to_string(row.height));
        opener->attackRange = row.reach;
        remote->setPosition({0, row.height, -30});
        frames(1);
        ASSERT_TRUE(ring().activeSelf());
        EXPECT_FLOAT_EQ(ring().position().y, row.height);
        const float radius = ring().localScale().x / 2;
        EXPECT_GT(radius, 0.5f);
        for (float degrees : {0.0f, 30.0f, 45.0f, 90.0f, 200.0f}) {
            const float a = degrees * 3.14159265f / 180;
            const Vec3 way{std::sin(a), 0, -std::cos(a)};
            remote->setPosition(Vec3{0, row.height, 0} + way * (radius - 0.01f));
            long before = worked();
            frames(1);
            EXPECT_GT(worked(), before) << "inside the ring at " << degrees << " degrees";
            EXPECT_EQ(ringColor(), guide->workingColor) << "lit inside";
        }
        remote->setPosition({0, row.height, -(radius + 0.1f)});
        long before = worked();
        frames(1);
        EXPECT_EQ(worked(), before) << "outside the ring";
        EXPECT_EQ(ringColor(), guide->ringColor) << "not lit outside";
    }
}

TEST_F(ChainGuideTest, TheRingFollowsTheRemotesReachAndGoesWhereTheRemoteCannotReachTheBox) {
    opener->attackRange = 1.5f;
    frames(1);
    const float narrow = ring().localScale().x;
    opener->attackRange = 3;
    frames(1);
    EXPECT_NEAR(ring().localScale().x - narrow, 3.0f, 0.05f);
    remote->setPosition({0, 5, -30});  // 4 m over the box's top
    frames(1);
    EXPECT_FALSE(ring().activeSelf());
}

// The box's own colour may change after it has counted (the last box's step paints it red again);
// the guide keeps it shown green and signed, and a box that never carried a chain tag gets nothing.
TEST_F(ChainGuideTest, ACountedBoxStaysShownGreenWhateverColourItIsGivenLater) {
    SceneObject& spare = scene().createObject("Spare");
    spare.setPosition({5, 0.5f, 0});
    spare.add<BoxCollider>();
    spare.add<MeshRenderer>();
    guide->boxes.push_back(&spare);
    frames(1);
    box->setTag("Untagged");
    box->get<MeshRenderer>().material = std::make_shared<Material>("red", Rgba{1, 0, 0, 1});
    frames(2);
    SceneObject* look = scene().findAnywhere("Guide/Done (look)");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->position(), box->position());
    EXPECT_GT(look->localScale().x, box->localScale().x);
    const Material& shown = *look->get<MeshRenderer>().material;
    EXPECT_EQ(shown.color(), kGreen);
    EXPECT_EQ(shown.color(kEmissionColor), kGreen);
    // The sign stands clear of the box, not across its top, and keeps its own size.
    const SceneObject* sign = scene().findAnywhere("Guide/Sign (look)");
    ASSERT_NE(sign, nullptr);
    EXPECT_GT(sign->position().y - 0.3f, box->position().y + box->worldScale().y / 2);
    EXPECT_EQ(sign->worldScale(), (Vec3{1, 1, 1}));
    std::size_t looks = 0;
    for (const SceneObject* child : scene().findAnywhere("Guide")->children()) looks += child->name() == "Done (look)";
    EXPECT_EQ(looks, 1u);
    EXPECT_FALSE(ring().activeSelf()) << "no box left to go to";
}

// The box counts its row's delay after the remote first reached it, carried away or not: the
// sign counts the seconds down from that reach and the arc fills, and the sign says "done" when
// the box has counted. A wait that ran out with the box still tagged goes, until a new reach.
TEST_F(ChainGuideTest, TheWaitIsCountedDownFromTheFirstReachUntilTheBoxCounts) {
    opener->attackRange = 1.5f;
    auto sign = [&]() -> const TextLabel3D* {
        const SceneObject* s = scene().findAnywhere("Guide/Sign (look)");
        return s && s->activeInHierarchy() ? &s->get<TextLabel3D>() : nullptr;
    };
    frames(5);
    SceneObject& arc = *scene().findAnywhere("Guide/Wait Arc");
    auto arcTriangles = [&] { return arc.get<MeshHolder>().mesh->triangles.size(); };
    EXPECT_EQ(sign(), nullptr) << "no reach yet";
    EXPECT_FALSE(arc.activeSelf());

    remote->setPosition({0, 1.2f, -1});  // inside the reach: the wait of 2 s begins
    frames(1);
    ASSERT_NE(sign(), nullptr);
    EXPECT_EQ(sign()->text, "2");
    ASSERT_TRUE(arc.activeSelf());
    const std::size_t early = arcTriangles();
    remote->setPosition({0, 1.2f, -30});  // carried away: the box still counts from that reach
    step(1.1);
    EXPECT_EQ(sign()->text, "1");
    EXPECT_GT(arcTriangles(), early);
    step(1.5);
    EXPECT_EQ(sign(), nullptr) << "ran out with the box still tagged";
    EXPECT_FALSE(arc.activeSelf());

    remote->setPosition({0, 1.2f, -1});
    frames(1);
    ASSERT_NE(sign(), nullptr);
    EXPECT_EQ(sign()->text, "2") << "a new reach counts anew";
    box->setTag("Untagged");  // the box has counted
    frames(1);
    ASSERT_NE(sign(), nullptr);
    EXPECT_EQ(sign()->text, "done");
    EXPECT_FALSE(arc.activeSelf());
}

// Seen from above, the head of a player standing just behind a box is nearer the camera than the
// box, and on the screen it is where the sign shows: the sign must be nearer still to stay in
// sight, and still stand past the box's top edge on the screen.
TEST_F(ChainGuideTest, TheSignStaysInFrontOfAPlayerStandingBehindTheBox) {
    SceneObject& view = scene().createObject("Main Camera");
    view.add<Camera>();
    opener->attackRange = 1.5f;
    for (float pitch : {45.0f, 60.0f, 65.0f, 80.0f}) {
        SCOPED_TRACE("camera pitched " + std::to_string(pitch));
        view.setRotation(Quat::euler({pitch, 0, 0}));
        remote->setPosition({0, 1.2f, -1});
        frames(1);
        const SceneObject* sign = scene().findAnywhere("Guide/Sign (look)");
        ASSERT_NE(sign, nullptr);
        const Vec3 forward = view.rotation() * Vec3::forward();
        const Vec3 up = view.rotation() * Vec3{0, 1, 0};
        const Vec3 centre = box->position();
        // A capsule 2 m tall, 0.5 in radius, touching the box's far side.
        float nearestPlayer = 1e9f;
        for (float y : {0.5f, 1.0f, 1.5f}) nearestPlayer = std::min(nearestPlayer, dot(Vec3{0, y, 1} - centre, forward) - 0.5f);
        EXPECT_LT(dot(sign->position() - centre, forward), nearestPlayer - 0.2f);
        EXPECT_GT(dot(sign->position() - centre, up), 0.5f + sign->get<TextLabel3D>().size / 2);
    }
}

}  // namespace
