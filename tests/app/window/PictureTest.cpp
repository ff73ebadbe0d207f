#include <gtest/gtest.h>

#include "PictureFixture.h"
#include "engine/media/Camera.h"

namespace {

class PictureTest : public PictureFixture {};

bool barGreen(Picture::Rgb c) { return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 60; }
bool eggWhite(Picture::Rgb c) { return c.r > 170 && c.g > 160 && c.b > 120 && c.r - c.b < 90; }

UiRect around(ScreenPoint p, float half) { return {p.x - half, p.y - half, 2 * half, 2 * half}; }

TEST_F(PictureTest, EveryBundledSceneDrawsMoreThanOneFlatColour) {
    start(0);
    for (int index = 0; index < engine.scenes().sceneCount(); ++index) {
        SCOPED_TRACE("scene " + std::to_string(index));
        engine.activate(index);
        engine.frame(PlaythroughRunner::kFrame);
        Picture p = shoot();
        ASSERT_EQ(p.width, 1280);
        EXPECT_GT(p.distinctColours(), 12);
        EXPECT_LT(p.largestColourShare(), 0.99);
    }
}

TEST_F(PictureTest, TheLoadingBarFillsVisiblyAsTheMenuLoads) {
    start(0);
    play("wait 0.5");
    Picture early = shoot();
    const UiRect bar = rectOf("Canvas/ProgressBar");
    play("wait 3");
    Picture later = shoot();
    const int before = early.count(bar, barGreen), after = later.count(bar, barGreen);
    EXPECT_GT(before, 0);
    // 0.125 a second: three seconds more is six times the half second's fill.
    EXPECT_GT(after, 4 * before);
}

// The pick-up switches the prop's own renderer off; its look is drawn by child objects, so the
// carried prop shows in front of the player.
TEST_F(PictureTest, ATappedPropLeavesItsPlaceAndShowsAtThePlayersHoldPoint) {
    start(2);
    play("frames 1");
    Camera* camera = Camera::main(engine.scene());
    ASSERT_NE(camera, nullptr);
    const ScreenPoint egg = *camera->worldToScreen(engine.scene().require("Egg 7").position(), engine.screen());
    Picture before = shoot();
    EXPECT_GT(before.count(around(egg, 5), eggWhite), 60);
    play("tap Egg 7\nframes 30\nexpect parent \"Egg 7\" HoldPoint");
    const ScreenPoint held = *camera->worldToScreen(engine.scene().require("Egg 7").position(), engine.screen());
    Picture after = shoot();
    EXPECT_EQ(after.count(around(egg, 5), eggWhite), 0);
    EXPECT_GT(after.count(around(held, 5), eggWhite), 40);
}

TEST_F(PictureTest, ThePausePanelChangesThePictureWhereItLiesAndNowhereElse) {
    start(2);
    play("frames 1");
    Picture running = shoot();
    play("press PauseButton\nframes 1\nexpect active PausePanel");
    Picture paused = shoot();
    const UiRect panel = rectOf("Canvas/PausePanel");
    EXPECT_GT(panel.width, 100);
    EXPECT_GT(paused.differenceIn(running, panel), 20);
    // The top left corner, clear of the panel and of the HUD that the panel hides.
    EXPECT_LT(paused.differenceIn(running, UiRect{0, 0, 200, 120}), 1);

    play("press ResumeButton\nframes 1\nexpect inactive PausePanel");
    EXPECT_LT(shoot().differenceIn(running, panel), 8);
}

TEST_F(PictureTest, TheCodeLockCloseUpShowsTheWheelsDigits) {
    start(3);
    play("walk Player 0 1 -2.5 8\nframes 2\nexpect active Lock Camera");
    Picture closeUp = shoot();
    // Three white digits on the wheels, in the middle of the picture.
    auto white = [](Picture::Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    EXPECT_GT(closeUp.count(UiRect{340, 160, 600, 400}, white), 300);
}

}  // namespace
