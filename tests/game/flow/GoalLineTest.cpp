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
    // Met out of order: the log line comes first and is passed over once the box is green.
    engine.log("open");
    frames(1);
    EXPECT_EQ(shown(line), "Open the box");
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

}  // namespace
