/*
 * Asks the physics world what rays and spheres meet, and checks the answers against objects placed
 * at known distances. Tests build a scene with the fixture's helpers and may query it at once.
 * When something changes after that, a frame or a call to syncTransforms usually comes before the
 * next query, which is how moves and switches reach the physics world. Tests that run through a
 * table empty the scene before each case, so that nothing from the case before can be hit.
 */
#include <functional>
#include <gmock/gmock.h>

#include "tests/engine/physics/PhysicsFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class QueryTest : public PhysicsFixture {
protected:
    // Looks up by the base type, so it works for any shape and gives the same pointer type that
    // query results are compared with.
    Collider* firstCollider(SceneObject& o) { return o.find<Collider>(); }
};

TEST_F(QueryTest, ARayReachesAColliderWithinItsMaximumDistanceOnly) {
    struct Case {
        float wallAt;
        bool hit;
    };
    for (Case c : {Case{99.4f, true}, Case{100.6f, false}, Case{0.7f, true}}) {
        emptyScene();
        // The wall is 1 thick, so its centre goes half a unit further back to put the near face at
        // wallAt: for 99.4 the centre is at 99.9, and the face is still within the reach of 100.
        wall("Wall", {0, 0, c.wallAt + 0.5f});
        auto hit = physics().raycast({{0, 0, 0}, {0, 0, 1}}, 100);
        ASSERT_EQ(hit.has_value(), c.hit) << c.wallAt;
        // A case that expects a miss ends here, as there is no hit to read below.
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.wallAt, 1e-4f);
        EXPECT_NEAR(hit->point.z, c.wallAt, 1e-4f);
        EXPECT_EQ(hit->normal, Vec3(0, 0, -1));
    }
}

TEST_F(QueryTest, TheDefaultMaskSkipsLayerTwoAndAnExplicitMaskChoosesLayers) {
    SceneObject& screen = wall("Screen", {0, 0, 3});
    screen.setLayer(kIgnoreRaycastLayer);
    SceneObject& back = wall("Back", {0, 0, 6});
    back.setLayer(9);
    Ray ray{{0, 0, 0}, {0, 0, 1}};

    // The screen is nearer, at 3, but on the layer the default mask leaves out, so the ray goes on
    // to the wall at 6.
    EXPECT_EQ(physics().raycast(ray, 100)->object, &back);
    EXPECT_EQ(physics().raycast(ray, 100, kAllLayers)->object, &screen);
    // A mask has one bit for each layer, so 1 << 9 asks for layer 9 alone.
    EXPECT_EQ(physics().raycast(ray, 100, 1 << 9)->object, &back);
    EXPECT_FALSE(physics().raycast(ray, 100, 1 << 0));
}

TEST_F(QueryTest, TheHitObjectOwnsTheColliderBodyOrElseTheColliderItself) {
    SceneObject& prop = object("Prop", {0, 0, 0});
    prop.add<RigidBody>().setUseGravity(false);
    SceneObject& handle = wall("Handle", {0, 0, 5}, Vec3::one(), &prop);
    SceneObject& post = wall("Post", {3, 0, 5});

    auto onHandle = physics().raycast({{0, 0, 0}, {0, 0, 1}}, 100);
    ASSERT_TRUE(onHandle);
    // The collider sits on the child and the body on its parent: the hit names the body's object,
    // while its collider is still the child's.
    EXPECT_EQ(onHandle->object, &prop);
    EXPECT_EQ(onHandle->collider, firstCollider(handle));
    EXPECT_EQ(handle.find<Collider>()->attachedBody(), prop.find<RigidBody>());

    auto onPost = physics().raycast({{3, 0, 0}, {0, 0, 1}}, 100);
    ASSERT_TRUE(onPost);
    EXPECT_EQ(onPost->object, &post);
}

TEST_F(QueryTest, QueriesPassThroughTriggersUnlessTheProjectSaysOtherwise) {
    SceneObject& zone = volume("Zone", {0, 0, 3});
    SceneObject& back = wall("Back", {0, 0, 6});
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(physics().raycast(ray, 100)->object, &back);
    EXPECT_FALSE(physics().checkSphere({0, 0, 3}, 0.1f));

    // Applies to rays and sphere checks alike, and to the very next query, with no frame in
    // between.
    physics().setQueriesHitTriggers(true);
    EXPECT_EQ(physics().raycast(ray, 100)->object, &zone);
    EXPECT_TRUE(physics().checkSphere({0, 0, 3}, 0.1f));
    physics().setQueriesHitTriggers(false);
}

