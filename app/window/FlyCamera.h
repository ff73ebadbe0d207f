#pragma once

#include "app/window/GameView.h"
#include "engine/core/Math.h"

/// The window's free camera (F2): a designer's eye that flies over the level whatever the game
/// does. W/S or the up and down arrows fly along the view, A/D or left and right sideways, E and
/// Q straight up and down; a drag of the pointer turns it.
class FlyCamera {
public:
    /// World units a second.
    static constexpr float kSpeed = 8;
    /// Degrees a pixel of drag turns the view.
    static constexpr float kTurn = 0.25f;

    enum class Direction { Forward, Back, Left, Right, Up, Down };

    /// Starts at `position` looking along `rotation`'s forward (the main camera's view).
    void startAt(Vec3 position, Quat rotation);
    /// A key held down or let go.
    void hold(Direction direction, bool down) { held_[static_cast<int>(direction)] = down; }
    /// Turns by a drag of `dx`, `dy` pixels (right and down turn right and down).
    void drag(float dx, float dy);
    /// Flies `seconds` of real time along the keys held.
    void advance(float seconds);

    ViewPoint view() const;
    Vec3 position() const { return position_; }
    /// Yaw about the vertical (0 looks along +z, 90 along +x) and pitch (positive looks down), degrees.
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

private:
    Vec3 position_;
    float yaw_ = 0, pitch_ = 0;
    bool held_[6] = {};
};
