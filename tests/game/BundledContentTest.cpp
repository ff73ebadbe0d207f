#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/Engine.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/EngineComponents.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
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

// How far a collider reaches across the floor from its object's position, whichever way the
// object turns about the vertical.
float reachAcrossTheFloor(const Collider& collider, Vec3 scale) {
    ColliderShape shape = collider.shape();
    float offset = std::hypot(shape.center.x * scale.x, shape.center.z * scale.z);
    float across = std::max(std::abs(scale.x), std::abs(scale.z));
    switch (shape.kind) {
        case ShapeKind::Box: return offset + std::hypot(shape.size.x * scale.x, shape.size.z * scale.z) / 2;
        case ShapeKind::Capsule:
            if (shape.direction != 1) return offset + std::max(shape.height / 2, shape.radius) * across;
            return offset + shape.radius * across;
        case ShapeKind::Sphere: return offset + shape.radius * across;
        case ShapeKind::ConvexMesh: break;
    }
    return std::numeric_limits<float>::infinity();
}

// An enemy turns as it walks, and its navigation keeps its centre one agent radius away from
// walls: a catching volume that reaches further, facing some way, catches a player through a thin
// wall.
TEST_F(BundledContent, EveryEnemyCatchesOnlyWithinTheClearanceItsNavigationKeepsFromWalls) {
    auto library = ContentLibrary::load(HOLDPOINT_CONTENT_DIR, registry);
    int enemies = 0;
    for (int index = 0; index < library->sceneCount(); ++index) {
        Engine engine;
        library->installInto(engine);
        engine.activate(index);
        float clearance = Navigation::settingsOf(engine.scene()).agentRadius;
        for (SceneObject* o : engine.scene().objectsInOrder()) {
            if (o->tag() != "Enemy" || !o->find<NavAgent>()) continue;
            ++enemies;
            for (Collider* c : o->all<Collider>())
                if (c->isTrigger())
                    EXPECT_LE(reachAcrossTheFloor(*c, o->worldScale()), clearance - 0.05f)
                        << o->path() << " in " << library->sceneFile(index);
        }
    }
    EXPECT_GE(enemies, 4);
    resetGameStatics();
}

// A player who has just (re)started a level and stands still to look around is never caught:
// no patrol reaches the start room early, whatever the random walk points turn out to be.
TEST_F(BundledContent, APlayerStandingStillForFifteenSecondsAfterAStartIsNotCaught) {
    auto library = ContentLibrary::load(HOLDPOINT_CONTENT_DIR, registry);
    for (int index = 2; index < library->sceneCount(); ++index) {
        for (std::uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u}) {
            Engine engine;
            engine.random().reseed(seed);
            std::string caughtBy;
            engine.events().subscribe([&](const EngineEvent& e) {
                if (e.kind == EventKind::Loss && caughtBy.empty()) caughtBy = e.subject.empty() ? "?" : e.subject;
            });
            library->installInto(engine);
            engine.activate(index);
            for (int frame = 0; frame < 15 * 60 && caughtBy.empty(); ++frame) engine.frame(1.0f / 60);
            EXPECT_EQ(caughtBy, "") << library->sceneFile(index) << ", seed " << seed;
            resetGameStatics();
        }
    }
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