TEST_F(QueryTest, ARayStartingInsideAColliderDoesNotHitIt) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> shape;
    };
    std::vector<Case> cases = {
        {"box", [](SceneObject& o) { o.add<BoxCollider>().setSize({2, 2, 2}); }},
        {"sphere", [](SceneObject& o) { o.add<SphereCollider>().setRadius(1); }},
        {"capsule", [](SceneObject& o) { o.add<CapsuleCollider>().setDirection(2); }},
        {"hull", [](SceneObject& o) {
             auto cube = std::make_shared<Mesh>(Mesh::cube());
             o.add<MeshCollider>().setMesh(cube);
         }},
    };
    for (const Case& c : cases) {
        emptyScene();
        c.shape(object("Around", {0, 0, 0}));
        SceneObject& back = wall("Back", {0, 0, 5});
        // Starts inside the shape and off its centre. The ray has to leave through the far side,
        // and that crossing must not count as a hit either.
        auto hit = physics().raycast({{0, 0, 0.2f}, {0, 0, 1}}, 100);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->object, &back) << c.name;
    }
}

TEST_F(QueryTest, SwitchedOffCollidersAndInactiveObjectsTakeNoPart) {
    SceneObject& near = wall("Near", {0, 0, 2});
    SceneObject& mid = wall("Mid", {0, 0, 4});
    SceneObject& back = wall("Back", {0, 0, 6});
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    near.get<BoxCollider>().setEnabled(false);
    mid.setActive(false);
    frames(1);
    EXPECT_EQ(physics().raycast(ray, 100)->object, &back);
    // The sphere spans z from 1 to 7 and so touches all three walls; only the one still switched
    // on may be listed.
    EXPECT_THAT(physics().overlapSphere({0, 0, 4}, 3), ElementsAre(back.find<Collider>()));

    near.get<BoxCollider>().setEnabled(true);
    mid.setActive(true);
    frames(1);
    EXPECT_EQ(physics().raycast(ray, 100)->object, &near);
}

TEST_F(QueryTest, MovesByCodeAreSeenFromTheNextFrameOrAtOnceAfterSyncing) {
    SceneObject& box = wall("Box", {0, 0, 5});
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    ASSERT_TRUE(physics().raycast(ray, 100));
    box.setPosition({10, 0, 5});
    // Hands the move over at once; the move back below waits for a frame instead, so both ways are
    // covered.
    physics().syncTransforms();
    EXPECT_FALSE(physics().raycast(ray, 100));
    box.setPosition({0, 0, 5});
    frames(1);
    EXPECT_TRUE(physics().raycast(ray, 100));
}

// Colliders tell the physics world when they change rather than being looked at every step, so
// each way of changing one after it has been simulated must still reach the queries.
TEST_F(QueryTest, EveryKindOfChangeAfterAColliderWasSimulatedIsSeen) {
    struct Case {
        const char* name;
        bool hitBefore;
        std::function<void(SceneObject& parent, SceneObject& box)> change;
    };
    // Each change must turn a hit into a miss or the reverse. Scaling the parent by 30 puts the
    // box's centre at 150 and its near face at 135, beyond the reach of 100. Resizing to 8 makes
    // the box at x = 2 span -2 to 6, which takes in the ray at x = 0, and a centre of -2 brings it
    // to x = 0 as well.
    const std::vector<Case> cases = {
        {"moved", true, [](SceneObject&, SceneObject& box) { box.setPosition({10, 0, 5}); }},
        {"parent moved", true, [](SceneObject& parent, SceneObject&) { parent.setPosition({10, 0, 0}); }},
        {"parent turned", true, [](SceneObject& parent, SceneObject&) { parent.setEulerAngles({0, 90, 0}); }},
        {"parent scaled", true, [](SceneObject& parent, SceneObject&) { parent.setLocalScale({1, 1, 30}); }},  // out of reach
        {"parent switched off", true, [](SceneObject& parent, SceneObject&) { parent.setActive(false); }},
        {"re-parented", true, [](SceneObject&, SceneObject& box) { box.setParent(nullptr); box.setLocalPosition({10, 0, 5}); }},
        {"resized", false, [](SceneObject&, SceneObject& box) { box.get<BoxCollider>().setSize({8, 1, 1}); }},
        {"centre moved", false, [](SceneObject&, SceneObject& box) { box.get<BoxCollider>().setCenter({-2, 0, 0}); }},
        {"made a trigger", true, [](SceneObject&, SceneObject& box) { box.get<BoxCollider>().setTrigger(true); }},
        {"moved to a layer rays skip", true, [](SceneObject&, SceneObject& box) { box.setLayer(2); }},
        {"switched off", true, [](SceneObject&, SceneObject& box) { box.get<BoxCollider>().setEnabled(false); }},
        {"removed", true, [](SceneObject&, SceneObject& box) { box.removeComponent(box.get<BoxCollider>()); }},
    };
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    for (const Case& c : cases) {
        emptyScene();
        SceneObject& parent = object("Parent", {});
        // Off the ray unless "hit before": a change then moves it onto the ray or off it.
        SceneObject& box = wall("Box", c.hitBefore ? Vec3{0, 0, 5} : Vec3{2, 0, 5}, Vec3::one(), &parent);
        // Lets the box be simulated first, so the change reaches a collider the world already
        // knows.
        frames(2);
        ASSERT_EQ(physics().raycast(ray, 100).has_value(), c.hitBefore) << c.name;
        c.change(parent, box);
        frames(1);
        // Uses the opposite of the earlier result, which is why the assertion before the change
        // matters: without it a box that was never hit would pass as removed.
        EXPECT_EQ(physics().raycast(ray, 100).has_value(), !c.hitBefore) << c.name;
    }
}

