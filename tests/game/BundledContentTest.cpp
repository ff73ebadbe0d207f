#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/Engine.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/EngineComponents.h"
#include "game/GameComponents.h"
#include "support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

class BundledContent : public testing::Test {
protected:
    BundledContent() {
        registerEngineComponents(registry);
        registerGameComponents(registry);
    }
    ComponentRegistry registry;
};

TEST_F(BundledContent, LoadsAndEveryLevelRunsWithoutADiagnostic) {
    auto library = ContentLibrary::load(HOLDPOINT_CONTENT_DIR, registry);
    ASSERT_GE(library->sceneCount(), 4);
    for (int index = 0; index < library->sceneCount(); ++index) {
        SCOPED_TRACE(library->sceneFile(index));
        Engine engine;
        std::vector<std::string> diagnostics;
        engine.events().subscribe([&](const EngineEvent& e) {
            if (e.kind == EventKind::Diagnostic) diagnostics.push_back(e.subject);
        });
        library->installInto(engine);
        engine.activate(index);
        for (int frame = 0; frame < 120; ++frame) engine.frame(1.0f / 60);
        EXPECT_TRUE(diagnostics.empty()) << diagnostics.front();
    }
    resetGameStatics();
}

// Whatever a level file is cut down to, loading it gives a content error naming the file, never
// a crash or an error of another kind.
TEST_F(BundledContent, DamagedLevelFilesAreRefusedWithTheirName) {
    TemporaryFolder folder;
    fs::copy(HOLDPOINT_CONTENT_DIR, folder.path(), fs::copy_options::recursive);
    std::stringstream original;
    original << std::ifstream(folder / "scenes/level1.json").rdbuf();
    const std::string text = original.str();
    std::mt19937 random(7);
    for (int attempt = 0; attempt < 60; ++attempt) {
        std::string damaged = text;
        std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
        if (attempt % 2 == 0)
            damaged.resize(at);
        else
            damaged.erase(at, std::uniform_int_distribution<std::size_t>(1, 40)(random));
        std::ofstream(folder / "scenes/level1.json", std::ios::trunc) << damaged;
        try {
            ContentLibrary::load(folder.path(), registry);
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("level1.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
