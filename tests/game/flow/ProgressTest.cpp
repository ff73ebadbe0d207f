/*
 * Checks how far the player has got, as kept in the engine's store, and how the menu uses it.
 * Opening or winning a level raises the stored build index; a menu opened later reads it to decide
 * which buttons to show and which levels may be opened. The store outlives scene changes within a
 * test, so the order in which levels and menus are activated matters.
 */
#include "support/EngineFixture.h"

#include "game/flow/LevelProgress.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/StartScene.h"

namespace {

// A menu with Continue and a level select of three buttons, and three levels that keep progress.
class ProgressTest : public EngineFixture {
protected:
    void SetUp() override {
        std::vector<BuildEntry> entries{{"loading", [](Scene&) {}}, {"menu", buildMenu}};
        for (const char* name : {"level1", "level2", "level3"})
            entries.push_back({name, [](Scene& s) {
                                   SceneObject& win = s.createObject("WinPanel");
                                   win.setActive(false);
                                   s.createObject("Canvas").add<LevelProgress>().winPanel = &win;
                               }});
        engine.scenes().setBuildList(std::move(entries));
    }
    static void buildMenu(Scene& s) {
        auto& select = s.createObject("Menu").add<LevelSelect>();
        select.continueButton = &s.createObject("ContinueButton");
        for (const char* name : {"Level1Button", "Level2Button", "Level3Button"}) select.levelButtons.emplace_back(&s.createObject(name));
    }
    int reached() { return LevelProgress::reached(engine.store()); }
    // Raising the panel is all that a win takes here; the frame lets LevelProgress notice it.
    void win() {
        scene().findAnywhere("WinPanel")->setActive(true);
        frames(1);
    }
    // Builds the menu again on each call, so its buttons reflect the store at that moment. A
    // LevelSelect from an earlier call belongs to an earlier scene.
    LevelSelect& menu() {
        engine.activate(1);
        frames(1);
        return scene().require("Menu").get<LevelSelect>();
    }
    bool active(const char* name) { return scene().find(name) != nullptr; }
};

TEST_F(ProgressTest, ALevelIsReachedWhenItOpensAndTheNextOnceItIsWonNeverLess) {
    engine.activate(2);
    EXPECT_EQ(reached(), 2);
    win();
    EXPECT_EQ(reached(), 3);
    engine.activate(4);
    win();
    EXPECT_EQ(reached(), 4);  // no level after the last
    // Going back to index 2 would store less than the 4 already reached, so the value stays.
    engine.activate(2);
    EXPECT_EQ(reached(), 4);
}

TEST_F(ProgressTest, TheMenuOffersContinueAndTheLevelsReachedOnly) {
    menu();
    EXPECT_FALSE(active("ContinueButton"));
    EXPECT_TRUE(active("Level1Button"));
    EXPECT_FALSE(active("Level2Button"));

    // Winning index 2 makes 3 reached, which shows the first two level buttons and leaves the
    // third, index 4, hidden.
    engine.activate(2);
    win();
    LevelSelect& select = menu();
    EXPECT_TRUE(active("ContinueButton"));
    EXPECT_TRUE(active("Level2Button"));
    EXPECT_FALSE(active("Level3Button"));

    recorder.clear();
    select.Open(4);  // not reached: nothing
    frames(1);
    EXPECT_EQ(scene().buildIndex(), 1);
    select.Continue();
    frames(1);
    EXPECT_EQ(scene().buildIndex(), 3);
    // The single advert belongs to Continue; the refused Open asked for none.
    EXPECT_EQ(recorder.ads(), (std::vector<std::string>{"interstitial:shown"}));
}

TEST_F(ProgressTest, ProgressBeyondTheBuildListContinuesAtItsLastLevel) {
    // Index 9 lies past the last scene, 4, so all three buttons show and Continue is held to 4.
    engine.store().setInt(LevelProgress::kReachedKey, 9);
    LevelSelect& select = menu();
    EXPECT_TRUE(active("Level3Button"));
    select.Continue();
    frames(1);
    EXPECT_EQ(scene().buildIndex(), 4);
}

TEST_F(ProgressTest, PlayAndTheLevelButtonsStartAtTheBuildListsFirstLevel) {
    // The entries are copied out first because setBuildList replaces the whole list; the scenes
    // stay the same and only the first level's index changes.
    std::vector<BuildEntry> entries;
    for (int i = 0; i < engine.scenes().sceneCount(); ++i) entries.push_back(engine.scenes().entry(i));
    engine.scenes().setBuildList(std::move(entries), 3);  // 2 is now a screen before the levels
    LevelSelect& select = menu();
    EXPECT_FALSE(active("ContinueButton"));
    EXPECT_TRUE(active("Level1Button"));
    EXPECT_FALSE(active("Level2Button"));
    // Index 2 exists in the list but lies before the first level, so Open ignores it and the menu
    // stays.
    select.Open(2);
    frames(1);
    EXPECT_EQ(scene().buildIndex(), 1);
    select.Open(3);
    frames(1);
    EXPECT_EQ(scene().buildIndex(), 3);

    menu();
    scene().createObject("Start").add<StartScene>().Play();
    frames(1);
    EXPECT_EQ(scene().buildIndex(), 3);
}

}  // namespace
