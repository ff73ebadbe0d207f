#include "engine/ui/UiLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// On a phone held either way the content's 1280 × 720 sizes no longer fit: what is too wide is
// cut to the screen, an anchored button is moved in from the edge and clear of a panel before
// it, and a stack too tall for its panel flows into columns of a wider panel.
TEST_F(UiLayoutTest, APhoneScreenKeepsEveryElementOnItAndClearOfItsNeighbours) {
    emptyScene();
    Panel& goal = element<Panel>("GoalPanel");
    goal.anchorX = 0.5f;
    goal.anchorY = 0.07f;
    goal.width = 780;
    goal.height = 60;
    Button& pause = element<Button>("PauseButton");
    pause.anchorX = 0.92f;
    pause.anchorY = 0.07f;
    pause.width = 160;
    Panel& levels = element<Panel>("LevelsPanel");
    levels.width = 520;
    levels.height = 640;
    levels.title = "Levels";
    std::vector<Button*> rows;
    for (int i = 0; i < 7; ++i) rows.push_back(&element<Button>("Level" + std::to_string(i), &levels.object()));
    for (Button* b : rows) b->width = 400;

    struct Case {
        ScreenSize screen;
        std::size_t columns;
    };
    for (const Case& c : {Case{{390, 844}, 1}, Case{{844, 390}, 2}, Case{{1170, 2532, 3}, 1}}) {
        SCOPED_TRACE(std::to_string(int(c.screen.width)) + "x" + std::to_string(int(c.screen.height)));
        layout.build(scene(), c.screen);
        const UiRect screen{0, 0, c.screen.width, c.screen.height};
        for (const UiItem& item : layout.items()) {
            const UiRect& r = item.rect;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.width && r.y + r.height <= screen.height)
                << item.object->name();
        }
        const UiRect g = rectOf(goal.object()), p = rectOf(pause.object());
        EXPECT_GE(p.y, g.y + g.height) << "the pause button lies below the goal, not on it";
        EXPECT_GE(p.height, UiLayout::kThumbPoints * c.screen.pixelRatio);
        std::vector<float> lefts;
        for (Button* b : rows) {
            const UiRect r = rectOf(b->object());
            if (std::find(lefts.begin(), lefts.end(), r.x) == lefts.end()) lefts.push_back(r.x);
            EXPECT_TRUE(r.y >= 0 && r.y + r.height <= c.screen.height);
        }
        EXPECT_EQ(lefts.size(), c.columns);
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = 0; j < i; ++j) {
                const UiRect a = rectOf(rows[i]->object()), b = rectOf(rows[j]->object());
                EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height);
            }
    }
    // Where everything fits, nothing moves: the desktop's layout is the content's own.
    layout.build(scene(), {1280, 720});
    const UiRect p = rectOf(pause.object());
    EXPECT_NEAR(p.x, 0.92f * 1280 - 80, 1e-3f);
    EXPECT_NEAR(p.y, 0.07f * 720 - 28, 1e-3f);
    EXPECT_EQ(p.width, 160);
    EXPECT_EQ(rectOf(goal.object()).width, 780);
}

// The hint box: a plain button lies over its panel as the tap area that closes it, and takes taps.
// A titled panel keeps its title band: an anchored child that would lie on it is moved below
// it, and a label's text may run over its rectangle only within the panel, padded, below the
// band. Cut narrower on a portrait screen, the panel grows taller as much, and so does the room
// the label's wrapped lines may take.
TEST_F(UiLayoutTest, ATitledPanelKeepsItsTitleClearAndCutNarrowerGrowsTaller) {
    emptyScene();
    Panel& popup = element<Panel>("Popup");
    popup.anchorX = 0.5f;
    popup.anchorY = 0.5f;
    popup.width = 640;
    popup.height = 240;
    popup.title = "Glass";
    TextLabel& text = element<TextLabel>("Text", &popup.object());
    text.anchorX = 0.5f;
    text.anchorY = 0.3f;  // its middle 72 down, on the title band
    text.width = 600;
    text.height = 40;
    layout.build(scene(), {1280, 720});
    const UiRect p = rectOf(popup.object()), t = rectOf(text.object());
    EXPECT_EQ(p, (UiRect{320, 240, 640, 240}));
    EXPECT_EQ(t.y, p.y + 72) << "moved down to just below the band";
    const UiRect room = layout.itemFor(text.object())->textRoom;
    EXPECT_EQ(room.y, t.y) << "nothing of the text above the band";
    EXPECT_FLOAT_EQ(room.y + room.height, t.y + t.height / 2 + 40 * UiLayout::kLabelOverflow / 2);

    layout.build(scene(), {405, 720});  // 640 cut to 392: 1.37 times narrower
    const UiRect narrow = rectOf(popup.object());
    const float scale = UiLayout::scaleFor({405, 720});
    EXPECT_FLOAT_EQ(narrow.width, 405 - 2 * 8 * scale);
    EXPECT_NEAR(narrow.height, 240 * scale * (640 * scale / narrow.width), 0.01f);
    const UiRect wrapped = layout.itemFor(text.object())->textRoom, label = rectOf(text.object());
    EXPECT_GT(wrapped.y + wrapped.height, label.y + label.height / 2 + 40 * scale * UiLayout::kLabelOverflow / 2)
        << "more lines to wrap into";
    EXPECT_LE(wrapped.y + wrapped.height, narrow.y + narrow.height - 12 * scale + 0.01f) << "padded from the bottom";
}

TEST_F(UiLayoutTest, APlainButtonStaysOverThePanelItIsTheTapAreaOf) {
    emptyScene();
    SceneObject& hint = scene().createObject("Hint");
    Panel& panel = hint.add<Panel>();
    Button& close = hint.add<Button>();
    close.plain = true;
    for (UiElement* e : std::initializer_list<UiElement*>{&panel, &close}) {
        e->anchorX = 0.5f;
        e->anchorY = 0.22f;
        e->width = 820;
        e->height = 136;
    }
    layout.build(scene(), {1280, 720});
    const UiRect p = layout.items()[0].rect, b = layout.items()[1].rect;
    EXPECT_EQ(b, p);
    EXPECT_TRUE(layout.items()[1].plain);
    EXPECT_EQ(layout.items()[1].text, "");
    EXPECT_EQ(layout.buttonAt({p.x + p.width / 2, p.y + p.height / 2}), &close);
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
    Button& aside = element<Button>("HintButton");
    aside.anchorX = 0.92f;
    aside.anchorY = 0.16f;
    aside.width = 160;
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

    // With a backdrop the panel takes the pointer from everything before it, all over the screen.
    const UiRect h = rectOf(aside.object());
    const ScreenPoint onEdge{h.x + h.width / 2, h.y + h.height / 2};
    ASSERT_FALSE(rectOf(panel.object()).contains(onEdge));
    EXPECT_EQ(layout.buttonAt(onEdge), &aside);
    panel.backdrop = {0, 0, 0, 0.5f};
    layout.build(scene(), {1280, 720});
    EXPECT_EQ(layout.buttonAt(onEdge), nullptr);
    EXPECT_TRUE(layout.covers({2, 2}));
    EXPECT_TRUE(layout.backdropUp());
    EXPECT_EQ(layout.buttonAt(onResume), &resume);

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
