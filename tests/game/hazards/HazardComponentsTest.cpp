/*
 * Loads small scenes written as JSON and checks that the values arrive in the hazard components.
 * The component types are registered when the fixture is built, before a test loads anything; a
 * test then looks objects up by name and reads their fields, or catches the error that refuses the
 * content.
 */
#include "game/hazards/HazardComponents.h"

#include "support/ContentFixture.h"

#include <gmock/gmock.h>

#include "engine/content/ContentError.h"
#include "game/hazards/BreakableWindow.h"
#include "game/hazards/MovableObs.h"
#include "game/hazards/Shake.h"
#include "game/hazards/WallMovable.h"

namespace {

class HazardComponents : public ContentFixture {
protected:
    // Loading depends on this registration, since the JSON names component types by string.
    HazardComponents() { registerHazardComponents(registry); }
    void load(const std::string& sceneJson) { loadScene(sceneJson, "hazards.json"); }
};

// The mover's offset is applied along z when it is not horizontal: placed at z = 2 with offset 2,
// it ends at 4. This happens although the component is disabled.
TEST_F(HazardComponents, LevelContentSetsEveryConfiguredFieldByItsName) {
    load(R"({"objects": [
        {"name": "Wall", "components": [{"type": "WallMovable", "isDown": false, "isRandom": false, "speed": 4}]},
        {"name": "MovingWood", "position": [1, 0, 2], "components": [
            {"type": "MovableObs", "enabled": false, "distance": 7, "horizontal": false, "speed": 1.5, "offset": 2}]}
    ]})");
    const auto& wall = scene().require("Wall").get<WallMovable>();
    EXPECT_FALSE(wall.isDown);
    EXPECT_FALSE(wall.isRandom);
    EXPECT_EQ(wall.speed, 4.0f);
    SceneObject& wood = scene().require("MovingWood");
    const auto& mover = wood.get<MovableObs>();
    EXPECT_EQ(mover.distance, 7.0f);
    EXPECT_FALSE(mover.horizontal);
    EXPECT_EQ(mover.speed, 1.5f);
    EXPECT_EQ(mover.offset, 2.0f);
    EXPECT_FALSE(mover.enabled());
    EXPECT_EQ(wood.position(), (Vec3{1, 0, 4})) << "placed switched off, it still gets its offset at load";
}

// The clip is given by its key in the scene's table of clips and arrives as the clip itself. Curve
// keys are pairs of time and value, so the curve reads 0.25 at time 1.
TEST_F(HazardComponents, APaneAndAShakeAreConfiguredFromContent) {
    load(R"({"clips": {"crack": {"length": 0.4}}, "objects": [
        {"name": "Pane", "components": [{"type": "BreakableWindow", "layer": 12, "partsX": 3, "partsY": 4,
            "preCalculate": false, "addTorques": false, "hideSplintersInHierarchy": false, "useCollision": false,
            "health": 7.5, "destroySplintersTime": 9, "breakingSound": "crack", "isBroken": true}]},
        {"name": "Lamp", "components": [{"type": "Shake", "start": true, "duration": 2, "curve": [[0, 0], [1, 0.25]]}]}
    ]})");
    const auto& window = scene().require("Pane").get<BreakableWindow>();
    EXPECT_EQ(window.layer, 12);
    EXPECT_EQ(window.partsX, 3);
    EXPECT_EQ(window.partsY, 4);
    EXPECT_FALSE(window.preCalculate);
    EXPECT_FALSE(window.addTorques);
    EXPECT_FALSE(window.hideSplintersInHierarchy);
    EXPECT_FALSE(window.useCollision);
    EXPECT_EQ(window.health, 7.5f);
    EXPECT_EQ(window.destroySplintersTime, 9.0f);
    EXPECT_EQ(window.breakingSound->name, "crack");
    EXPECT_TRUE(window.isBroken);
    const auto& shake = scene().require("Lamp").get<Shake>();
    EXPECT_TRUE(shake.start);
    EXPECT_EQ(shake.duration, 2.0f);
    EXPECT_EQ(shake.curve.evaluate(1), 0.25f);
}

// Each case puts one bad field into an otherwise minimal pane.
TEST_F(HazardComponents, ALayerOrAGridOutsideItsRangeIsAContentError) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("layer": 32)", "field 'layer': must be from 0 to 31, not "},
        {R"("layer": -1)", "field 'layer': must be from 0 to 31, not "},
        {R"("partsX": -2)", "field 'partsX': must be from 0 to 100"},
        {R"("partsY": 1000)", "field 'partsY': must be from 0 to 100"},
    };
    for (const auto& [field, expected] : cases) {
        try {
            load(std::string(R"({"objects": [{"name": "Pane", "components": [{"type": "BreakableWindow", )") + field + "}]}]}");
            // Reached only if loading did not throw; without it an accepted value would let the
            // test pass unnoticed.
            ADD_FAILURE() << field << " was accepted";
        } catch (const ContentError& e) {
            // The message must also name the object and the component, so that the faulty place in
            // the content can be found.
            EXPECT_THAT(std::string(e.what()), testing::HasSubstr("object 'Pane', component 'BreakableWindow', " + std::string(expected)));
        }
    }
}

}  // namespace
