#include "game/hazards/HazardComponents.h"

#include "support/ContentFixture.h"

#include "game/hazards/MovableObs.h"
#include "game/hazards/WallMovable.h"

namespace {

class HazardComponents : public ContentFixture {
protected:
    HazardComponents() { registerHazardComponents(registry); }
    void load(const std::string& sceneJson) { loadScene(sceneJson, "hazards.json"); }
};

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

}  // namespace
