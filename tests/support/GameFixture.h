/*
 * Sets up a small game flow for tests: useBuildList hands the engine a list of scene builders,
 * startAt activates one by index, and controls and active then look into whichever scene is
 * current at the call. buildLevel wires a level by hand, giving the player's controller pointers
 * to objects of the same scene.
 */
#pragma once

#include "support/EngineFixture.h"

#include "engine/media/Animator.h"
#include "engine/ui/Slider.h"
#include "game/flow/Splash.h"
#include "game/flow/StartScene.h"
#include "game/flow/characterControls.h"

/// A build list of a loading screen, a start menu and `levels` small levels built in code, each
/// level with a player carrying the level controller and its panels.
class GameFixture : public EngineFixture {
protected:
    // Index 0 is "loading", 1 is "menu" and the levels begin at 2, so with levels = 2 the scene
    // "level2" is reached by startAt(3).
    void useBuildList(int levels = 1) {
        std::vector<BuildEntry> entries;
        entries.push_back({"loading", [](Scene& s) {
                               auto& bar = s.createObject("Bar").add<Slider>();
                               s.createObject("Loader").add<Splash>().progressSlider = &bar;
                           }});
        entries.push_back({"menu", [](Scene& s) { s.createObject("Menu").add<StartScene>(); }});
        for (int i = 0; i < levels; ++i) entries.push_back({"level" + std::to_string(i + 1), buildLevel});
        engine.scenes().setBuildList(std::move(entries));
    }

    static void buildLevel(Scene& s) {
        auto panel = [&](const char* name) {
            auto& o = s.createObject(name);
            // Panels begin inactive, so one found active later was switched on during the run.
            o.setActive(false);
            return &o;
        };
        SceneObject* win = panel("WinPanel");
        SceneObject* lost = panel("GameOverPanel");
        SceneObject* video = panel("RewardedVideoPanel");
        SceneObject* pause = panel("PausePanel");
        // No controller field is set to this panel, unlike the four above.
        panel("Hint");
        SceneObject& hintButton = s.createObject("HintButton");
        SceneObject& player = s.createObject("Player");
        player.setTag("Player");
        // The controller's player field gets the Animator on this child, not the Player object
        // itself.
        auto& model = s.createObject("Model", &player).add<Animator>();
        auto& controls = player.add<characterControls>();
        controls.player = &model;
        controls.Winpanel = win;
        controls.Gameoverpanel = lost;
        controls.RewardedVideoPanel = video;
        controls.PasuePanel = pause;
        controls.Hint_btn = &hintButton;
    }

    /// The current level's controller.
    characterControls& controls() { return scene().require("Player").get<characterControls>(); }
    bool active(const char* name) { return scene().find(name) != nullptr; }
    /// Starts the run at build index `index`.
    void startAt(int index) { engine.activate(index); }
};
