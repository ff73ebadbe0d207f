#pragma once

#include <string>

#include "engine/core/Component.h"

/// Level content beside an Animator: how long its state `state` plays when played by name. A
/// state without one loops until another state is played.
class AnimatorState : public Component {
public:
    std::string state;
    /// Seconds of scaled time the state plays once started; 0 or less loops.
    float seconds = 0;
};
