/*
 * Keeps an object's named bools, trigger counts and one current state, and publishes their changes
 * as AnimatorParameter events. No animation is advanced here: a state is a name with a start time
 * and a length, and isPlaying compares these with the scaled clock when asked.
 */
#include "engine/media/Animator.h"

#include "engine/media/AnimatorState.h"

#include "engine/core/Events.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {
// The entry for `key`, made with a value-initialised value when missing.
template <class Map>
typename Map::mapped_type& entry(Map& map, std::string_view key) {
    auto it = map.find(key);
    if (it == map.end()) it = map.emplace(std::string(key), typename Map::mapped_type{}).first;
    return it->second;
}
}  // namespace

void Animator::report(std::string_view parameter, std::string value) {
    scene().events().publish(EventKind::AnimatorParameter, object().path(), std::string(parameter), std::move(value));
}

void Animator::setBool(std::string_view parameter, bool value) {
    // Indicators set their bools every frame: only a change is news to observers.
    bool& stored = entry(bools_, parameter);
    // A missing bool has just been stored as false, so first setting it to false reports nothing.
    if (stored == value) return;
    stored = value;
    report(parameter, value ? "true" : "false");
}

bool Animator::getBool(std::string_view parameter) const {
    auto it = bools_.find(parameter);
    return it != bools_.end() && it->second;
}

void Animator::setTrigger(std::string_view parameter) {
    // Counts only go up, so a trigger once fired stays visible to later readers.
    ++entry(triggerCounts_, parameter);
    report(parameter, "trigger");
}

int Animator::triggerCount(std::string_view parameter) const {
    auto it = triggerCounts_.find(parameter);
    return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::play(std::string_view state) {
    // A state still playing is not restarted; one whose length has run out starts again.
    if (isPlaying(state)) return;
    state_ = std::string(state);
    startedAt_ = scene().time().scaledTime();
    // Stays 0 when no AnimatorState matches, which isPlaying reads as endless.
    length_ = 0;
    for (const AnimatorState* s : object().all<AnimatorState>())
        if (s->state == state_) {
            length_ = s->seconds;
            break;
        }
    scene().events().publish(EventKind::AnimatorParameter, object().path(), "state", state_);
}

bool Animator::isPlaying(std::string_view state) const {
    if (state_.empty() || state_ != state) return false;
    // Started at 10 with length 2, a state plays until just before 12.
    return length_ <= 0 || scene().time().scaledTime() - startedAt_ < length_;
}

