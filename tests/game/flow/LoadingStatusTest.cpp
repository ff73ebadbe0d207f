/*
 * Checks a status line whose text follows a loading bar's value and whose colour changes for a
 * while after a tap. SetUp wires a slider and a label to the component in an empty scene. The
 * tests move the bar by hand and run a frame for the line to catch up, so no real loading takes
 * place.
 */
#include "support/EngineFixture.h"

#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/LoadingStatus.h"

namespace {

class LoadingStatusTest : public EngineFixture {
protected:
    void SetUp() override {
        emptyScene(0);
        bar = &scene().createObject("Bar").add<Slider>();
        SceneObject& line = scene().createObject("Status");
        label = &line.add<TextLabel>();
        label->color = {0.7f, 0.75f, 0.85f, 1};
        status = &line.add<LoadingStatus>();
        status->bar = bar;
    }
    Slider* bar = nullptr;
    TextLabel* label = nullptr;
    LoadingStatus* status = nullptr;
};

// The bar rises 0.125 a second and waits at 0.9 for the menu: the seconds left are read off it,
// rounded up, never shown as 0 before the menu is ready.
TEST_F(LoadingStatusTest, TheLineCountsTheSecondsLeftOffTheBar) {
    // Seconds left are (0.9 - value) / 0.125, rounded up: 0 gives 7.2 and shows 8, 0.375 gives 4.2
    // and shows 5, 0.899 gives 0.008 and still shows 1.
    const struct {
        float value;
        const char* line;
    } cases[] = {
        {0, "The menu opens in 8 s"},      {0.375f, "The menu opens in 5 s"}, {0.8f, "The menu opens in 1 s"},
        {0.899f, "The menu opens in 1 s"}, {0.9f, "Opening the menu"},        {1, "Opening the menu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        bar->setValue(c.value);
        frames(1);
        EXPECT_EQ(label->text, c.line);
    }
}

TEST_F(LoadingStatusTest, ATapLightsTheLineUpForAMoment) {
    frames(1);
    const Rgba plain = label->color;
    engine.pointer().press({640, 360});
    frames(1);
    engine.pointer().release();
    EXPECT_EQ(label->color, status->tapColor);
    // The tap colour must survive the first second and be gone after the second one.
    step(1);
    EXPECT_EQ(label->color, status->tapColor);
    step(1);
    EXPECT_EQ(label->color, plain);
}

}  // namespace
