#include "app/window/PointerRouter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/window/GraphicsWindow.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "support/EngineFixture.h"

namespace {

using testing::ElementsAre;

// A 1280 × 720 screen with the stick at its lower left, the hold buttons at its lower right and
// one button in its upper right.
class PointerRouterTest : public EngineFixture {
protected:
    PointerRouterTest() {
        emptyScene();
        Button& pause = scene().createObject("PauseButton").add<Button>();
        pause.anchorX = 0.9f;
        pause.anchorY = 0.1f;
        layout.build(scene(), {1280, 720});
        const UiRect r = layout.itemFor(pause.object())->rect;
        onButton = {r.x + r.width / 2, r.y + r.height / 2};
        router.setScreen(layout, stick, holds);
    }

    UiLayout layout;
    const TouchStick stick = TouchStick::on({1280, 720});
    const std::array<TouchHoldButton, 2> holds = TouchHoldButton::on({1280, 720});
    const ScreenPoint onJump = holds[0].centre, onCrouch = holds[1].centre;
    ScreenPoint onButton;
    const ScreenPoint inWorld{640, 360};
    std::vector<std::string> lines;
    PointerRouter router{[this](const std::string& line) { lines.push_back(line); }};
    Pointer game;
};

TEST_F(PointerRouterTest, OneFingerWalksWhileAnotherTapsAndTheTapNeverSteers) {
    const ScreenPoint right{stick.centre.x + stick.radius, stick.centre.y};
    router.down(1, stick.centre);
    router.move(1, right, game);
    router.down(2, inWorld);
    // The tapping finger slides over the stick: it stays the game's pointer.
    router.move(2, {stick.centre.x, stick.centre.y - stick.radius}, game);
    EXPECT_FLOAT_EQ(game.position().y, stick.centre.y - stick.radius);
    router.move(1, {stick.centre.x, stick.centre.y - stick.radius}, game);
    router.up(2, inWorld);
    router.up(1, right);
    EXPECT_THAT(lines, ElementsAre("input move 1 0", "hold-pointer 640 360", "input move 0 1",
                                   "release-pointer", "input move 0 0"));
    EXPECT_FALSE(router.stickHeld());
    EXPECT_FALSE(router.anyHeld());
}

// A thumb on the stick walks while another holds jump (to rise in the weightless room); the
// action stays held while its key or any finger on its button is, wherever the finger slides.
TEST_F(PointerRouterTest, AHoldButtonHoldsItsActionBesideTheStickUntilItsLastHolderLetsGo) {
    router.down(1, {stick.centre.x, stick.centre.y - stick.radius});
    router.down(2, onJump);
    router.move(2, inWorld, game);
    EXPECT_FLOAT_EQ(game.position().x, 0);
    router.setKeyHeld(TouchHoldButton::Action::Jump, true);
    EXPECT_TRUE(router.buttonHeld(TouchHoldButton::Action::Jump));
    router.up(2, inWorld);
    router.setKeyHeld(TouchHoldButton::Action::Jump, false);
    router.down(3, onCrouch);
    router.down(4, onCrouch);
    router.up(3, onCrouch);
    router.up(4, onCrouch);
    router.up(1, stick.centre);
    EXPECT_THAT(lines, ElementsAre("input move 0 1", "input jump on", "input jump off", "input crouch on",
                                   "input crouch off", "input move 0 0"));
    EXPECT_FALSE(router.anyHeld());
}

TEST_F(PointerRouterTest, WhileOneFingerHoldsTheGamePointerOthersDoNothing) {
    router.down(1, inWorld);
    router.down(2, {100, 100});
    router.move(2, {120, 100}, game);
    router.up(2, {120, 100});
    EXPECT_THAT(lines, ElementsAre("hold-pointer 640 360"));
    EXPECT_FLOAT_EQ(game.position().x, 0);
    router.up(1, inWorld);
    EXPECT_EQ(lines.back(), "release-pointer");
}

TEST_F(PointerRouterTest, AButtonActsWhenLiftedOverItAndNeverReachesTheGame) {
    router.down(4, onButton);
    router.up(4, onButton);
    router.down(5, onButton);
    router.up(5, inWorld);  // slid off before lifting: nothing
    EXPECT_THAT(lines, ElementsAre("press PauseButton"));
}

TEST_F(PointerRouterTest, LettingGoOfTheStickHandsWalkingBackToTheKeys) {
    router.setKeyAxes(0, 1);
    router.down(1, {stick.centre.x - stick.radius, stick.centre.y});
    router.up(1, stick.centre);
    EXPECT_THAT(lines, ElementsAre("input move -1 0", "input move 0 1"));
}

TEST_F(PointerRouterTest, APressWhoseReleaseWasLostIsReleasedFirstAndTheMouseHovers) {
    router.down(1, inWorld);
    router.down(1, {100, 100});
    EXPECT_THAT(lines, ElementsAre("hold-pointer 640 360", "release-pointer", "hold-pointer 100 100"));
    router.up(1, {100, 100});
    // With nothing held the mouse moves the game's pointer; a stray release does nothing.
    router.move(WindowEvent::kMouse, {30, 40}, game);
    router.up(WindowEvent::kMouse, {30, 40});
    EXPECT_FLOAT_EQ(game.position().x, 30);
    EXPECT_EQ(lines.size(), 4u);
}

TEST_F(PointerRouterTest, TheStickLeavingWhileHeldStopsSteeringWithoutACrash) {
    router.down(1, stick.centre);
    router.setScreen(layout, std::nullopt);  // the menu came back under the thumb
    router.move(1, {stick.centre.x + stick.radius, stick.centre.y}, game);
    router.up(1, stick.centre);
    EXPECT_THAT(lines, ElementsAre("input move 0 0"));
}

// The free camera takes the hands: what they held is let go, and nothing acts when they lift
// (the window stops the walk itself).
TEST_F(PointerRouterTest, LettingGoReleasesTheGamePointerAndActsOnNoLaterLift) {
    const ScreenPoint right{stick.centre.x + stick.radius, stick.centre.y};
    router.down(1, right);
    router.down(2, inWorld);
    router.down(3, onButton);
    router.letGo();
    EXPECT_FALSE(router.stickHeld());
    EXPECT_FALSE(router.anyHeld());
    router.up(1, right);
    router.up(2, inWorld);
    router.up(3, onButton);
    EXPECT_THAT(lines, ElementsAre("input move 1 0", "hold-pointer 640 360", "release-pointer"));
}

}  // namespace
