/*
 * Checks a sound button that keeps its setting in the engine's store and shows it in its label.
 * Toggling writes both at once, and a newly opened level reads the store again, so the setting
 * carries over from one level to the next.
 */
#include "support/EngineFixture.h"

#include "engine/ui/Button.h"
#include "game/flow/SoundSwitch.h"

namespace {

// A pause panel's sound button, in a level that can be opened again.
class SoundSwitchTest : public EngineFixture {
protected:
    void SetUp() override {
        engine.scenes().setBuildList({{"loading", [](Scene&) {}}, {"menu", [](Scene&) {}}, {"level1", [](Scene& s) {
                                          SceneObject& button = s.createObject("SoundButton");
                                          button.add<Button>().label = "Sound";
                                          button.add<SoundSwitch>();
                                      }}});
    }
    // Each call builds the level anew, so the button must be fetched again after reopening.
    SceneObject& open() {
        engine.activate(2);
        frames(1);
        return scene().require("SoundButton");
    }
    static const std::string& label(SceneObject& button) { return button.get<Button>().label; }
};

TEST_F(SoundSwitchTest, TogglingTurnsTheSoundOffAndOnInTheStoreAndOnTheButton) {
    SceneObject& button = open();
    EXPECT_EQ(label(button), "Sound: on");
    button.get<SoundSwitch>().Toggle();
    EXPECT_EQ(label(button), "Sound: off");
    // The store holds 1 for off and 0 for on; with nothing stored yet, the sound starts on.
    EXPECT_EQ(engine.store().getInt(SoundSwitch::kStoreKey), 1);
    button.get<SoundSwitch>().Toggle();
    EXPECT_EQ(label(button), "Sound: on");
    EXPECT_TRUE(button.get<SoundSwitch>().soundOn());
}

TEST_F(SoundSwitchTest, TheChoiceOutlivesTheLevelAndAStoreThatSaysOffFromBefore) {
    open().get<SoundSwitch>().Toggle();
    EXPECT_EQ(label(open()), "Sound: off") << "reopened";
    // Writing the store directly changes no live button; the next opened level picks it up.
    engine.store().setInt(SoundSwitch::kStoreKey, 0);
    EXPECT_EQ(label(open()), "Sound: on");
}

}  // namespace
