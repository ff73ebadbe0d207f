#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

/// A window (or an offscreen surface) cannot be made: no display, no GL 3.3 core context.
class WindowError : public std::runtime_error {
public:
    explicit WindowError(const std::string& what) : std::runtime_error(what) {}
};

/// How a graphics window is made.
struct WindowSettings {
    int width = 1280;
    int height = 720;
    /// Draw on SDL's offscreen driver (no display needed) instead of a window on the screen.
    bool offscreen = false;
    std::string title = "Holdpoint";
};

/// A size in pixels.
struct PixelSize {
    int width = 0, height = 0;
};

/// What the player did, as the front end sees it; positions are in drawable pixels.
struct WindowEvent {
    enum class Kind { Quit, KeyDown, KeyUp, PointerDown, PointerUp, PointerMove, Resized };
    enum class Key { Other, Escape, F1, F2, F5, Up, Down, Left, Right, W, A, S, D, Q, E, Space, C };
    Kind kind = Kind::Quit;
    Key key = Key::Other;
    float x = 0, y = 0;
    /// Which pointer moved or pressed: the mouse, or a finger by its touch id (0 and up).
    static constexpr std::int64_t kMouse = -1;
    std::int64_t pointer = kMouse;
};

/// An SDL window with an OpenGL 3.3 core context and Dear ImGui set up on it. Offscreen, the same
/// over Mesa's software renderer with no display. One at a time per process.
class GraphicsWindow {
public:
    /// Throws WindowError when SDL or the GL context cannot be had.
    explicit GraphicsWindow(const WindowSettings& settings);
    ~GraphicsWindow();
    GraphicsWindow(const GraphicsWindow&) = delete;
    GraphicsWindow& operator=(const GraphicsWindow&) = delete;

    PixelSize drawableSize() const;
    /// Drawable pixels per point of the window (2 or 3 on a phone's page, 1 on most desktops),
    /// in steps of a quarter.
    float pixelRatio() const;
    /// Takes the next pending event (ImGui sees it too); false when there is none.
    bool nextEvent(WindowEvent& event);

    /// Starts a Dear ImGui frame; draw UI between this and `endUi`.
    void beginUi();
    /// Draws the UI of the frame over what is drawn already.
    void endUi();
    /// Shows the frame drawn; in a window, no sooner than one display refresh after the last
    /// (vsync, or a wait where the driver ignores it). Offscreen at once.
    void present();
    /// The frame drawn so far, RGBA, top row first.
    std::vector<std::uint8_t> readPixels() const;

    /// Whether the window's title bar shows a message ("Paused").
    void setTitle(const std::string& title);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
