/*
 * Measures captured pictures and drives the game for the picture tests. SetUp attaches a view to
 * the engine; start() then loads a scene, play() runs script lines on it, and shoot() captures
 * what the view draws. rectOf() looks up an element in the view's layout, which gives the area to
 * measure in a picture.
 */
#include "PictureFixture.h"

#include <algorithm>
#include <cmath>
#include <map>

// Keeps the top four bits of each channel and packs them into a 12-bit key, ignoring alpha: (255,
// 128, 15) gives 15, 8, 0 and so 3968. Small shading differences thus mostly fall together.
int Picture::distinctColours() const {
    std::map<int, int> seen;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) ++seen[(rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | rgba[i + 2] >> 4];
    return static_cast<int>(seen.size());
}

double Picture::largestColourShare() const {
    std::map<int, int> seen;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) ++seen[(rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | rgba[i + 2] >> 4];
    int most = 0;
    for (auto [colour, n] : seen) most = std::max(most, n);
    return static_cast<double>(most) / (static_cast<double>(rgba.size()) / 4);
}

// The area is clipped to this picture's size alone, so `other` must be at least as large there. A
// single pixel that differs by 30 in red gives 30 / 3 = 10.
double Picture::differenceIn(const Picture& other, const UiRect& rect) const {
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, static_cast<int>(rect.y)); y < std::min(height, static_cast<int>(rect.y + rect.height)); ++y)
        for (int x = std::max(0, static_cast<int>(rect.x)); x < std::min(width, static_cast<int>(rect.x + rect.width)); ++x) {
            Rgb a = at(x, y), b = other.at(x, y);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            n += 3;
        }
    // An area wholly outside the picture compares no pixels and counts as no difference.
    return n ? sum / n : 0;
}

const GameContent& PictureFixture::content() {
    // Loaded on first use and then shared by the tests of this process.
    static const GameContent bundled = GameContent::load(HOLDPOINT_CONTENT_DIR);
    return bundled;
}

void PictureFixture::SetUp() {
    resetGameStatics();
    try {
        view = &GameView::addTo(engine, WindowSettings{1280, 720, true, "Holdpoint test"});
    } catch (const WindowError& e) {
        GTEST_SKIP() << "no GL context can be made on this machine, so no picture can be drawn: " << e.what();
    }
}

void PictureFixture::start(int scene) { startGame(engine, content(), StartSettings{scene, 1, {}, {}}); }

void PictureFixture::play(const std::string& lines) {
    Script script = parseScript(lines, "test script");
    PlaythroughRunner runner(engine, script);
    // FAIL leaves just this function; the calling test goes on after play() returns.
    if (auto failure = runner.run()) FAIL() << failure->describe(script.name);
}

Picture PictureFixture::shoot() {
    PixelSize size = view->window().drawableSize();
    return Picture{view->capture(), size.width, size.height};
}

UiRect PictureFixture::rectOf(const std::string& path) {
    SceneObject* object = engine.scene().findAnywhere(path);
    const UiItem* item = object ? view->layout().itemFor(*object) : nullptr;
    // A missing element fails the test without stopping it, and the caller gets an empty
    // rectangle.
    if (!item) ADD_FAILURE() << "no UI element drawn for " << path;
    return item ? item->rect : UiRect{};
}
