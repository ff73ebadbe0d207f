#include "support/EngineFixture.h"

#include "engine/media/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "game/carry/EggHolder.h"
#include "game/common/Colors.h"
#include "game/flow/GoalLine.h"
#include "game/flow/GoalStep.h"

namespace {

class GoalLineTest : public EngineFixture {
protected:
    void SetUp() override {
        EggHolder::eggCount = 0;
        emptyScene(2);
    }
    void TearDown() override { EggHolder::eggCount = 0; }
    using EngineFixture::step;

    GoalStep& step(SceneObject& line, std::string text) {
        auto& s = line.add<GoalStep>();
        s.text = std::move(text);
        return s;
    }
    std::string shown(const SceneObject& line) { return line.get<TextLabel>().text; }
};

TEST_F(GoalLineTest, TheLineMovesOnAsTheLevelAdvances) {
    SceneObject& card = scene().createObject("Card");
    card.setActive(false);
    SceneObject& box = scene().createObject("Box");
    box.add<MeshRenderer>().material = std::make_shared<Material>("red", Rgba{1, 0, 0, 1});
    SceneObject& line = scene().createObject("Goal");
    line.add<TextLabel>();
    line.add<GoalLine>();
    step(line, "Eggs in the holders: {count} of 2").eggs = 2;
    step(line, "Bring the card to the reader").used = &card;
    step(line, "Open the box").green = &box;
    step(line, "Wait for the door").log = "open";
    step(line, "Go to the finish");

    frames(1);
    EXPECT_EQ(shown(line), "Eggs in the holders: 0 of 2");
    EggHolder::eggCount = 1;
    frames(1);
    EXPECT_EQ(shown(line), "Eggs in the holders: 1 of 2");
    // The holders count on past the goal (the quirk of the shared count): the step is met.
    EggHolder::eggCount = 3;
    frames(1);
    EXPECT_EQ(shown(line), "Bring the card to the reader");
    // A card not yet revealed is not a card used: it must be seen first, then go.
    frames(2);
    EXPECT_EQ(shown(line), "Bring the card to the reader");
    card.setActive(true);
    frames(1);
    card.setActive(false);
    frames(1);
    EXPECT_EQ(shown(line), "Open the box");
    // A later step met first moves the line past the earlier one: the door opened anyway.
    engine.log("open");
    frames(1);
    EXPECT_EQ(shown(line), "Go to the finish");
    box.get<MeshRenderer>().ownMaterial().setColor(kGreen);
    frames(1);
    EXPECT_EQ(shown(line), "Go to the finish");
    // Met stays met, whatever happens after.
    EggHolder::eggCount = 0;
    frames(1);
    EXPECT_EQ(shown(line), "Go to the finish");
}

TEST_F(GoalLineTest, AStepWaitsForEveryConditionItSetsAndAGoneObjectCountsAsUsed) {
    SceneObject& coins = scene().createObject("Coins");
    coins.setActive(false);
    SceneObject& card = scene().createObject("Card");
    SceneObject& line = scene().createObject("Goal");
    line.add<TextLabel>();
    line.add<GoalLine>();
    GoalStep& both = step(line, "Open the lock and hand in the card");
    both.shown = &coins;
    both.used = &card;
    step(line, "Done");
    frames(1);
    card.destroy();
    frames(2);
    EXPECT_EQ(shown(line), "Open the lock and hand in the card");
    coins.setActive(true);
    frames(1);
    EXPECT_EQ(shown(line), "Done");
}

// The holders bring the key card up once a run, when the shared count reaches six (it then moves
// on to seven). A play that opens with that spent counts its own eggs, as the egg room's recount
// brings the key card up at six of them; otherwise the run's count is the one to show.
TEST_F(GoalLineTest, EggsCountForThisPlayOnceTheRunsKeyCardRevealIsSpent) {
    struct Case {
        const char* what;
        int countAtOpen;
        int countAfter;
        const char* expected;
    };
    const Case cases[] = {
        {"first play: six eggs", 5, 7, "Bring the key card to the reader"},
        {"a restart with eggs counted: they still count", 3, 4, "Eggs in the holders: 4 of 6"},
        {"a replay: the earlier play's eggs do not", 7, 10, "Eggs in the holders: 3 of 6"},
        {"a replay: six eggs of this play", 7, 13, "Bring the key card to the reader"},
        {"a replay after two eggs in one frame went past six", 8, 13, "Eggs in the holders: 5 of 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyScene(2);
        EggHolder::eggCount = c.countAtOpen;
        SceneObject& line = scene().createObject("Goal");
        line.add<TextLabel>();
        line.add<GoalLine>();
        step(line, "Eggs in the holders: {count} of 6").eggs = 6;
        step(line, "Bring the key card to the reader");
        frames(1);
        EggHolder::eggCount = c.countAfter;
        frames(1);
        EXPECT_EQ(shown(line), c.expected);
    }
}

TEST_F(GoalLineTest, TheTitleComesFirstThenTheGoalFlashesWhenItChanges) {
    SceneObject& line = scene().createObject("Goal");
    auto& label = line.add<TextLabel>();
    auto& goal = line.add<GoalLine>();
    goal.title = "Level 1: the egg room";
    step(line, "Eggs in the holders: {count} of 1").eggs = 1;
    step(line, "Go to the finish");
    frames(1);
    EXPECT_EQ(shown(line), "Level 1: the egg room");
    step(2.9);
    EXPECT_EQ(shown(line), "Level 1: the egg room");
    step(0.2);
    EXPECT_EQ(shown(line), "Eggs in the holders: 0 of 1");
    EXPECT_EQ(label.color, (Rgba{1, 1, 1, 1})) << "not new: it was the goal from the start";
    EggHolder::eggCount = 1;
    frames(1);
    EXPECT_EQ(shown(line), "Go to the finish");
    EXPECT_EQ(label.color, goal.newColor);
    step(goal.newSeconds + 0.1);
    EXPECT_EQ(label.color, (Rgba{1, 1, 1, 1}));
}

}  // namespace
