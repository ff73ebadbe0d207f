#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/window/TouchHoldButton.h"
#include "app/window/TouchStick.h"
#include "engine/Engine.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiLayout.h"

namespace {

TEST(TouchStickTest, SitsInTheLowerLeftCornerAndTakesPressesNearItOnly) {
    const TouchStick stick = TouchStick::on({1280, 720});
    EXPECT_FLOAT_EQ(stick.radius, 79.2f);
    EXPECT_LT(stick.centre.x, 1280 / 4);
    EXPECT_GT(stick.centre.y, 720 * 3 / 4);
    EXPECT_TRUE(stick.grabs(stick.centre));
    EXPECT_TRUE(stick.grabs({stick.centre.x + 1.2f * stick.radius, stick.centre.y}));
    EXPECT_FALSE(stick.grabs({stick.centre.x + 1.4f * stick.radius, stick.centre.y}));
    EXPECT_FALSE(stick.grabs({640, 360}));
}

// On a phone the stick is a thumb's sweep wide whatever the pixel density, and it and the hold
// buttons keep above a panel that lies across the bottom of a portrait screen (a level's hint),
// where the UI would take the thumb's presses.
TEST(TouchStickTest, OnAPhoneIsAThumbWideAndKeepsAboveTheUiInItsCorner) {
    EXPECT_GE(TouchStick::on({1170, 2532, 3}).radius, 56 * 3);
    Engine engine;
    engine.activate([](Scene& scene) {
        Panel& hint = scene.createObject("Hint").add<Panel>();
        hint.anchorX = 0.5f;
        hint.anchorY = 0.87f;
        hint.width = 820;
        hint.height = 112;
    });
    const ScreenSize phone{390, 844};
    UiLayout layout;
    layout.build(engine.scene(), phone);
    const UiRect hint = layout.items().at(0).rect;
    const TouchStick corner = TouchStick::on(phone), stick = TouchStick::on(phone, &layout);
    EXPECT_TRUE(hint.contains(corner.centre));
    EXPECT_EQ(stick.centre.x, corner.centre.x);
    EXPECT_LT(stick.centre.y + 1.3f * stick.radius, hint.y);
    EXPECT_GT(stick.centre.y, phone.height / 2);
    // The hold buttons in the other corner move up together, as a pair.
    const auto [jump, crouch] = TouchHoldButton::on(phone, &layout);
    const auto corner2 = TouchHoldButton::on(phone);
    EXPECT_LT(corner2[1].centre.y - 1.1f * corner2[1].radius, hint.y + hint.height);
    EXPECT_LT(crouch.centre.y + 1.1f * crouch.radius, hint.y);
    EXPECT_FLOAT_EQ(crouch.centre.y - jump.centre.y, corner2[1].centre.y - corner2[0].centre.y);
}

TEST(TouchStickTest, GivesAxesUpTheScreenForwardFullAtThePushOfAThumbAndNoLongerThanOne) {
    const TouchStick stick{{100, 600}, 80};
    struct Case {
        ScreenPoint at;
        TouchStick::Axes axes;
    };
    const Case cases[] = {
        {{100, 600}, {0, 0}},          // the centre: standing still
        {{103, 605}, {0, 0}},          // a resting thumb a little off the centre: still
        {{100, 532}, {0, 1}},          // up the screen is forward, at full speed inside the rim
        {{100, 640}, {0, -0.52f}},     // half way down: back at about half speed
        {{140, 600}, {0.52f, 0}},      // right
        {{500, 600}, {1, 0}},          // far beyond the rim: full right, not five times
        {{300, 400}, {0.71f, 0.71f}},  // a diagonal beyond the rim keeps unit length
        {{99.8f, 520}, {0, 1}},        // a hair to the left rounds to no left, not -0
    };
    for (const Case& c : cases) {
        const TouchStick::Axes axes = stick.axesAt(c.at);
        EXPECT_FLOAT_EQ(axes.x, c.axes.x) << c.at.x << ", " << c.at.y;
        EXPECT_FALSE(std::signbit(axes.x) && axes.x == 0) << c.at.x << ", " << c.at.y;
        EXPECT_FLOAT_EQ(axes.y, c.axes.y) << c.at.x << ", " << c.at.y;
    }
}

// The same push the same length any way round gives the same speed, in the push's direction:
// a gentle diagonal is not snapped onto an axis, and a longer push is never slower.
TEST(TouchStickTest, APushKeepsItsDirectionAndItsSpeedGrowsWithItsLengthEveryWayRound) {
    const TouchStick stick{{100, 600}, 80};
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const float a = static_cast<float>(degrees) * 3.14159265f / 180;
        float slower = 0;
        for (float share : {0.2f, 0.3f, 0.5f, 0.7f}) {
            const float dx = std::cos(a) * share * stick.radius, dy = std::sin(a) * share * stick.radius;
            const TouchStick::Axes axes = stick.axesAt({stick.centre.x + dx, stick.centre.y - dy});
            const float speed = std::hypot(axes.x, axes.y);
            SCOPED_TRACE(std::to_string(degrees) + " degrees, " + std::to_string(share) + " of the radius");
            EXPECT_GT(speed, slower);
            EXPECT_NEAR(std::cos(a) * axes.y, std::sin(a) * axes.x, 0.01f) << "off the push's direction";
            EXPECT_GT(std::cos(a) * axes.x + std::sin(a) * axes.y, 0) << "pointing back";
            const float straight = stick.axesAt({stick.centre.x + share * stick.radius, stick.centre.y}).x;
            EXPECT_NEAR(speed, straight, 0.015f) << "a different speed than straight right";
            slower = speed;
        }
    }
}

// Jump above crouch in the lower right, clear of each other and of the stick, on a wide screen
// and a phone held upright.
TEST(TouchStickTest, TheHoldButtonsSitApartInTheLowerRightCorner) {
    for (const ScreenSize screen : {ScreenSize{1280, 720}, ScreenSize{450, 800}}) {
        SCOPED_TRACE(screen.width);
        const auto [jump, crouch] = TouchHoldButton::on(screen);
        const TouchStick stick = TouchStick::on(screen);
        EXPECT_EQ(jump.line(true), "input jump on");
        EXPECT_EQ(crouch.line(false), "input crouch off");
        EXPECT_GT(jump.centre.x, screen.width * 3 / 4);
        EXPECT_LT(jump.centre.y, crouch.centre.y);
        EXPECT_LT(crouch.centre.y + crouch.radius, screen.height);
        EXPECT_FALSE(jump.grabs(crouch.centre));
        EXPECT_FALSE(crouch.grabs({crouch.centre.x, crouch.centre.y - 1.2f * crouch.radius}));
        EXPECT_FALSE(stick.grabs(crouch.centre));
        EXPECT_FALSE(crouch.grabs(stick.centre));
    }
}

}  // namespace
