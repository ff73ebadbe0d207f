#pragma once

class Engine;

/// Moves the player (the object tagged "Player") by the movement keys until the character
/// controller takes over: along the main camera's ground directions, at a walking speed, in scaled
/// time (so not at all while the game is paused), through anything in the way.
class StandInWalker {
public:
    /// Units a second at full deflection.
    static constexpr float kSpeed = 5;

    /// The movement axes: x to the right, y forward, each -1..1.
    void setAxes(float x, float y) {
        x_ = x;
        y_ = y;
    }
    float axisX() const { return x_; }
    float axisY() const { return y_; }

    /// Moves the player for a frame of `unscaledDelta` seconds; call before the frame runs.
    void move(Engine& engine, float unscaledDelta) const;

private:
    float x_ = 0, y_ = 0;
};
