/*
 * Tests teleporting, an info trigger that fires once, a shaking object and a head that turns to
 * the player. In most trigger tests the component sits on a pad at the origin, a frame passes with
 * a body outside it, and the body then comes in so that the engine raises the entry; two
 * teleporter tests call onTriggerEnter directly instead. Results are read from positions,
 * rotations, active states and what the recorder collected.
 */
#include <gmock/gmock.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/hazards/Shake.h"
#include "game/hazards/Teleporter.h"
#include "game/hazards/headLook.h"
#include "game/hazards/trigger.h"
#include "support/EngineFixture.h"
#include "support/MathExpect.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class SceneBehavioursTest : public EngineFixture {
protected:
    SceneBehavioursTest() { emptyScene(); }

    /// A trigger pad at the origin carrying component T.
    template <class T>
    T& pad() {
        SceneObject& o = scene().createObject("Pad");
        auto& box = o.add<BoxCollider>();
        box.setTrigger(true);
        box.setSize({2, 2, 2});
        return o.add<T>();
    }
    /// A kinematic walker that raises trigger events where it is moved.
    SceneObject& walker(std::string name, std::string tag, Vec3 at) {
        SceneObject& o = scene().createObject(std::move(name));
        o.setTag(std::move(tag));
        o.setPosition(at);
        o.add<RigidBody>().setKinematic(true);
        o.add<SphereCollider>().setRadius(0.3f);
        return o;
    }
};

TEST_F(SceneBehavioursTest, ATeleporterMovesTheColliderAndItsBodyAndKeepsTheVelocity) {
    auto& teleporter = pad<Teleporter>();
    SceneObject& target = scene().createObject("Target");
    target.setPosition({10, 2, 0});
    teleporter.target = &target;
    SceneObject& ball = scene().createObject("Ball");
    ball.setPosition({-4, 0, 0});
    ball.add<SphereCollider>().setRadius(0.25f);
    auto& body = ball.add<RigidBody>();
    body.setUseGravity(false);
    frames(1);
    body.setVelocity({6, 0, 0});
    // The ball touches the pad at x = -1.25, where its radius of 0.25 meets the box edge at -1.
    // That is 2.75 units or about 0.46 s at speed 6, which leaves about 0.14 s to fly on from x =
    // 10 to roughly 10.8.
    step(0.6);
    EXPECT_GT(ball.position().x, 10) << "arrived at the target and flew on from there";
    EXPECT_NEAR(ball.position().y, 2, 1e-3f);
    expectNear(body.velocity(), {6, 0, 0}, "its velocity kept");
    std::vector<std::string> teleports;
    for (const EngineEvent& e : recorder.events)
        if (e.kind == EventKind::Teleport) teleports.push_back(e.subject + " " + e.detail + " " + e.value);
    // A single entry means that the ball was sent once and did not set the pad off again while it
    // flew on from the target.
    EXPECT_THAT(teleports, ElementsAre("Ball Pad Target"));
}

TEST_F(SceneBehavioursTest, ATeleporterMovesAColliderWithoutABodyOnlyByItsObject) {
    auto& teleporter = pad<Teleporter>();
    SceneObject& target = scene().createObject("Target");
    target.setPosition({0, 5, 5});
    teleporter.target = &target;
    SceneObject& sign = scene().createObject("Sign");
    auto& collider = sign.add<BoxCollider>();
    // The handler is called directly, so no frame has to run before the new position can be read.
    teleporter.onTriggerEnter(collider);
    expectNear(sign.position(), {0, 5, 5}, "moved");
}

TEST_F(SceneBehavioursTest, AColliderOnAChildOfItsBodyIsMovedThenTheBodyAfterIt) {
    auto& teleporter = pad<Teleporter>();
    SceneObject& target = scene().createObject("Target");
    target.setPosition({10, 0, 0});
    teleporter.target = &target;
    SceneObject& cart = scene().createObject("Cart");
    cart.setPosition({1, 0, 0});
    cart.add<RigidBody>().setKinematic(true);
    SceneObject& bumper = scene().createObject("Bumper", &cart);
    bumper.setLocalPosition({0, 0, 2});
    auto& collider = bumper.add<BoxCollider>();
    frames(1);
    // The order of the two moves decides the result. If the cart went first, the bumper would be
    // placed last and end at x = 10 instead of 19.
    teleporter.onTriggerEnter(collider);
    expectNear(cart.position(), {10, 0, 0}, "the body at the target");
    // Step 1 put the bumper at the target, 9 units right of the cart; the cart then moved 9.
    expectNear(bumper.position(), {19, 0, 0}, "the child keeps its new offset");
}

TEST_F(SceneBehavioursTest, ATeleporterWithoutATargetMovesNothingAndSaysWhy) {
    pad<Teleporter>();
    SceneObject& w = walker("Player", "Player", {0, 0, -5});
    frames(1);
    // The walker spent a frame 5 units away, beyond the pad's half size of 1 plus its own radius
    // of 0.3, so this move counts as an entry.
    w.setPosition({0, 0, 0});
    frames(2);
    expectNear(w.position(), {0, 0, 0}, "not moved");
    EXPECT_THAT(recorder.diagnostics(), ElementsAre(HasSubstr("field 'target' is empty")));
}

