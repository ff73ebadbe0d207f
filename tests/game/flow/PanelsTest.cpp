/*
 * Checks two panel helpers in small hand-built levels: one hides the HUD while a listed panel is
 * active, the other picks what the win panel shows according to the level's place in the build
 * list. The tests switch panels directly and look up child objects by name to see the effect.
 */
#include "support/EngineFixture.h"

#include "game/flow/HudGuard.h"
#include "game/flow/LastLevelWin.h"

namespace {

// Two levels, each with a HUD, a pause and a win panel, and the win panel's next-level control and
// finished line.
class PanelsTest : public EngineFixture {
protected:
    void SetUp() override {
        // The two empty scenes fill indices 0 and 1, which puts the levels at 2 and 3, with 3 the
        // last.
        std::vector<BuildEntry> entries{{"loading", [](Scene&) {}}, {"menu", [](Scene&) {}}};
        for (const char* name : {"level1", "level2"}) entries.push_back({name, buildLevel});
        engine.scenes().setBuildList(std::move(entries));
    }
    static void buildLevel(Scene& s) {
        SceneObject& hud = s.createObject("HUD");
        s.createObject("PauseButton", &hud);
        SceneObject& pause = s.createObject("PausePanel");
        SceneObject& win = s.createObject("WinPanel");
        SceneObject& next = s.createObject("NextButton", &win);
        SceneObject& finished = s.createObject("FinishedText", &win);
        finished.setActive(false);
        pause.setActive(false);
        win.setActive(false);
        auto& guard = s.createObject("Canvas").add<HudGuard>();
        guard.hud = &hud;
        guard.panels = {&win, &pause};
        auto& last = win.add<LastLevelWin>();
        last.next = &next;
        last.finished = &finished;
    }
    // find passes over an object under an inactive parent, where findAnywhere does not. That is
    // why PauseButton can tell whether the HUD is hidden.
    bool active(const char* name) { return scene().find(name) != nullptr; }
};

TEST_F(PanelsTest, TheHudIsHiddenWhileAnyPanelIsUp) {
    engine.activate(2);
    frames(1);
    EXPECT_TRUE(active("PauseButton"));
    SceneObject& pause = *scene().findAnywhere("PausePanel");
    SceneObject& win = *scene().findAnywhere("WinPanel");
    pause.setActive(true);
    frames(1);
    EXPECT_FALSE(active("PauseButton"));
    // One panel opens and the other closes before the guard's next frame, so the HUD must stay
    // hidden through the handover.
    win.setActive(true);
    pause.setActive(false);
    frames(1);
    EXPECT_FALSE(active("PauseButton"));
    win.setActive(false);
    frames(1);
    EXPECT_TRUE(active("PauseButton"));
}

TEST_F(PanelsTest, OnlyTheLastLevelsWinPanelSaysTheGameIsFinishedInsteadOfOfferingTheNext) {
    for (int level : {2, 3}) {
        engine.activate(level);
        frames(1);
        // No frame runs before the checks: the choice between the two children is made as the
        // panel becomes active.
        scene().findAnywhere("WinPanel")->setActive(true);
        const bool last = level == 3;
        EXPECT_EQ(active("NextButton"), !last) << level;
        EXPECT_EQ(active("FinishedText"), last) << level;
    }
}

}  // namespace
