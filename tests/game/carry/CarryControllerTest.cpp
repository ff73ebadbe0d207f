/*
 * Picks up and releases props through PickUpController and PickUpEgg and checks parent, physics,
 * drawing, sound and scene afterwards. A pick-up hangs the prop at the fixture's hold point; a
 * release detaches it and frees a shared static flag, check. For eggs that flag also gates the
 * next pick-up: true means no egg is held, false refuses one. Steps that are expected to fail run
 * through scene().guarded, which turns the failure into a recorder diagnostic the test can count.
 */
#include "support/PropFixture.h"

namespace {

using CarryController = PropFixture;

// Compares addresses, so only a direct child of this very hold point counts as held.
bool held(const SceneObject& prop, const SceneObject& holdPoint) { return prop.parent() == &holdPoint; }

TEST_F(CarryController, RemotePickUpAttachesItAndWakesTheDroneAndSpheres) {
    SceneObject& remote = prop("Remote", "Remot", {3, 0.5f, 3}, 1);
    // The turn makes the forward check below meaningful: with an unturned hold point, a pick-up
    // that ignored rotation could pass too.
    holdPoint->setRotation(Quat::euler({0, 90, 0}));
    remote.get<PickUpController>().PickUpCake();
    EXPECT_TRUE(held(remote, *holdPoint));
    EXPECT_LT(distance(remote.position(), holdPoint->position()), 1e-5f);
    EXPECT_LT(distance(remote.forward(), holdPoint->forward()), 1e-5f);
    // The remote has a single box and loses it, while the props with two boxes keep their first
    // one on.
    EXPECT_FALSE(remote.get<BoxCollider>().enabled());
    EXPECT_FALSE(remote.get<RigidBody>().useGravity());
    EXPECT_TRUE(remote.get<RigidBody>().freezeRotation());
    EXPECT_TRUE(remote.get<MeshRenderer>().enabled()) << "the remote stays drawn";
    EXPECT_EQ(plays(remote), 1);
    EXPECT_TRUE(scene().require("Drone100 (1)").get<Animator>().enabled());
    EXPECT_TRUE(scene().require("Drone100 (1)").get<AudioSource>().enabled());
    EXPECT_TRUE(scene().require("Sphere_1").get<AutoRotate>().enabled());
    EXPECT_TRUE(scene().require("Sphere_2").get<AutoRotate>().enabled());
}

TEST_F(CarryController, SeveralPropsHangAtTheHoldPointAndFollowIt) {
    std::vector<SceneObject*> props = {&prop("Remote", "Remot", {3, 0.5f, 0}, 1), &prop("Usb", "Usb", {4, 0.5f, 0}),
                                       &prop("Hammer", "Hammer", {5, 0.5f, 0}), &prop("Card", "Card", {6, 0.5f, 0})};
    for (SceneObject* p : props) p->get<PickUpController>().PickUpCake();
    // The hold point moves only after all pick-ups, so the props can reach the new place only by
    // following it.
    holdPoint->setPosition({10, 1.5f, -3});
    frames(10);
    for (SceneObject* p : props) {
        SCOPED_TRACE(p->name());
        EXPECT_TRUE(held(*p, *holdPoint));
        EXPECT_LT(distance(p->position(), holdPoint->position()), 1e-3f);
    }
    // props[0], the remote, is left out because it has one box and stays drawn.
    for (SceneObject* p : {props[1], props[2], props[3]}) {
        EXPECT_TRUE(p->get<BoxCollider>(0).enabled()) << "the first box stays on for taps";
        EXPECT_FALSE(p->get<BoxCollider>(1).enabled());
        EXPECT_FALSE(p->get<MeshRenderer>().enabled());
    }
    // Carrying these props never claims the flag, which is why four can hang at once; a held egg
    // sets its own flag to false.
    EXPECT_TRUE(PickUpController::check);
}

TEST_F(CarryController, PickingUpAHeldPropAgainRunsTheWholeSequenceAgain) {
    SceneObject& usb = prop("Usb", "Usb", {2, 0.5f, 0});
    usb.get<PickUpController>().PickUpCake();
    usb.get<PickUpController>().PickUpCake();
    // A second play shows that the repeated call is not skipped for a prop that is already held.
    EXPECT_EQ(plays(usb), 2);
    EXPECT_TRUE(held(usb, *holdPoint));
}

TEST_F(CarryController, PropsWithTooFewBoxCollidersAreLeftUntouched) {
    for (const char* tag : {"Usb", "Egg"}) {
        SCOPED_TRACE(tag);
        SceneObject& p = prop(std::string("Thin") + tag, tag, {2, 0.5f, 0}, 1);
        // The explicit return type is needed because the two returns have different types; both
        // convert to the Component base that guarded takes.
        auto& pick = [&]() -> Component& {
            if (auto* egg = p.find<PickUpEgg>()) return *egg;
            return p.get<PickUpController>();
        }();
        scene().guarded(pick, "PickUpCake", [&] {
            if (auto* egg = p.find<PickUpEgg>())
                egg->PickUpCake();
            else
                p.get<PickUpController>().PickUpCake();
        });
        // The missing second box has to be noticed before the first change, otherwise the prop
        // would be left half picked up: attached, say, but with its gravity still on.
        EXPECT_EQ(p.parent(), nullptr);
        EXPECT_TRUE(p.get<RigidBody>().useGravity());
        EXPECT_TRUE(p.get<BoxCollider>().enabled());
        EXPECT_EQ(plays(p), 0);
    }
    // A failed egg pick-up must not claim the flag, or later eggs would be refused although none
    // is held.
    EXPECT_TRUE(PickUpEgg::check);
    EXPECT_EQ(recorder.diagnostics().size(), 2u);
}

TEST_F(CarryController, OneEggAtATimeUntilAnEggIsReleased) {
    SceneObject& first = prop("Egg 1", "Egg", {2, 0.5f, 0});
    SceneObject& second = prop("Egg 2", "Egg", {3, 0.5f, 0});
    first.get<PickUpEgg>().PickUpCake();
    EXPECT_FALSE(PickUpEgg::check);
    // The egg already in hand is refused as well, so this call and the next each log one
    // "fullOfEggs".
    first.get<PickUpEgg>().PickUpCake();
    second.get<PickUpEgg>().PickUpCake();
    EXPECT_EQ(recorder.log(), (std::vector<std::string>{"fullOfEggs", "fullOfEggs"}));
    EXPECT_EQ(second.parent(), nullptr);
    EXPECT_EQ(second.position(), (Vec3{3, 0.5f, 0}));

    first.get<PickUpEgg>().DropCake();
    // Releasing an egg also deactivates it, unlike the props of PickUpController, which stay in
    // the level.
    EXPECT_FALSE(first.activeSelf());
    second.get<PickUpEgg>().PickUpCake();
    EXPECT_TRUE(held(second, *holdPoint));
    EXPECT_FALSE(second.get<MeshRenderer>().enabled());
}

TEST_F(CarryController, ReleasingAPropThatIsNotHeldOnlyRestoresGravityAndItsFirstBox) {
    SceneObject& card = prop("Card", "Card", {2, 0.5f, 0});
    SceneObject& egg = prop("Egg", "Egg", {3, 0.5f, 0});
    // Gravity, the first box and both flags start in the opposite state, so each check below can
    // only pass if the release itself set the value.
    card.get<RigidBody>().setUseGravity(false);
    card.get<BoxCollider>(0).setEnabled(false);
    PickUpController::check = false;
    PickUpEgg::check = false;  // another egg is held
    card.get<PickUpController>().DropCake();
    egg.get<PickUpEgg>().DropCake();
    EXPECT_EQ(card.position(), (Vec3{2, 0.5f, 0}));
    EXPECT_TRUE(card.get<RigidBody>().useGravity());
    EXPECT_TRUE(card.get<BoxCollider>(0).enabled());
    EXPECT_TRUE(PickUpController::check);
    // The release frees the flag without asking whether this egg was the one that claimed it.
    EXPECT_TRUE(PickUpEgg::check);
    EXPECT_FALSE(egg.activeSelf());
}

TEST_F(CarryController, ReleaseDetachesButLeavesTheRestOfThePickUp) {
    SceneObject& hammer = prop("Hammer", "Hammer", {2, 0.5f, 0});
    hammer.get<PickUpController>().PickUpCake();
    // Taken while the hammer is still a child of the hold point; clearing the parent must keep the
    // world position and not reinterpret the local one.
    Vec3 at = hammer.position();
    hammer.get<PickUpController>().DropCake();
    EXPECT_EQ(hammer.parent(), nullptr);
    EXPECT_LT(distance(hammer.position(), at), 1e-5f);
    // A release does not undo the whole pick-up: rotation stays frozen, the second box off and the
    // mesh hidden.
    EXPECT_TRUE(hammer.get<RigidBody>().freezeRotation());
    EXPECT_FALSE(hammer.get<BoxCollider>(1).enabled());
    EXPECT_FALSE(hammer.get<MeshRenderer>().enabled());
}

TEST_F(CarryController, AHeldEggGoneWithItsSceneHoldsNoEggAnyMore) {
    // No reference to this egg is kept, because it goes away with the scene that freshLevel
    // replaces.
    prop("Egg", "Egg", {2, 0.5f, 0}).get<PickUpEgg>().PickUpCake();
    EggHolder::eggCount = 3;
    freshLevel();
    EXPECT_TRUE(PickUpEgg::check);
    // The count is meant to outlive the level while the held flag is not, so both are checked
    // after the same restart.
    EXPECT_EQ(EggHolder::eggCount, 3);
    SceneObject& egg = prop("Egg", "Egg", {2, 0.5f, 0});
    egg.get<PickUpEgg>().PickUpCake();
    EXPECT_TRUE(held(egg, *holdPoint));
    EXPECT_TRUE(recorder.log().empty());
}

TEST_F(CarryController, OnlyTheEggThatIsHeldFreesTheFlagWhenItGoes) {
    SceneObject& lying = prop("Egg 1", "Egg", {2, 0.5f, 0});
    SceneObject& carried = prop("Egg 2", "Egg", {3, 0.5f, 0});
    SceneObject& dropped = prop("Egg 3", "Egg", {4, 0.5f, 0});
    carried.get<PickUpEgg>().PickUpCake();
    // Destroying an egg nobody carries must leave the flag claimed by Egg 2. The flag then runs
    // false, true at the release of Egg 3, false at the pick-up of Egg 4, and stays false when Egg
    // 2 goes.
    lying.destroy();
    frames(1);
    EXPECT_FALSE(PickUpEgg::check);
    // A release frees the flag; the egg that was held then goes without touching a later pick-up.
    dropped.get<PickUpEgg>().DropCake();
    SceneObject& next = prop("Egg 4", "Egg", {5, 0.5f, 0});
    next.get<PickUpEgg>().PickUpCake();
    carried.destroy();
    frames(1);
    EXPECT_FALSE(PickUpEgg::check);
}

TEST_F(CarryController, RemoteWithoutItsDroneStopsAtThatStepWithTheEarlierStepsDone) {
    SceneObject& remote = prop("Remote", "Remot", {3, 0.5f, 3}, 1);
    // An inactive drone counts as absent for the pick-up, which fails there. Attaching and the
    // sound come before that step and remain; the spheres come after it and keep still.
    scene().require("Drone100 (1)").setActive(false);
    auto& controller = remote.get<PickUpController>();
    scene().guarded(controller, "PickUpCake", [&] { controller.PickUpCake(); });
    EXPECT_TRUE(held(remote, *holdPoint));
    EXPECT_EQ(plays(remote), 1);
    EXPECT_FALSE(scene().require("Sphere_1").get<AutoRotate>().enabled());
    ASSERT_EQ(recorder.diagnostics().size(), 1u);
    EXPECT_NE(recorder.diagnostics()[0].find("Drone100 (1)"), std::string::npos);
}

// The player walks the hold point into a wall and back, as in the egg room: what it carries must
// come back out with it, and a release must let it fall where it is, not fly off.
TEST_F(CarryController, PropsDrivenIntoAWallStayWithTheHoldPointAndFallWhenReleased) {
    SceneObject& floor = scene().createObject("Floor");
    // The floor's top lies at y = -0.5 + 0.5 = 0 and the wall fills z from 4.75 to 5.25, so a hold
    // point at 5.1 is inside it.
    floor.setPosition({0, -0.5f, 0});
    floor.add<BoxCollider>().setSize({20, 1, 20});
    SceneObject& wall = scene().createObject("Wall");
    wall.setPosition({0, 2, 5});
    wall.add<BoxCollider>().setSize({20, 4, 0.5f});
    SceneObject& card = prop("Card", "Card", {1, 0.25f, 0});
    SceneObject& blue = prop("Card2", "Card2", {-1, 0.25f, 0});
    SceneObject& egg = prop("Egg", "Egg", {2, 0.25f, 0});
    std::vector<SceneObject*> carried = {&card, &blue, &egg};
    card.get<PickUpController>().PickUpCake();
    blue.get<PickUpController>().PickUpCake();
    egg.get<PickUpEgg>().PickUpCake();
    auto walkTo = [&](float z) {
        for (int i = 0; i < 60; ++i) {
            Vec3 at = holdPoint->position();
            // Dividing the remaining way by the remaining frames gives equal steps that end
            // exactly on z: from 5.1 back to 0 each is 0.085, and in the last frame the divisor is
            // 1.
            holdPoint->setPosition({at.x, at.y, at.z + (z - at.z) / (60 - i)});
            frames(1);
        }
    };
    walkTo(5.1f);  // well into the wall
    frames(30);
    walkTo(0);
    frames(30);
    for (SceneObject* p : carried) {
        SCOPED_TRACE(p->name());
        EXPECT_LT(distance(p->position(), holdPoint->position()), 0.05f);
        // A carried body that gathered speed against the wall would shoot off once released, so
        // position alone is not enough.
        EXPECT_LT(length(p->get<RigidBody>().velocity()), 0.05f);
    }
    // The egg is not released here, since its release would deactivate it and leave nothing to
    // fall.
    card.get<PickUpController>().DropCake();
    blue.get<PickUpController>().DropCake();
    step(2);
    for (SceneObject* p : {&card, &blue}) {
        SCOPED_TRACE(p->name());
        // Released side by side, the two cards push apart a little, then rest on the floor.
        EXPECT_LT(length(Vec3{p->position().x, 0, p->position().z}), 1.5f);
        EXPECT_NEAR(p->position().y, 0.25f, 0.1f) << "it fell to the floor";
        EXPECT_LT(length(p->get<RigidBody>().velocity()), 0.05f);
    }
}

}  // namespace
