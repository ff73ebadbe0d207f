#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// Level-content glue that makes an animator parameter visible: while the bool `parameter` of
/// the Animator on the same object is true, or once that trigger has fired, the object moves by
/// `offset` and turns by `turn` (Euler degrees) away from where it stood at creation, over
/// `seconds` of scaled time; when the bool turns false it moves back.
class AnimatedMotion : public Component {
public:
    std::string parameter = "play";
    Vec3 offset;
    Vec3 turn;
    float seconds = 1;

    void onCreate() override;
    void onFrame() override;
    /// 0 at rest, 1 fully moved.
    float progress() const { return progress_; }

private:
    Vec3 restPosition_;
    Quat restRotation_;
    float progress_ = 0;
};
