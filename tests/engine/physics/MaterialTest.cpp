// Materials set on colliders and bodies: friction, restitution and damping change the motion,
// from the start and when code changes them during play.

#include <gmock/gmock.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class MaterialTest : public PhysicsFixture {};

TEST_F(MaterialTest, FrictionOfBothSurfacesDecidesHowFarAPushedBoxSlides) {
    struct Case {
        float floor, box;
    };
    std::vector<float> distances;
    for (Case c : {Case{0.6f, 0.6f}, Case{0.6f, 0.1f}, Case{0.1f, 0.6f}, Case{0, 0.6f}}) {
        // Calls the fixture's SetUp again for an empty scene, since floors and boxes left from
        // earlier cases would stay in the way of this one.
        SetUp();
        wall("Floor", {0, -0.5f, 0}, {200, 1, 200}).get<BoxCollider>().setFriction(c.floor);
        SceneObject& box = crate("Box", {0, 0.5f, 0});
        box.get<BoxCollider>().setFriction(c.box);
        // Lets the box be simulated at rest on the floor before it gets its speed.
        frames(1);
        box.get<RigidBody>().setVelocity({4, 0, 0});
        step(3);
        distances.push_back(box.position().x);
    }
    // Friction multiplies: 0.6 x 0.1 and 0.1 x 0.6 slide alike, further than 0.6 x 0.6; none keeps going.
    EXPECT_NEAR(distances[1], distances[2], 0.05f);
    EXPECT_GT(distances[1], distances[0] + 1);
    // With no friction the box keeps its 4 units a second: 4 x 3 s = 12 from x = 0.
    EXPECT_NEAR(distances[3], 12, 0.3f);
}

TEST_F(MaterialTest, RestitutionBouncesABallDroppedOnTheFloorAndZeroDoesNot) {
    for (float restitution : {0.0f, 0.8f}) {
        SetUp();
        // With 1 on the floor, a product of both restitutions equals the ball's own value.
        floor().get<BoxCollider>().setRestitution(1);
        SceneObject& ball = object("Ball", {0, 3, 0});
        ball.add<RigidBody>();
        ball.add<SphereCollider>().setRestitution(restitution);
        float highestAfterBounce = 0;
        bool bounced = false;
        for (int i = 0; i < 120; ++i) {
            frames(1);
            // The height is followed only once the ball moves up faster than 0.5, so neither the
            // drop from 3 nor a slight upward push from the contact counts as a bounce.
            if (ball.get<RigidBody>().velocity().y > 0.5f) bounced = true;
            if (bounced) highestAfterBounce = std::max(highestAfterBounce, ball.position().y);
        }
        if (restitution == 0)
            EXPECT_FALSE(bounced);
        else
            EXPECT_GT(highestAfterBounce, 1.5f) << "a ball dropped from 3 with restitution 0.8 rises again";
    }
}

TEST_F(MaterialTest, DampingSlowsAFreeBodyAndTakesEffectWhenChangedInPlay) {
    SceneObject& drifting = object("Drifting", {0, 0, 0});
    auto& body = drifting.add<RigidBody>();
    // Without gravity nothing but damping can change the speed read below.
    body.setUseGravity(false);
    drifting.add<SphereCollider>();
    frames(1);
    body.setVelocity({10, 0, 0});
    step(1);
    EXPECT_NEAR(body.velocity().x, 10, 0.01f) << "no linear damping by default";
    // Losing half the speed in a second would take 10 down to 5; the bounds of 3 and 6 leave room
    // around that.
    body.setLinearDamping(0.5f);
    step(1);
    EXPECT_LT(body.velocity().x, 6);
    EXPECT_GT(body.velocity().x, 3);
}

}  // namespace
