#include "engine/ui/UiLayout.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace {

class UiLayoutTest : public EngineFixture {
protected:
    template <class T>
    T& element(const std::string& name, SceneObject* parent = nullptr) {
        return scene().createObject(name, parent).add<T>();
    }
    UiRect rectOf(const SceneObject& o) const {
        const UiItem* item = layout.itemFor(o);
        return item ? item->rect : UiRect{-1, -1, -1, -1};
    }

    UiLayout layout;
};

TEST_F(UiLayoutTest, AnchoredElementsSitWhereTheirAnchorSaysAndScaleWithTheScreenHeight) {
    emptyScene();
    Button& pause = element<Button>("PauseButton");
    pause.anchorX = 0.9f;
    pause.anchorY = 0.1f;
    pause.width = 160;
    pause.height = 60;
    layout.build(scene(), {1280, 720});
    EXPECT_EQ(rectOf(pause.object()), (UiRect{1152 - 80, 72 - 30, 160, 60}));
    layout.build(scene(), {1920, 1080});
    EXPECT_EQ(rectOf(pause.object()), (UiRect{1728 - 120, 108 - 45, 240, 90}));
}

TEST_F(UiLayoutTest, ElementsWithoutAnchorsStackDownTheMiddleOfTheirPanel) {
    emptyScene();
    SceneObject& canvas = scene().createObject("Canvas");
    Panel& panel = element<Panel>("PausePanel", &canvas);
    panel.anchorX = 0.25f;
    panel.anchorY = 0.5f;
    panel.width = 400;
    panel.height = 400;
    Button& resume = element<Button>("ResumeButton", &panel.object());
    // A plain object between a panel and its controls changes nothing.
    SceneObject& group = scene().createObject("Group", &panel.object());
    Button& home = element<Button>("HomeButton", &group);
    home.height = 100;
    layout.build(scene(), {1280, 720});

    const UiRect p = rectOf(panel.object());
    EXPECT_EQ(p, (UiRect{120, 160, 400, 400}));
    const UiRect a = rectOf(resume.object()), b = rectOf(home.object());
    // Default button 240 × 56, a gap of 14, then the 100 high one: 170 in all, centred in the panel.
    EXPECT_EQ(a, (UiRect{200, 160 + 115, 240, 56}));
    EXPECT_EQ(b, (UiRect{200, 160 + 115 + 70, 240, 100}));
}

TEST_F(UiLayoutTest, APanelsTitleKeepsItsBandAndTheStackCentresBelowIt) {
    emptyScene();
    Panel& panel = element<Panel>("PausePanel");
    panel.anchorX = panel.anchorY = 0.5f;
    panel.height = 380;
    panel.title = "Paused";
    std::vector<Button*> buttons;
    for (const char* name : {"ResumeButton", "RestartButton", "HomeButton", "SoundButton"})
        buttons.push_back(&element<Button>(name, &panel.object()));
    layout.build(scene(), {1280, 720});
    const UiRect p = rectOf(panel.object());
    // Four buttons of 56 with gaps of 14 (266) centred in the 304 below the 76 of the title.
    EXPECT_EQ(rectOf(buttons[0]->object()).y, p.y + 76 + 19);
    EXPECT_EQ(rectOf(buttons[3]->object()).y + 56, p.y + p.height - 19);
}

TEST_F(UiLayoutTest, InactiveAndSwitchedOffElementsAreNotPlacedAndSlidersShowTheirFill) {
    emptyScene();
    SceneObject& hidden = scene().createObject("Hidden");
    element<Button>("Inside", &hidden);
    hidden.setActive(false);
    element<Button>("Off").setEnabled(false);
    Slider& bar = element<Slider>("ProgressBar");
    bar.minValue = 0;
    bar.maxValue = 2;
    bar.setValue(0.5f);
    layout.build(scene(), {1280, 720});
    ASSERT_EQ(layout.items().size(), 1u);
    EXPECT_EQ(layout.items()[0].kind, UiItem::Kind::Slider);
    EXPECT_FLOAT_EQ(layout.items()[0].fill, 0.25f);
}

TEST_F(UiLayoutTest, APanelOverAButtonTakesThePointerFromIt) {
    emptyScene();
    Button& below = element<Button>("PauseButton");
    below.anchorX = below.anchorY = 0.5f;
    below.width = 400;
    Panel& panel = element<Panel>("PausePanel");
    panel.anchorX = panel.anchorY = 0.5f;
    Button& resume = element<Button>("ResumeButton", &panel.object());
    layout.build(scene(), {1280, 720});
    const UiRect r = rectOf(resume.object());
    const ScreenPoint onResume{r.x + r.width / 2, r.y + r.height / 2};
    EXPECT_EQ(layout.buttonAt(onResume), &resume);
    // Where the panel covers the pause button, the button is out of reach.
    const UiRect b = rectOf(below.object());
    const ScreenPoint onBelow{b.x + 5, b.y + 5};
    ASSERT_NE(layout.buttonAt(onBelow), &resume);
    ASSERT_TRUE(rectOf(panel.object()).contains(onBelow));
    EXPECT_EQ(layout.buttonAt(onBelow), nullptr);
    EXPECT_TRUE(layout.covers(onBelow));
    EXPECT_FALSE(layout.covers({2, 2}));

    panel.object().setActive(false);
    layout.build(scene(), {1280, 720});
    EXPECT_EQ(layout.buttonAt(onBelow), &below);
}

TEST_F(UiLayoutTest, ButtonsShowTheirLabelElseTheirNameInWords) {
    emptyScene();
    const std::pair<const char*, const char*> cases[] = {
        {"PauseRestartButton", "Pause Restart"}, {"PlayButton", "Play"}, {"Button", "Button"}, {"OK", "OK"}};
    for (auto [name, caption] : cases) EXPECT_EQ(element<Button>(name).caption(), caption) << name;
    Button& labelled = element<Button>("NextButton");
    labelled.label = "Next level";
    EXPECT_EQ(labelled.caption(), "Next level");
}

}  // namespace
