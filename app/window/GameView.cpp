/*
 * Turns the engine's current scene into a picture. layOut builds the draw list and the UI layout,
 * drawScene renders them with the tap flashes, and finishUi closes the UI frame that drawScene
 * opened, so overlays must paint between those two. A live view does this and presents on each
 * engine frame; capture and takePicture do it on request.
 */
#include "app/window/GameView.h"

#include "app/window/PngFile.h"
#include "app/window/UiPainter.h"
#include "engine/Engine.h"

namespace {
// How long a tap's flash shows, in seconds of real time.
constexpr double kFlashSeconds = 0.35;
}  // namespace

GameView::GameView(Engine& engine, const WindowSettings& settings) : engine_(engine), window_(settings) {}

// New flashes go to the back, where refuseLastFlash looks for the latest.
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
    // The size is read at each layout, so a resized window is picked up by the next one.
    PixelSize size = window_.drawableSize();
    ScreenSize screen{static_cast<float>(size.width), static_cast<float>(size.height), engine_.screen().pixelRatio};
    drawList_.build(engine_.scene(), screen);
    // Our own eye replaces the camera after the list is built. A drawable of zero height falls
    // back to an aspect of 1 instead of dividing by zero.
    if (eye_) {
        const float aspect = screen.height > 0 ? screen.width / screen.height : 1.0f;
        // The orthographic call gets half extents: 40 units high at aspect 1.5 passes 30 and 20.
        const Matrix4 projection =
            eye_->orthographicHeight > 0
                ? Matrix4::orthographic(eye_->orthographicHeight * aspect / 2, eye_->orthographicHeight / 2, eye_->nearPlane, eye_->farPlane)
                : Matrix4::perspective(eye_->fieldOfView, aspect, eye_->nearPlane, eye_->farPlane);
        drawList_.lookThrough(Matrix4::view(eye_->position, eye_->rotation), projection, eye_->position);
    }
    layout_.build(engine_.scene(), screen);
}

void GameView::drawScene(std::optional<ScreenPoint> pointer, bool held) {
    // The meshes of a replaced scene are gone; their buffers go with them.
    if (sceneChanged_) renderer_.forgetMeshes();
    sceneChanged_ = false;
    renderer_.draw(drawList_, window_.drawableSize());
    window_.beginUi();
    if (uiShown_) UiPainter::paint(layout_, pointer, held);
    const double now = engine_.time().unscaledTime();
    // Expired flashes go first, so the fraction passed on below does not exceed 1: 0.07 s after a
    // tap it is 0.2.
    std::erase_if(flashes_, [&](const Flash& f) { return now - f.when > kFlashSeconds; });
    for (const Flash& f : flashes_) UiPainter::paintFlash(f.at, static_cast<float>((now - f.when) / kFlashSeconds), f.refused, layout_.scale());
}

void GameView::finishUi() { window_.endUi(); }

std::vector<std::uint8_t> GameView::capture() {
    layOut();
    draw();
    // Pixels are read before present, because the back buffer's contents are undefined after a
    // swap.
    std::vector<std::uint8_t> pixels = window_.readPixels();
    window_.present();
    return pixels;
}

std::optional<std::string> GameView::takePicture(const std::filesystem::path& file) {
    return takePicture(file, [] {});
}

std::optional<std::string> GameView::takePicture(const std::filesystem::path& file, const std::function<void()>& overlay) {
    layOut();
    draw(std::nullopt, false, overlay);
    std::vector<std::uint8_t> pixels = window_.readPixels();
    window_.present();
    if (auto why = writePng(file, window_.drawableSize(), pixels))
        return file.string() + ": the picture cannot be written (" + *why + ")";
    return std::nullopt;
}

std::optional<ScreenPoint> GameView::toScreen(Vec3 world) const {
    const DrawView& view = drawList_.view();
    if (!view.hasCamera) return std::nullopt;
    // The view applies first, then the projection. Depth is not needed, so only the x, y and w
    // rows are worked out.
    const Matrix4 clip = view.projection * view.view;
    const float x = clip.at(0, 0) * world.x + clip.at(0, 1) * world.y + clip.at(0, 2) * world.z + clip.at(0, 3);
    const float y = clip.at(1, 0) * world.x + clip.at(1, 1) * world.y + clip.at(1, 2) * world.z + clip.at(1, 3);
    const float w = clip.at(3, 0) * world.x + clip.at(3, 1) * world.y + clip.at(3, 2) * world.z + clip.at(3, 3);
    // Points behind the eye have a negative w, and one near zero would blow up the divisions
    // below.
    if (w <= 1e-6f) return std::nullopt;
    const PixelSize size = window_.drawableSize();
    // Maps -1..1 to pixels, with y flipped because screen rows count downwards: 0.5, 0.5 on an 800
    // by 600 drawable lands at 600, 150.
    return ScreenPoint{(x / w + 1) / 2 * static_cast<float>(size.width), (1 - y / w) / 2 * static_cast<float>(size.height)};
}
