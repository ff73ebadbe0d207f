/*
 * Drives a capsule character through small physics scenes and checks where its motor leaves it:
 * against walls, doors, steps, slopes, triggers and loose bodies. Most tests build the scene,
 * place a character with its feet at y = 0, set the held input and run frames; the motor's own
 * setters are checked without running frames. Expected positions come from the geometry, using a
 * capsule radius of 0.5 and an object position 1 above the feet. Input is held in the engine, not
 * on the character, so it is set again wherever a different walk is wanted.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "support/MathExpect.h"
#include "tests/engine/motion/MotionFixture.h"

using testing::ElementsAre;

namespace {

class CharacterMotorTest : public MotionFixture {};

// Frame deltas from a fast display to a stalled one (the window clamps longer frames).
constexpr float kDeltas[] = {1.0f / 240, 1.0f / 60, 1.0f / 15, 0.1f, 0.25f};

TEST_F(CharacterMotorTest, NeverPassesThroughAWallADoorOrTheFloorAtAnyFrameDelta) {
    struct Obstacle {
        const char* what;
        bool door;  // a closed door: a kinematic body
    };
    // Twenty walks: two obstacles, two speeds and five frame lengths. The hardest is 80 u/s in
    // frames of 0.25 s, where one frame's travel is 20 units against a block 0.1 thick, so
    // checking only the end of each move would miss it.
    for (Obstacle obstacle : {Obstacle{"wall", false}, Obstacle{"door", true}})
        for (float speed : {4.0f, 80.0f})
            for (float delta : kDeltas) {
                SCOPED_TRACE(std::string(obstacle.what) + " at " + std::to_string(speed) + " u/s, frames of " + std::to_string(delta));
                emptyScene();
                floor();
                SceneObject& block = wall("Block", {0, 1.5f, 3}, {6, 3, 0.1f});
                if (obstacle.door) block.add<RigidBody>().setKinematic(true);
                SceneObject& player = character({0, 0, 0}, speed);
                hold(0, 1);
                run(2, delta);
                // The block is centred at z = 3 and 0.1 thick, so its near face is at 2.95. The
                // capsule's front, position plus radius, may pass that by rounding error only.
                EXPECT_LE(player.position().z + 0.5f, 2.95f + 1e-3f);
                // Even the slow walk could cover 8 units in 2 s, so the front has to end close to
                // the face. Without this lower bound a character that never moved would pass.
                EXPECT_GT(player.position().z + 0.5f, 2.9f) << "stopped short";
                EXPECT_NEAR(feet(player).y, 0, 0.02f);
                EXPECT_TRUE(motor(player).grounded());
            }
    for (float delta : kDeltas) {
        SCOPED_TRACE("falling onto a thin floor in frames of " + std::to_string(delta));
        emptyScene();
        // Centred 0.025 below zero and 0.05 thick, so its top is at y = 0 and the feet are
        // expected there.
        wall("Thin floor", {0, -0.025f, 0}, {40, 0.05f, 40});
        SceneObject& player = character({0, 200, 0});
        hold(0, 0);
        // At about 60 u/s a frame of 0.25 s covers some 15 units, 300 times the floor's thickness.
        // The 8 s leave time to fall the 200 units and come to rest.
        run(8, delta);  // falls at some 60 u/s
        EXPECT_NEAR(feet(player).y, 0, 0.02f);
        EXPECT_TRUE(motor(player).grounded());
    }
}

TEST_F(CharacterMotorTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
    floor();
    wall("Wall", {0, 1.5f, 3}, {20, 3, 0.2f});
    SceneObject& player = character({0, 0, 0}, 4);
    // Both parts are the root of a half, so the input has length one and asks for full speed at 45
    // degrees.
    hold(std::sqrt(0.5f), std::sqrt(0.5f));
    run(2, 1.0f / 60);
    // The wall's near face is at 3 - 0.1 = 2.9, and the capsule's centre stays one radius before
    // it, at 2.4.
    EXPECT_NEAR(player.position().z, 2.9f - 0.5f, 0.02f);
    // Along the wall at the part of the speed that points along it, before and after.
    EXPECT_NEAR(player.position().x, 2 * 4 * std::sqrt(0.5f), 0.05f);
    // The reported velocity has to match the slide: about 2.83 along x and nothing along z,
    // although the input still points into the wall.
    expectNear(motor(player).velocity(), {4 * std::sqrt(0.5f), 0, 0}, "velocity into the wall taken away");
}

TEST_F(CharacterMotorTest, ClimbsStepsUpToItsStepHeightAndNoHigher) {
    struct Case {
        float step;
        bool climbs;
    };
    // The test leaves the motor's step height at its default, which the cases bracket: 0.28 has to
    // be climbed and 0.4 refused. A changed default can therefore fail here.
    for (Case c : {Case{0.1f, true}, Case{0.28f, true}, Case{0.4f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE("a step of " + std::to_string(c.step));
        emptyScene();
        floor();
        // Six deep and centred at z = 6, the step runs from z = 3 to 9. A free walk of 2 s ends
        // near 8, still on top, so the height of the feet can be compared with the step.
        wall("Step", {0, c.step / 2, 6}, {6, c.step, 6});
        SceneObject& player = character({0, 0, 0}, 4);
        hold(0, 1);
        run(2, 1.0f / 60);
        if (c.climbs) {
            EXPECT_GT(player.position().z, 4);
            EXPECT_NEAR(feet(player).y, c.step, 0.02f);
        } else {
            // Stopped with the capsule's front at the step's edge: 3 - 0.5 = 2.5.
            EXPECT_NEAR(player.position().z, 3 - 0.5f, 0.05f);
            EXPECT_NEAR(feet(player).y, 0, 0.02f);
        }
        EXPECT_TRUE(motor(player).grounded());
    }
}

TEST_F(CharacterMotorTest, WalksUpSlopesWithinItsLimitAndIsStoppedBySteeperOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    // The default slope limit has to lie between 40 and 55 degrees for these cases to hold.
    for (Case c : {Case{20, true}, Case{40, true}, Case{55, false}, Case{70, false}}) {
        SCOPED_TRACE("a slope of " + std::to_string(c.degrees));
        emptyScene();
        floor();
        // A long ramp rising along +z from z = 3.
        float rad = c.degrees * 3.14159265f / 180;
        SceneObject& ramp = wall("Ramp", {}, {6, 0.2f, 20});
        ramp.setRotation(Quat::angleAxis(-c.degrees, Vec3::right()));
        // Puts the near end of the ramp's top surface at (0, 0, 3) whatever the angle: the centre
        // lies half the length, 10, along the ramp and half the thickness, 0.1, beneath that
        // surface. Otherwise steeper ramps would begin with a ledge or a gap.
        ramp.setPosition(Vec3{0, 0, 3} + ramp.rotation() * Vec3{0, -0.1f, 10});
        SceneObject& player = character({0, 0, 0}, 4);
        hold(0, 1);
        run(2.5, 1.0f / 60);
        float climbed = feet(player).y;
        if (c.climbs) {
            // The bound is the ramp's height one unit in from its foot, about 0.36 at 20 degrees
            // and 0.84 at 40.
            EXPECT_GT(climbed, 0.5f * std::tan(rad) * 2);
            EXPECT_TRUE(motor(player).grounded());
        } else {
            EXPECT_LT(climbed, 0.35f);
        }
        // With the input released, a character on a slope that is too steep must not stay hanging
        // above its foot.
        hold(0, 0);
        run(1, 1.0f / 60);
        if (!c.climbs) EXPECT_LT(feet(player).y, 0.35f) << "slid back down";
        (void)ramp;
    }
}

TEST_F(CharacterMotorTest, GroundedOnlyWhenStandingOnSomethingAndNeverWhenAlwaysNotGrounded) {
    floor();
    SceneObject& player = character({0, 0, 0});
    frames(3);
    EXPECT_TRUE(motor(player).grounded());
    motor(player).alwaysNotGrounded = true;
    frames(2);
    EXPECT_FALSE(motor(player).grounded());
    motor(player).alwaysNotGrounded = false;
    // The feet are now 4 above the floor, too high to land within the three frames that follow, so
    // a downward velocity is expected too.
    player.setPosition({0, 5, 0});
    frames(3);
    EXPECT_FALSE(motor(player).grounded());
    EXPECT_LT(motor(player).velocity().y, 0);
}

TEST_F(CharacterMotorTest, RaisesTriggerEnterAndExitOnceEachWhenWalkingThroughAVolume) {
    floor();
    SceneObject& zone = volume("Zone", {0, 1, 4}, {4, 2, 1});
    logHooks(zone);
    SceneObject& player = character({0, 0, 0});
    logHooks(player);
    hold(0, 1);
    run(3, 1.0f / 60);
    // The zone spans z = 3.5 to 4.5, so the capsule is clear of it once its centre passes 5. Being
    // beyond 6 shows that the volume did not block the walk and that the exits are due.
    EXPECT_GT(player.position().z, 6);
    EXPECT_THAT(hooks, ElementsAre("Zone enter Player", "Player enter Zone", "Zone exit Player", "Player exit Zone"));
}

TEST_F(CharacterMotorTest, StepsOutOfAWallThatMovesIntoIt) {
    floor();
    SceneObject& player = character({0, 0, 0});
    SceneObject& moving = wall("Moving", {0, 1.5f, 2}, {6, 3, 1});
    frames(2);
    moving.setPosition({0, 1.5f, 0.8f});  // its near face now 0.2 into the capsule
    frames(2);
    // The wall's near face is at 0.8 - 0.5 = 0.3. One radius back, with a gap of 0.01, puts the
    // centre at -0.21.
    EXPECT_NEAR(player.position().z, 0.3f - 0.5f - 0.01f, 0.02f);
}

TEST_F(CharacterMotorTest, PushesTheDynamicBodiesItWalksIntoAheadOfItWhateverTheirMass) {
    struct Case {
        const char* what;
        float mass;
        float startZ;  // the crate's; the character starts at 0 and walks towards +z
        bool pushed;
        float height = 0.5f;
        float slack = 0.05f;  // how far a body left behind may still shift
    };
    // The crate behind spans z = -1.05 to -0.55, only 0.05 from the capsule's back at -0.5, so a
    // push that ignored the direction of the walk would move it.
    for (Case c : {Case{"a light crate ahead", 0.5f, 2, true}, Case{"a heavy crate ahead", 50, 2, true},
                   Case{"a crate behind", 0.5f, -0.8f, false},
                   Case{"a sliver on the floor, low enough to step over", 0.1f, 2, false, 0.05f, 0.2f}}) {
        SCOPED_TRACE(c.what);
        emptyScene();
        floor();
        SceneObject& crateObject = crate("Crate", {0, c.height / 2, c.startZ}, {0.5f, c.height, 0.5f});
        crateObject.get<RigidBody>().setMass(c.mass);
        SceneObject& player = character({0, 0, 0});
        hold(0, 1);
        run(1.5, 1.0f / 60);
        float crateZ = crateObject.position().z;
        if (c.pushed) {
            // Touching, the centres are 0.5 + 0.25 = 0.75 apart; 0.7 allows a little overlap.
            EXPECT_GT(crateZ, player.position().z + 0.7f) << "kept ahead of the walk";
            EXPECT_NEAR(crateObject.position().x, 0, 0.05f) << "along the walk";
        } else {
            EXPECT_NEAR(crateZ, c.startZ, c.slack);
        }
        // The full 1.5 s at 4 u/s, with no speed lost to the crate even at a mass of 50.
        EXPECT_NEAR(player.position().z, 6, 0.1f) << "a pushed body never stops the walk";
    }
}

TEST_F(CharacterMotorTest, LeavesTheBodiesItCarriesWhereTheyHang) {
    floor();
    SceneObject& player = character({0, 0, 0});
    // Made a child of the player and hung with its near face at z = 0.65, just ahead of the
    // capsule's front at 0.5. It lies right in the way of the walk, where a loose crate would be
    // pushed.
    SceneObject& held = crate("Held", {0, 1.2f, 0.9f}, {0.5f, 0.5f, 0.5f}, &player);
    held.get<RigidBody>().setUseGravity(false);
    held.get<RigidBody>().setFreezeRotation(true);
    hold(0, 1);
    run(1, 1.0f / 60);
    EXPECT_LT(distance(held.position() - player.position(), {0, 0.2f, 0.9f}), 0.02f) << "at its offset";
    EXPECT_LT(length(held.get<RigidBody>().velocity()), 0.05f) << "never pushed";
}

TEST_F(CharacterMotorTest, DirectionAndVelocityRules) {
    SceneObject& player = character({0, 0, 0});
    CharacterMotor& m = motor(player);
    m.setUp({0, 0, 0});
    expectNear(m.up(), Vec3::up(), "a zero up changes nothing");
    m.setUp({1, 1, 0});
    expectNear(m.up(), normalized(Vec3{1, 1, 0}), "up turned");
    // This direction is not at right angles to the tilted up, so it must be flattened against up
    // instead of tilting the character.
    m.setForward({0, 5, 0});
    expectNear(m.up(), normalized(Vec3{1, 1, 0}), "forward turns about up only");
    EXPECT_NEAR(dot(m.forward(), m.up()), 0, 1e-5f);
    m.setUp({0, -1, 0});
    expectNear(m.up(), {0, -1, 0}, "upside down");

    m.setUp(Vec3::up());
    m.setForward({1, 0, 0});
    expectNear(m.forward(), {1, 0, 0}, "faces the direction");
    expectNear(m.up(), Vec3::up(), "keeps up");
    m.setVelocity({1, 2, 3});
    expectNear(m.verticalVelocity(), {0, 2, 0}, "vertical part");
    // Vertical means along the motor's up, which was set back to the world's up above; x and z
    // therefore keep their 1 and 3.
    m.setVerticalVelocity({0, -5, 0});
    expectNear(m.velocity(), {1, -5, 3}, "vertical replaced, the rest kept");
}

}  // namespace
