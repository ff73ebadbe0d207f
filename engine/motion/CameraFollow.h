#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class MotionSystem;

/// Keeps its object (a camera) at the offset from `target` that it had when it was created,
/// without turning it, or, with a `distance`, that far back along its own view from the target,
/// so the target stays in the middle of the picture; never higher than `highest`. It moves once a
/// frame, after the frame's hooks.
class CameraFollow : public Component {
public:
    /// The object followed, usually the player.
    Ref<SceneObject> target;
    /// Metres from the point looked at back along the camera's forward axis; 0: keep the offset
    /// it had when it was created.
    float distance = 0;
    /// The point looked at is this far above the target's position, in metres.
    float height = 0;
    /// The highest world height it goes to, so it stays under a room's ceiling while the target
    /// floats up; it follows the target's height again below that.
    float highest = 1e6f;

    ~CameraFollow() override;
    /// Joins the motion system and takes the offset to the target.
    void onCreate() override;
    /// Moves to the target's position plus the offset. Called by the motion system.
    void follow();

private:
    MotionSystem* system_ = nullptr;
    Vec3 offset_;
    bool hasOffset_ = false;
};