TEST_F(QueryTest, QueriesFindAFallingBodyWhereItIsNow) {
    SceneObject& prop = crate("Prop", {0, 10, 0});
    step(0.5);
    Vec3 at = prop.position();
    // Makes sure the body fell by more than 1, so its top is below 9.5 and the last check, around
    // y = 10, really looks at empty space.
    ASSERT_LT(at.y, 9);
    auto hit = physics().raycast({{at.x, at.y, -5}, {0, 0, 1}}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &prop);
    // The ray starts 5 in front of the centre and the crate is 0.5 deep on that side, which leaves
    // 4.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_TRUE(physics().checkSphere(at, 0.1f));
    EXPECT_FALSE(physics().checkSphere({0, 10, 0}, 0.1f));
}

// Bullet brings a moved body's broadphase box up to date only at its next step, and looks ahead
// only along the velocity the body had before the step: a body knocked away in the step must be
// found where it is all the same.
TEST_F(QueryTest, QueriesBetweenStepsFindABodyKnockedAwayWhereItIsNow) {
    SceneObject& struck = crate("Struck", {0, 10, 0}, {0.5f, 0.5f, 0.5f});
    SceneObject& striker = crate("Striker", {-1, 10, 0}, {0.5f, 0.5f, 0.5f});
    for (SceneObject* o : {&struck, &striker}) o->get<RigidBody>().setUseGravity(false);
    // The heavy striker barely slows down, so the struck body is thrown far within one frame.
    striker.get<RigidBody>().setMass(50);
    striker.get<RigidBody>().setVelocity({15, 0, 0});
    int knocks = 0;
    Vec3 before = struck.position();
    for (int i = 0; i < 30 && knocks < 3; ++i) {
        frames(1);
        const Vec3 at = struck.position();
        // Only a frame in which the body jumped more than 0.2 is checked.
        if (at.x > before.x + 0.2f) {
            ++knocks;
            SCOPED_TRACE("frame " + std::to_string(i));
            // The half width is 0.25, so 0.23 from the centre lies inside by 0.02, enough for a
            // sphere of 0.01. The old front face was at before.x + 0.25, and after a jump of 0.2
            // this point is at least 0.18 past it.
            const Vec3 front = at + Vec3{0.23f, 0, 0};  // inside it, past where it was
            EXPECT_THAT(physics().overlapSphere(front, 0.01f), ElementsAre(struck.find<Collider>()));
            EXPECT_TRUE(physics().checkSphere(front, 0.01f));
            auto hit = physics().raycast({{front.x, front.y, front.z - 5}, {0, 0, 1}}, 10);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->object, &struck);
        }
        before = at;
    }
    // Without a knock none of the checks in the loop would have run, and the test would pass for
    // nothing.
    EXPECT_GE(knocks, 1);
}

