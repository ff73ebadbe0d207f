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
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiLayout.h"
#include "game/GameComponents.h"
#include "game/flow/GoalLine.h"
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

// The panel a UI element is placed in: its nearest ancestor with a panel, or none (the screen).
const SceneObject* panelOf(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p->find<Panel>()) return p;
    return nullptr;
}

bool overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Phones held either way, from 9:21 to 21:9, a high-density one, and the desktop's screens: with
// the scene as it starts and with each of its panels shown, every element lies on the screen,
// every button is a thumb high, and no button covers another beside it or a panel placed before it.
TEST_F(BundledContent, EveryScreenOfEverySceneFitsPortraitAndLandscapePhones) {
    auto library = ContentLibrary::load(HOLDPOINT_CONTENT_DIR, registry);
    const ScreenSize screens[] = {{390, 844}, {844, 390}, {360, 840}, {840, 360}, {1170, 2532, 3},
                                  {405, 720}, {960, 540}, {1280, 720}, {1680, 720}};
    for (int index = 0; index < library->sceneCount(); ++index) {
        Engine engine;
        library->installInto(engine);
        engine.activate(index);
        engine.frame(1.0f / 60);
        std::vector<SceneObject*> panels{nullptr};
        for (SceneObject* o : engine.scene().objectsInOrder())
            if (o->find<Panel>() && !o->activeSelf()) panels.push_back(o);
        for (SceneObject* shown : panels) {
            if (shown) shown->setActive(true);
            for (const ScreenSize& screen : screens) {
                SCOPED_TRACE(library->sceneFile(index) + (shown ? " with " + shown->path() : "") + " on " +
                             std::to_string(int(screen.width)) + "x" + std::to_string(int(screen.height)));
                UiLayout layout;
                layout.build(engine.scene(), screen);
                const auto& items = layout.items();
                for (std::size_t i = 0; i < items.size(); ++i) {
                    const UiRect& r = items[i].rect;
                    const std::string name = items[i].object->path();
                    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.width + 0.01f &&
                                r.y + r.height <= screen.height + 0.01f)
                        << name << " at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
                    if (items[i].kind != UiItem::Kind::Button) continue;
                    EXPECT_GE(r.height, UiLayout::kThumbPoints * screen.pixelRatio - 0.01f) << name;
                    for (std::size_t j = 0; j < i; ++j) {
                        const bool beside = panelOf(*items[j].object) == panelOf(*items[i].object);
                        const bool blocks = items[j].kind == UiItem::Kind::Button || items[j].kind == UiItem::Kind::Panel;
                        // A plain button is the tap area of what lies under it on its own object.
                        if (items[i].plain && items[j].object == items[i].object) continue;
                        EXPECT_FALSE(beside && blocks && items[j].object != panelOf(*items[i].object) &&
                                     overlap(r, items[j].rect))
                            << name << " covers " << items[j].object->path();
                    }
                }
            }
            if (shown) shown->setActive(false);
        }
    }
    resetGameStatics();
}

// The goal line opens on the level's number and name, in play order, so the player knows where
// they are whichever way they came in.
TEST_F(BundledContent, EveryLevelOpensOnItsNumberAndName) {
    auto library = ContentLibrary::load(HOLDPOINT_CONTENT_DIR, registry);
    for (int index = 2; index < library->sceneCount(); ++index) {
        SCOPED_TRACE(library->sceneFile(index));
        Engine engine;
        library->installInto(engine);
        engine.activate(index);
        engine.frame(1.0f / 60);
        const SceneObject* line = nullptr;
        for (SceneObject* o : engine.scene().objectsInOrder())
            if (o->find<GoalLine>()) line = o;
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->get<TextLabel>().text.rfind("Level " + std::to_string(index - 1) + ": ", 0), 0u)
            << line->get<TextLabel>().text;
        resetGameStatics();
    }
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
