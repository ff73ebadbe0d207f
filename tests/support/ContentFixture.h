#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/EngineComponents.h"
#include "support/EngineFixture.h"
#include "support/TemporaryFolder.h"

/// An engine fixture that builds scenes from level-content JSON, written into a folder of its
/// own. The engine's component types are registered; a test adds its own to `registry`.
class ContentFixture : public EngineFixture {
protected:
    ContentFixture() { registerEngineComponents(registry); }

    /// Writes `text` to `name` inside the folder (making its folders) and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        std::filesystem::path file = folder / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    /// Makes the scene file `sceneJson` the whole build list and activates it.
    Scene& loadScene(const std::string& sceneJson, const std::string& fileName = "scene.json") {
        engine.scenes().setBuildList(ContentLibrary::loadScene(write(fileName, sceneJson), registry)->buildList());
        engine.activate(0);
        return scene();
    }

    TemporaryFolder folder;
    ComponentRegistry registry;
};
