#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

/// An animation state machine reduced to what the game drives: bool and trigger parameters and
/// states played by name. Every change is reported as an AnimatorParameter event.
class Animator : public Component {
public:
    /// Sets a bool parameter (false until set); reported only when the value changes.
    void setBool(std::string_view parameter, bool value);
    bool getBool(std::string_view parameter) const;
    /// Fires a trigger parameter.
    void setTrigger(std::string_view parameter);
    /// How often the trigger has fired since the scene loaded.
    int triggerCount(std::string_view parameter) const;
    /// Plays the state `state` from its start, unless it is playing already: then it goes on.
    /// A state lasts the `seconds` of the AnimatorState beside this animator that names it, and
    /// loops without one. Reported when a state starts.
    void play(std::string_view state);
    /// The state played last ("" before any), playing or finished.
    const std::string& currentState() const { return state_; }
    /// Whether `state` is the current state and has not finished.
    bool isPlaying(std::string_view state) const;

private:
    void report(std::string_view parameter, std::string value);

    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> triggerCounts_;
    std::string state_;
    double startedAt_ = 0;
    float length_ = 0;
};
