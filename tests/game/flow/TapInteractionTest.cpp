/*
 * Checks taps from the pointer press through the camera ray to the carry controller of the prop
 * that was hit. The first collider that counts decides the tap, its tag selects the controller,
 * and the object's name goes to the game log after that controller has been called. The tests read
 * the result from the prop's parent, its play count and that log, which runs on across freshLevel.
 */
#include "support/PropFixture.h"

#include "game/flow/characterControls.h"

namespace {

/// A camera at the origin looking along +z, the level controller, and props placed in front.
class TapInteraction : public PropFixture {
protected:
    void freshLevel() override {
        PropFixture::freshLevel();
        scene().createObject("Main Camera").add<Camera>();
        scene().createObject("Player").add<characterControls>();
    }

    /// Presses the pointer at the screen centre (straight ahead) for one frame.
    void tapCentre() {
        engine.pointer().press({engine.screen().width / 2, engine.screen().height / 2});
        frames(1);
        // A press that stays down counts only once, so without the release a second tapCentre
        // would do nothing.
        engine.pointer().release();
    }
};

TEST_F(TapInteraction, ReachEndsAtOneHundredUnits) {
    struct Case {
        float distance;
        bool reached;
    };
    // The two distances lie just either side of the limit of 100.
    for (Case c : {Case{99, true}, Case{101, false}}) {
        SCOPED_TRACE(c.distance);
        freshLevel();
        // The front face of the box sits at the distance.
        SceneObject& usb = prop("Usb", "Usb", {0, 0, c.distance + 0.25f});
        tapCentre();
        EXPECT_EQ(usb.parent() == holdPoint, c.reached);
    }
    // The log spans both cases, so its single entry is the tap at 99; the one at 101 left nothing.
    EXPECT_EQ(recorder.log(), (std::vector<std::string>{"Usb"}));
}

TEST_F(TapInteraction, OnlyTheFirstColliderAlongTheRayCountsAndLayerTwoIsSkipped) {
    SceneObject& card = prop("Card", "Card", {0, 0, 10});
    // The glass stands at 5, in front of the card at 10, so it would take the tap if its layer
    // counted.
    SceneObject& glass = scene().createObject("Glass");
    glass.setPosition({0, 0, 5});
    glass.setLayer(2);
    glass.add<BoxCollider>();
    tapCentre();
    EXPECT_EQ(card.parent(), holdPoint) << "layer 2 lets the tap through";

    // The hammer at 30 is tagged, but the wall at 20 is hit first and ends the search.
    SceneObject& hammer = prop("Hammer", "Hammer", {0, 0, 30});
    SceneObject& wall = scene().createObject("Wall");
    wall.setPosition({0, 0, 20});
    wall.add<BoxCollider>().setSize({4, 4, 0.5f});
    holdPoint->setPosition({50, 0, 0});  // out of the ray's way
    tapCentre();
    EXPECT_EQ(hammer.parent(), nullptr);
    EXPECT_EQ(recorder.log(), (std::vector<std::string>{"Card"})) << "a wall or untagged object logs nothing";
}

TEST_F(TapInteraction, EachTagCallsItsOwnCarryControllerOnceAndLogsTheName) {
    SceneObject& egg = prop("Egg", "Egg", {0, 0, 10});
    // An egg that also carries the other controller: the tap must use the egg's.
    auto& wrongController = egg.add<PickUpController>();
    // A separate destination makes a wrong choice visible: the egg would end up here and not at
    // holdPoint.
    SceneObject& otherHold = scene().createObject("Other hold");
    otherHold.setPosition({-40, 0, 0});
    wrongController.theDest = &otherHold;
    tapCentre();
    EXPECT_EQ(egg.parent(), holdPoint);
    EXPECT_FALSE(PickUpEgg::check);

    freshLevel();
    SceneObject& card2 = prop("Card 2", "Card2", {0, 0, 10});
    tapCentre();
    EXPECT_EQ(plays(card2), 1);
    EXPECT_EQ(recorder.log(), (std::vector<std::string>{"Egg", "Card 2"}));
}

TEST_F(TapInteraction, AHeldPropIsTappedAgainAndARefusedEggIsStillLogged) {
    SceneObject& usb = prop("Usb", "Usb", {0, 0, 4});
    // With the hold point on the ray, the prop is still in the tap's path once it is held.
    holdPoint->setPosition({0, 0, 4});
    tapCentre();
    tapCentre();
    EXPECT_EQ(plays(usb), 2);
    // This flag is static and freshLevel leaves it as set, so the new egg is refused: the
    // controller logs "fullOfEggs" first, and the tap then logs the name.
    PickUpEgg::check = false;
    freshLevel();
    prop("Egg", "Egg", {0, 0, 4});
    tapCentre();
    EXPECT_EQ(recorder.log(), (std::vector<std::string>{"Usb", "Usb", "fullOfEggs", "Egg"}));
}

TEST_F(TapInteraction, TapsWorkWhilePausedAndAHeldPressCountsOnce) {
    SceneObject& usb = prop("Usb", "Usb", {0, 0, 10});
    holdPoint->setPosition({0, 0, 10});
    engine.time().setScale(0);
    engine.pointer().press({engine.screen().width / 2, engine.screen().height / 2});
    // Twenty frames of one press at time scale 0 must give one pick-up, not twenty.
    frames(20);
    engine.pointer().release();
    frames(1);
    EXPECT_EQ(plays(usb), 1);
    EXPECT_EQ(recorder.log(), (std::vector<std::string>{"Usb"}));
}

TEST_F(TapInteraction, WithoutACameraOrACarryControllerTheFrameStopsAndTheNextRuns) {
    // The object has a tag that taps respond to but no controller behind it, so the call fails
    // before the name is logged.
    SceneObject& stray = scene().createObject("Stray remote");
    stray.setTag("Remot");
    stray.setPosition({0, 0, 10});
    stray.add<BoxCollider>();
    tapCentre();
    EXPECT_TRUE(recorder.log().empty());
    EXPECT_EQ(recorder.diagnostics().size(), 1u);

    scene().require("Main Camera").setActive(false);
    tapCentre();
    tapCentre();
    // Two taps without a camera repeat the same failure: the first is reported at once, and
    // running on for a second brings the summary. With the stray remote's report that makes three.
    step(1);
    ASSERT_EQ(recorder.diagnostics().size(), 3u);
    EXPECT_TRUE(recorder.diagnostics()[2].ends_with("(repeated 2 times)")) << "one per pressed frame without a camera";
}

}  // namespace
