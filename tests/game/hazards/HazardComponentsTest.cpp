#include "game/hazards/HazardComponents.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "support/EngineFixture.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/EngineComponents.h"
#include "game/hazards/MovableObs.h"
#include "game/hazards/WallMovable.h"

namespace {

namespace fs = std::filesystem;

class HazardComponents : public EngineFixture {
protected:
    HazardComponents() {
        registerEngineComponents(registry);
        registerHazardComponents(registry);
        folder = fs::temp_directory_path() / ("holdpoint-hazards-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    ~HazardComponents() override { fs::remove_all(folder); }

    void load(const std::string& sceneJson) {
        const fs::path file = folder / "hazards.json";
        std::ofstream(file) << sceneJson;
        engine.scenes().setBuildList(ContentLibrary::loadScene(file, registry)->buildList());
        engine.activate(0);
    }

    ComponentRegistry registry;
    fs::path folder;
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