TEST_F(QueryTest, ASphereCheckSeesBoxCornersRoundedByTheMargin) {
    wall("Box", {0, 0, 0});
    // The true corner is 0.087 away; the rounded one 0.116.
    Vec3 beyondCorner{0.55f, 0.55f, 0.55f};
    EXPECT_FALSE(physics().checkSphere(beyondCorner, 0.1f));
    EXPECT_TRUE(physics().checkSphere(beyondCorner, 0.12f));
    // The face is at 0.5, a gap of 0.05, and the two radii lie just either side of it: the margin
    // rounds the corners but does not push the faces outwards.
    EXPECT_TRUE(physics().checkSphere({0.55f, 0, 0}, 0.051f));
    EXPECT_FALSE(physics().checkSphere({0.55f, 0, 0}, 0.049f));
}

TEST_F(QueryTest, ASphereCheckAndAnOverlapQueryHonourTheMask) {
    SceneObject& a = wall("A", {0, 0, 0});
    SceneObject& b = crate("B", {1.2f, 0, 0});
    b.get<RigidBody>().setUseGravity(false);
    SceneObject& c = wall("C", {-1.2f, 0, 0});
    c.setLayer(9);
    wall("Far", {10, 0, 0});

    // ElementsAre compares the order too, so the colliders must come in the order their objects
    // were made. B and C have their near faces 0.7 from the centre, within the radius of 1.
    EXPECT_THAT(physics().overlapSphere({0, 0, 0}, 1), ElementsAre(firstCollider(a), firstCollider(b), firstCollider(c)));
    EXPECT_THAT(physics().overlapSphere({0, 0, 0}, 1, 1 << 9), ElementsAre(firstCollider(c)));
    EXPECT_THAT(physics().overlapSphere({0, 0, 0}, 1, 1 << 4), IsEmpty());
    EXPECT_TRUE(physics().checkSphere({-1.2f, 0, 0}, 0.1f, 1 << 9));
    // The inverted mask takes every layer but 9, and C is the only box at this spot.
    EXPECT_FALSE(physics().checkSphere({-1.2f, 0, 0}, 0.1f, ~(1 << 9)));
    EXPECT_FALSE(physics().checkSphere({5, 0, 0}, 1));
}

TEST_F(QueryTest, OddQueryArgumentsFindNothingRatherThanFail) {
    wall("Box", {0, 0, 5});
    EXPECT_FALSE(physics().raycast({{0, 0, 0}, {0, 0, 0}}, 100));
    EXPECT_FALSE(physics().raycast({{0, 0, 0}, {0, 0, 1}}, -1));
    // NaN compares false with everything, so a test for a negative reach alone would let it
    // through.
    EXPECT_FALSE(physics().raycast({{0, 0, 0}, {0, 0, 1}}, NAN));
    EXPECT_FALSE(physics().checkSphere({0, 0, 5}, -1));
    EXPECT_TRUE(physics().overlapSphere({0, 0, 5}, NAN).empty());
    // An unnormalised direction and an endless reach still work.
    auto hit = physics().raycast({{0, 0, 0}, {0, 0, 7}}, std::numeric_limits<float>::infinity());
    ASSERT_TRUE(hit);
    // The distance is in world units, 5 - 0.5, and not in lengths of the given direction, which
    // would make it about 0.64.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-5f);
}

TEST_F(QueryTest, TheBoundsCentreIsThatOfTheSwitchedOnSolidColliders) {
    SceneObject& prop = object("Prop", {0, 0, 10});
    // With no collider there are no bounds, and the result is empty rather than the object's
    // position.
    EXPECT_FALSE(physics().boundsCentre(prop));
    auto& trigger = prop.add<BoxCollider>();
    trigger.setTrigger(true);
    trigger.setCenter({0, 5, 0});
    // A trigger does count as long as the object has no solid collider: (0, 0, 10) + (0, 5, 0).
    EXPECT_EQ(*physics().boundsCentre(prop), Vec3(0, 5, 10));
    prop.add<BoxCollider>().setCenter({2, 1, 0});
    auto& off = prop.add<SphereCollider>();
    off.setCenter({-9, 0, 0});
    off.setEnabled(false);
    // Now that there is a solid box the trigger no longer counts, and the switched-off sphere
    // never does; either would pull the centre away from (0, 0, 10) + (2, 1, 0).
    EXPECT_EQ(*physics().boundsCentre(prop), Vec3(2, 1, 10));
}

}  // namespace
