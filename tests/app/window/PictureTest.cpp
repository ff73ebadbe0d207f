#include <gtest/gtest.h>

#include "PictureFixture.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"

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

// Wherever the player stands in the lock's zone, up to its edge nearest the wheels, its body never
// hides a wheel's digit or the code's plaque; the view glides in rather than cutting, so the frame
// after the switch is not the close-up yet.
TEST_F(PictureTest, TheCodeLockCloseUpShowsEveryWheelsDigitWhereverThePlayerStands) {
    auto white = [](Picture::Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    start(3);
    const SceneObject& zone = *engine.scene().findAnywhere("Lock Zone");
    const ColliderShape shape = zone.find<Collider>()->shape();
    // The player's capsule (radius 0.5) still overlapping the zone by a hair.
    const float nearest = zone.position().z + shape.center.z + shape.size.z / 2 + 0.45f;
    const float side = shape.size.x / 2 - 0.2f;
    const struct {
        const char* where;
        Vec3 at;
    } stands[] = {
        {"the middle of the zone", {zone.position().x + shape.center.x, 1, zone.position().z + shape.center.z}},
        {"the zone's edge nearest the wheels", {zone.position().x, 1, nearest}},
        {"in front of the first wheel", {zone.position().x - side, 1, nearest}},
        {"in front of the last wheel", {zone.position().x + side, 1, nearest}},
    };
    for (const auto& stand : stands) {
        SCOPED_TRACE(stand.where);
        start(3);
        play("frames 1\nmove Player " + std::to_string(stand.at.x) + " 1 " + std::to_string(stand.at.z) +
             "\nframes 2\nexpect active Lock Camera");
        Picture gliding = shoot();
        play("wait 0.5");
        Picture closeUp = shoot();
        Camera* camera = Camera::main(engine.scene());
        ASSERT_NE(camera, nullptr);
        for (const char* digit : {"Lock/Wheel 1/Digit", "Lock/Wheel 2/Digit", "Lock/Wheel 3/Digit"}) {
            SCOPED_TRACE(digit);
            const auto at = camera->worldToScreen(engine.scene().findAnywhere(digit)->position(), engine.screen());
            ASSERT_TRUE(at);
            const UiRect area = around(*at, 30);
            EXPECT_GT(closeUp.count(area, white), 150);
            EXPECT_GT(closeUp.differenceIn(gliding, area), 20);
        }
        // The code's plaque on the vault wall is in the close-up too, clear of the HUD.
        const SceneObject* plaque = engine.scene().findAnywhere("Code Plaque/Code");
        ASSERT_NE(plaque, nullptr);
        const auto code = camera->worldToScreen(plaque->position(), engine.screen());
        ASSERT_TRUE(code);
        EXPECT_GT(code->y, 120);
        EXPECT_GT(closeUp.count(around(*code, 30), white), 100);
    }
}

// An 8 is a 3 with its left strokes drawn in as well: a lone digit gets room for every stroke.
TEST_F(PictureTest, AWheelShowingEightLightsMoreOfItselfThanOneShowingThree) {
    auto white = [](Picture::Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    auto whiteOfDigit = [&](int taps) {
        start(3);
        std::string lines = "frames 1\nmove Player 7.2 1 1.25\nwait 0.6\nexpect active Lock Camera";
        for (int i = 0; i < taps; ++i) lines += "\ntap \"Wheel 3\"";
        play(lines + "\nwait 1");
        Camera* camera = Camera::main(engine.scene());
        const auto at = camera->worldToScreen(engine.scene().findAnywhere("Lock/Wheel 3/Digit")->position(), engine.screen());
        return at ? shoot().count(around(*at, 40), white) : 0;
    };
    const int three = whiteOfDigit(2), eight = whiteOfDigit(7);
    EXPECT_GT(three, 150);
    EXPECT_GT(eight, three + three / 4);
}

}  // namespace
