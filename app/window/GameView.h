#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/window/GraphicsWindow.h"
#include "app/window/SceneRenderer.h"
#include "engine/media/DrawList.h"
#include "engine/ui/UiLayout.h"

class Engine;

/// What the player sees of an engine: its scene drawn through the main camera with the UI over
/// it, in a window or offscreen.
class GameView {
public:
    /// Opens the window (throws WindowError) and follows `engine`'s scene changes.
    GameView(Engine& engine, const WindowSettings& settings);
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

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

private:
    void drawScene(std::optional<ScreenPoint> pointer, bool held);
    void finishUi();

    Engine& engine_;
    GraphicsWindow window_;
    SceneRenderer renderer_;
    DrawList drawList_;
    UiLayout layout_;
    int subscription_ = 0;
    bool sceneChanged_ = false;
};
