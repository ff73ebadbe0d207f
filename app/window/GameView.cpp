#include "app/window/GameView.h"

#include "app/window/PngFile.h"
#include "app/window/UiPainter.h"
#include "engine/Engine.h"

namespace {
// How long a tap's flash shows, in seconds of real time.
constexpr double kFlashSeconds = 0.35;
}  // namespace

GameView::GameView(Engine& engine, const WindowSettings& settings) : engine_(engine), window_(settings) {}

void GameView::flash(ScreenPoint at) { flashes_.push_back({at, engine_.time().unscaledTime(), false}); }

GameView& GameView::addTo(Engine& engine, const WindowSettings& settings) {
    // Drawn after every other system has moved things for the frame.
    return engine.addSystem(std::make_unique<GameView>(engine, settings), StepPlace::AfterPhysics);
}

void GameView::frame(Scene&) {
    if (!live_) return;
    layOut();
    draw(pointer_, held_, [this] {
        if (overlay_) overlay_();
    });
    window_.present();
}

void GameView::layOut() {
    PixelSize size = window_.drawableSize();
    ScreenSize screen{static_cast<float>(size.width), static_cast<float>(size.height), engine_.screen().pixelRatio};
    drawList_.build(engine_.scene(), screen);
    layout_.build(engine_.scene(), screen);
}

void GameView::drawScene(std::optional<ScreenPoint> pointer, bool held) {
    // The meshes of a replaced scene are gone; their buffers go with them.
    if (sceneChanged_) renderer_.forgetMeshes();
    sceneChanged_ = false;
    renderer_.draw(drawList_, window_.drawableSize());
    window_.beginUi();
    UiPainter::paint(layout_, pointer, held);
    const double now = engine_.time().unscaledTime();
    std::erase_if(flashes_, [&](const Flash& f) { return now - f.when > kFlashSeconds; });
    for (const Flash& f : flashes_) UiPainter::paintFlash(f.at, static_cast<float>((now - f.when) / kFlashSeconds), f.refused, layout_.scale());
}

void GameView::finishUi() { window_.endUi(); }

std::vector<std::uint8_t> GameView::capture() {
    layOut();
    draw();
    std::vector<std::uint8_t> pixels = window_.readPixels();
    window_.present();
    return pixels;
}

std::optional<std::string> GameView::takePicture(const std::filesystem::path& file) {
    if (auto why = writePng(file, window_.drawableSize(), capture()))
        return file.string() + ": the picture cannot be written (" + *why + ")";
    return std::nullopt;
}
