/*
 * Checks that the component turns its object by a rate per second of scaled time, and that level
 * content can create it by name with its defaults. Angles are measured between directions read
 * before and after a step.
 */
#include <gmock/gmock.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/effects/AutoRotate.h"
#include "engine/effects/EffectsComponents.h"
#include "support/EngineFixture.h"

namespace {

class AutoRotateTest : public EngineFixture {
protected:
    void SetUp() override { emptyScene(); }
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. The factor turns radians into degrees.
    static float angleBetween(Vec3 a, Vec3 b) { return std::acos(std::clamp(dot(normalized(a), normalized(b)), -1.0f, 1.0f)) * 57.29578f; }
};

TEST_F(AutoRotateTest, WhileSwitchedOnItTurnsItsObjectByTheRateAboutItsOwnAxis) {
    SceneObject& sphere = scene().createObject("Sphere");
    // Tilted so that turning about world y would swing its own up axis, which must stay put.
    sphere.setRotation(Quat::angleAxis(90, Vec3::right()));  // its own y now points along world z
    auto& spin = sphere.add<AutoRotate>();
    spin.degreesPerSecond = 45;
    Vec3 upBefore = sphere.up();
    frames(1);  // the start frame
    Vec3 forwardBefore = sphere.forward();
    step(1);

    EXPECT_NEAR(angleBetween(forwardBefore, sphere.forward()), 45, 0.5f);
    EXPECT_NEAR(angleBetween(upBefore, sphere.up()), 0, 0.01f);
}

TEST_F(AutoRotateTest, ItStandsStillSwitchedOffOrWhileTheTimeScaleIsZero) {
    SceneObject& sphere = scene().createObject("Sphere");
    auto& spin = sphere.add<AutoRotate>();
    spin.setEnabled(false);
    step(1);
    EXPECT_EQ(sphere.rotation(), Quat::identity());

    spin.setEnabled(true);
    engine.time().setScale(0);
    step(1);
    EXPECT_EQ(sphere.rotation(), Quat::identity());

    engine.time().setScale(1);
    step(1);
    // One second at the default 90 degrees per second; the switched-off and paused seconds before
    // it add nothing.
    EXPECT_NEAR(angleBetween(Vec3::forward(), sphere.forward()), 90, 2);
}

TEST(EffectsComponentsTest, LevelContentCanConfigureTheAutoRotation) {
    ComponentRegistry registry;
    registerEffectsComponents(registry);
    const ComponentType* type = registry.find("AutoRotate");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->field("axis")->kind, "vector");
    EXPECT_EQ(type->field("degreesPerSecond")->kind, "float");
    ComponentArenas arenas;
    auto made = type->make(arenas);
    EXPECT_EQ(static_cast<AutoRotate&>(*made).axis, Vec3::up());
    EXPECT_EQ(static_cast<AutoRotate&>(*made).degreesPerSecond, 90);
}

}  // namespace
