#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <functional>

#include "app/window/GraphicsWindow.h"
#include "engine/core/EngineSystem.h"
#include "app/window/SceneRenderer.h"
#include "engine/media/DrawList.h"
#include "engine/ui/UiLayout.h"

class Engine;

/// An eye of our own to see the scene through, in place of the main camera: the free camera,
/// `shot --camera`, the map from above.
struct ViewPoint {
    Vec3 position;
    Quat rotation;
    /// Vertical field of view in degrees.
    float fieldOfView = 60;
    /// Above 0: an orthographic view this many world units high, looking along the rotation.
    float orthographicHeight = 0;
    float nearPlane = 0.1f, farPlane = 2000;
};

/// What the player sees of an engine: its scene drawn through the main camera with the UI over
/// it, in a window or offscreen. The rendering system of the frame: added to the engine before
/// the first scene, it draws at the end of every frame while it is live (a window); offscreen it
/// draws only when a picture is taken.
class GameView : public EngineSystem {
public:
    /// Opens the window or offscreen surface; throws WindowError.
    GameView(Engine& engine, const WindowSettings& settings);
    /// Makes a view and adds it to `engine`'s systems; throws WindowError.
    static GameView& addTo(Engine& engine, const WindowSettings& settings);
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    /// Draw and show every frame (the window), or only on request (pictures).
    void setLive(bool live) { live_ = live; }
    /// Where the pointer is over the window, for the buttons' highlight, and whether it is held.
    void setPointer(std::optional<ScreenPoint> pointer, bool held) {
        pointer_ = pointer;
        held_ = held;
    }
    /// Flashes a ring where a tap landed, for a moment of real time.
    void flash(ScreenPoint at);
    /// Turns the latest flash red: its tap was refused.
    void refuseLastFlash() {
        if (!flashes_.empty()) flashes_.back().refused = true;
    }
    /// Whether the scene's UI (panels, buttons) is drawn over it; on unless a map turns it off.
    void showUi(bool shown) { uiShown_ = shown; }
    /// Sees the scene through `eye` from now on; nullopt: through the main camera again.
    void lookThrough(std::optional<ViewPoint> eye) { eye_ = eye; }
    const std::optional<ViewPoint>& eye() const { return eye_; }
    /// Where a world point appears in the frame last laid out, in pixels; nullopt behind the eye
    /// or with no camera.
    std::optional<ScreenPoint> toScreen(Vec3 world) const;
    /// More UI drawn over each live frame (the debug overlay).
    void setOverlay(std::function<void()> overlay) { overlay_ = std::move(overlay); }

    void frame(Scene&) override;
    void sceneReplaced() override { sceneChanged_ = true; }

    GraphicsWindow& window() { return window_; }
    SceneRenderer& renderer() { return renderer_; }
    const DrawList& drawList() const { return drawList_; }
    const UiLayout& layout() const { return layout_; }

    /// Lays out the current scene for the drawable's size (call after each engine frame).
    void layOut();
    /// Draws the laid-out frame and its UI; `overlay` draws more UI on top (the debug view).
    /// `pointer`: where the pointer is over the window, for the buttons' highlight.
    template <class Overlay>
    void draw(std::optional<ScreenPoint> pointer, bool held, Overlay&& overlay) {
        drawScene(pointer, held);
        overlay();
        finishUi();
    }
    void draw(std::optional<ScreenPoint> pointer = std::nullopt, bool held = false) {
        draw(pointer, held, [] {});
    }
    /// Lays out and draws the current frame and returns it, RGBA, top row first.
    std::vector<std::uint8_t> capture();
    /// Lays out, draws and writes the current frame as a PNG; returns why not on failure.
    std::optional<std::string> takePicture(const std::filesystem::path& file);
    /// The same with `overlay` drawing more UI over the frame (the map's labels).
    std::optional<std::string> takePicture(const std::filesystem::path& file, const std::function<void()>& overlay);

private:
    void drawScene(std::optional<ScreenPoint> pointer, bool held);
    void finishUi();

    Engine& engine_;
    GraphicsWindow window_;
    SceneRenderer renderer_;
    DrawList drawList_;
    UiLayout layout_;
    bool sceneChanged_ = false;
    bool live_ = false;
    std::optional<ScreenPoint> pointer_;
    bool held_ = false;
    std::function<void()> overlay_;
    // Recent taps, drawn as fading rings.
    struct Flash {
        ScreenPoint at;
        double when;  // unscaled seconds
        bool refused;
    };
    std::vector<Flash> flashes_;
    std::optional<ViewPoint> eye_;
    bool uiShown_ = true;
};
