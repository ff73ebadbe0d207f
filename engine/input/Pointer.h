#pragma once

/// A point on the screen in pixels, origin at the top left.
struct ScreenPoint {
    float x = 0, y = 0;
};

/// Size of the screen in pixels; camera rays and taps use it.
struct ScreenSize {
    float width = 1280, height = 720;
    /// Pixels per point (a CSS pixel in a browser): 1 on most desktops, 2 or 3 on phones. The UI
    /// keeps its touch targets at least a thumb wide in points.
    float pixelRatio = 1;
};

/// The primary pointer (mouse button 0 or the first touch). The front end feeds it before a
/// frame; game code reads it during the frame; the edges clear at the end of the frame.
class Pointer {
public:
    /// Pressed down in this frame.
    bool pressedThisFrame() const { return pressed_; }
    bool held() const { return held_; }
    /// Released in this frame.
    bool releasedThisFrame() const { return released_; }
    ScreenPoint position() const { return position_; }

    // Front end side.
    void moveTo(ScreenPoint p) { position_ = p; }
    void press(ScreenPoint p) {
        position_ = p;
        if (!held_) pressed_ = true;
        held_ = true;
    }
    void release() {
        if (held_) released_ = true;
        held_ = false;
    }
    void endFrame() { pressed_ = released_ = false; }

private:
    ScreenPoint position_;
    bool pressed_ = false;
    bool held_ = false;
    bool released_ = false;
};
