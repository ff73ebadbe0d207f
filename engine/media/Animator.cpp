#include "engine/media/Animator.h"

#include "engine/Engine.h"

void Animator::report(std::string_view parameter, std::string value) {
    engine().events().publish(EventKind::AnimatorParameter, object().path(), std::string(parameter), std::move(value));
}

void Animator::setBool(std::string_view parameter, bool value) {
    auto it = bools_.find(parameter);
    if (it == bools_.end())
        bools_.emplace(std::string(parameter), value);
    else
        it->second = value;
    report(parameter, value ? "true" : "false");
}

bool Animator::getBool(std::string_view parameter) const {
    auto it = bools_.find(parameter);
    return it != bools_.end() && it->second;
}

void Animator::setTrigger(std::string_view parameter) {
    auto it = triggers_.find(parameter);
    if (it == triggers_.end())
        triggers_.emplace(std::string(parameter), 1);
    else
        it->second = 1;
    auto count = triggerCounts_.find(parameter);
    if (count == triggerCounts_.end())
        triggerCounts_.emplace(std::string(parameter), 1);
    else
        ++count->second;
    report(parameter, "trigger");
}

void Animator::resetTrigger(std::string_view parameter) {
    if (auto it = triggers_.find(parameter); it != triggers_.end()) it->second = 0;
}

bool Animator::triggerSet(std::string_view parameter) const {
    auto it = triggers_.find(parameter);
    return it != triggers_.end() && it->second != 0;
}

int Animator::triggerCount(std::string_view parameter) const {
    auto it = triggerCounts_.find(parameter);
    return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::play(std::string_view state) {
    state_ = std::string(state);
    engine().events().publish(EventKind::AnimatorParameter, object().path(), "state", state_);
}

