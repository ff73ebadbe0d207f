#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "PictureFixture.h"
#include "app/window/UiPainter.h"
#include "engine/ui/Panel.h"

namespace {

class LabelTextTest : public PictureFixture {};

std::string describe(const UiRect& r) {
    std::ostringstream out;
    out << r.width << " x " << r.height << " at " << r.x << ", " << r.y;
    return out.str();
}

// Less than a pixel over is the font's rounding, not a fault.
bool inside(const UiRect& r, const UiRect& area) {
    constexpr float kSlack = 0.5f;
    return r.x >= area.x - kSlack && r.y >= area.y - kSlack && r.x + r.width <= area.x + area.width + kSlack &&
           r.y + r.height <= area.y + area.height + kSlack;
}

void forEachObject(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
    visit(object);
    for (SceneObject* child : object.children()) forEachObject(*child, visit);
}

// The paths of the objects with a panel: each a screen or popup shown on its own.
std::vector<std::string> panelObjects(Scene& scene) {
    std::vector<std::string> paths;
    for (SceneObject* root : scene.roots())
        forEachObject(*root, [&](SceneObject& o) {
            if (o.find<Panel>()) paths.push_back(o.path());
        });
    return paths;
}

// Shows `object` with everything above and below it, as the game would show a popup (and more:
// every line it may show at once, the last level's "finished" text beside the next button).
void showWhole(SceneObject& object) {
    for (SceneObject* up = object.parent(); up; up = up->parent()) up->setActive(true);
    forEachObject(object, [](SceneObject& o) { o.setActive(true); });
}

// A label's text may run over its own rectangle, but what the painter draws stays inside the
// panel it is on, below the panel's title, or on the screen for a label on no panel: on
// every bundled screen and popup (menus, pause, win and loss panels, level popups and hints), at
// the desktop's and a phone's sizes, wrapped lines included.
TEST_F(LabelTextTest, EveryLabelsTextStaysInsideItsPanelAndBelowItsTitle) {
    start(0);
    const ScreenSize sizes[] = {{1280, 720, 1}, {960, 540, 1}, {844, 390, 1}, {405, 720, 1}};
    int labels = 0;
    for (int index = 0; index < engine.scenes().sceneCount(); ++index) {
        engine.activate(index);
        std::vector<std::string> shown{""};
        for (const std::string& path : panelObjects(engine.scene())) shown.push_back(path);
        for (const std::string& path : shown) {
            engine.activate(index);
            if (!path.empty()) showWhole(*engine.scene().findAnywhere(path));
            for (const ScreenSize& size : sizes) {
                SCOPED_TRACE("scene " + std::to_string(index) + (path.empty() ? "" : ", " + path + " shown") + ", at " +
                             std::to_string(static_cast<int>(size.width)) + " x " + std::to_string(static_cast<int>(size.height)));
                UiLayout layout;
                layout.build(engine.scene(), size);
                const auto& items = layout.items();
                for (const UiItem& item : items) {
                    if (item.kind != UiItem::Kind::Label) continue;
                    const UiRect text = UiPainter::textBounds(item);
                    if (text.width <= 0) continue;
                    ++labels;
                    // A panel on the label's own object is its panel too, though the layout
                    // places the label beside it.
                    std::size_t at = item.parent;
                    for (std::size_t k = 0; k < items.size(); ++k)
                        if (items[k].kind == UiItem::Kind::Panel && items[k].object == item.object) at = k;
                    while (at != UiItem::kOnScreen && items[at].kind != UiItem::Kind::Panel) at = items[at].parent;
                    if (at == UiItem::kOnScreen) {
                        EXPECT_TRUE(inside(text, {0, 0, size.width, size.height}))
                            << item.object->path() << ": its text (" << describe(text) << ") leaves the screen";
                        continue;
                    }
                    const UiItem& panel = items[at];
                    EXPECT_TRUE(inside(text, panel.rect)) << item.object->path() << ": its text (" << describe(text)
                                                         << ") runs out of its panel (" << describe(panel.rect) << ")";
                    if (!panel.text.empty()) {
                        const UiRect title = panel.textRoom;
                        EXPECT_GE(text.y, title.y + title.height - 0.5f)
                            << item.object->path() << ": its text (" << describe(text) << ") runs into the title band of "
                            << panel.object->path() << " (down to " << title.y + title.height << ")";
                    }
                }
            }
        }
    }
    EXPECT_GT(labels, 0) << "no label was shown";
}

}  // namespace