TEST_F(SceneBehavioursTest, TheInfoTriggerFiresOnceForTheExactPlayerTag) {
    // The matching tag has to stay last: the checks after the loop use the scene left by the final
    // pass, in which the trigger has fired.
    for (const char* tag : {"player", "PLAYER", "Player ", "Untagged", "Player"}) {
        emptyScene();
        auto& info = scene().createObject("Info");
        info.setActive(false);
        pad<trigger>().Info = &info;
        SceneObject& w = walker("Walker", tag, {0, 0, -5});
        frames(1);
        w.setPosition({0, 0, 0});
        frames(2);
        const bool fires = std::string(tag) == "Player";
        EXPECT_EQ(info.activeSelf(), fires) << "tag '" << tag << "'";
        // find() does not return an object that is switched off, so null here means the pad is
        // inactive; findAnywhere() is needed below to reach the hidden Info.
        EXPECT_EQ(scene().find("Pad") == nullptr, fires) << "the trigger switches itself off";
    }
    // Once fired it hears nothing more, even after Info is hidden again.
    scene().findAnywhere("Info")->setActive(false);
    SceneObject& w = scene().require("Walker");
    w.setPosition({0, 0, -5});
    frames(2);
    w.setPosition({0, 0, 0});
    frames(2);
    EXPECT_FALSE(scene().findAnywhere("Info")->activeSelf());
}

TEST_F(SceneBehavioursTest, AnInfoTriggerWithoutInfoStaysAndFailsAgainNextTime) {
    pad<trigger>();
    SceneObject& w = walker("Walker", "Player", {0, 0, -5});
    for (int entry = 0; entry < 2; ++entry) {
        frames(1);
        w.setPosition({0, 0, 0});
        frames(2);
        // The walker must leave before it can enter again. The frame at the start of the next pass
        // lets the engine see it outside, so two passes give two entries and two diagnostics.
        w.setPosition({0, 0, -5});
    }
    step(1);
    EXPECT_NE(scene().find("Pad"), nullptr);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre(HasSubstr("field 'Info' is empty"), HasSubstr("field 'Info' is empty")));
}

class ShakeTest : public EngineFixture {
protected:
    // Members are initialised in the order of their declaration: rest, lamp, shake. Moving shake
    // above lamp would add the component through a reference that is not bound yet.
    ShakeTest() : lamp(emptyScene().createObject("Lamp")), shake(lamp.add<Shake>()) {
        lamp.setPosition(rest);
        shake.curve = Curve::constant(0.5f);
    }
    const Vec3 rest{1, 3, -2};
    SceneObject& lamp;
    Shake& shake;
};

TEST_F(ShakeTest, AShakeStaysWithinTheCurvesStrengthAndEndsExactlyAtRest) {
    shake.start = true;
    int moved = 0;
    int frame = 0;
    // Nothing is pending until the first frame has started the routine, hence the exception for
    // frame 0. The cap of 120 ends the loop if the shake does not stop by itself.
    for (; frame < 120 && (frame == 0 || scene().scheduler().pending() > 0); ++frame) {
        // Lifting the lamp by 10 shows that each pass places it relative to the stored rest
        // position; an offset added to the current position would break the 0.5 bound.
        if (frame > 0) lamp.setPosition(lamp.position() + Vec3{0, 10, 0});  // overridden by the next pass
        frames(1);
        EXPECT_LE(distance(lamp.position(), rest), 0.5f + 1e-5f) << "frame " << frame;
        moved += lamp.position() != rest;
    }
    EXPECT_FALSE(shake.start) << "the flag is cleared when the shake begins";
    EXPECT_EQ(lamp.position(), rest) << "back exactly where it began";
    EXPECT_NEAR(frame, 61, 1) << "one second of frames, then the last pass";
    EXPECT_GT(moved, 55);
}

TEST_F(ShakeTest, ADurationOfZeroOrLessDoesNotMoveTheObject) {
    for (float duration : {0.0f, -1.0f}) {
        shake.duration = duration;
        shake.start = true;
        frames(1);
        EXPECT_EQ(lamp.position(), rest) << duration;
        // The routine must not linger for another frame, or the next duration in the loop would
        // start with it still pending.
        EXPECT_EQ(scene().scheduler().pending(), 0u) << "the routine ended at once";
    }
}

TEST_F(ShakeTest, AtTimeScaleZeroAShakeJittersOnAtConstantStrengthAndNeverEnds) {
    shake.curve = Curve({{0, 0, 0, 0}, {1, 1, 0, 0}});  // strength grows with time
    shake.start = true;
    frames(10);
    engine.time().setScale(0);
    std::vector<Vec3> seen;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        seen.push_back(lamp.position());
    }
    // Ten frames ran before time stopped, so the elapsed time of the shake, and with it the
    // strength read from the curve, stays at this value for all 300 frames.
    const float strength = shake.curve.evaluate(10 * kFrame);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_NE(seen[i], seen[i - 1]) << "a new jitter every frame";
        EXPECT_LE(distance(seen[i], rest), strength + 1e-5f) << "at the strength of when time stopped";
    }
    engine.time().setScale(1);
    // The shake lasts one second and ten frames of it are already spent, so 1.1 s is enough to
    // reach its end.
    step(1.1);
    EXPECT_EQ(lamp.position(), rest);
}

TEST_F(SceneBehavioursTest, AHeadFacesThePlayerEveryFrameAndStaysPutWithoutOne) {
    SceneObject& head = scene().createObject("Head");
    head.setPosition({0, 2, 0});
    auto& look = head.add<headLook>();
    frames(2);
    expectSameRotation(head.rotation(), Quat::identity(), "no player: unchanged");
    SceneObject& player = scene().createObject("Player");
    look.player = &player;
    // The three places lie to the side at head height, behind, and above at an angle, so a head
    // that turned only about the vertical axis would fail the last one.
    for (Vec3 at : {Vec3{5, 2, 0}, Vec3{0, 2, -5}, Vec3{3, 6, 4}}) {
        player.setPosition(at);
        frames(1);
        expectNear(head.forward(), normalized(at - head.position()), "faces the player");
    }
    EXPECT_THAT(recorder.diagnostics(), IsEmpty());
}

}  // namespace
