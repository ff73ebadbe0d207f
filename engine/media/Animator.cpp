#include "engine/media/Animator.h"

#include "engine/core/Events.h"
#include "engine/core/Scene.h"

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
    if (stored == value) return;
    stored = value;
    report(parameter, value ? "true" : "false");
}

bool Animator::getBool(std::string_view parameter) const {
    auto it = bools_.find(parameter);
    return it != bools_.end() && it->second;
}

void Animator::setTrigger(std::string_view parameter) {
    ++entry(triggerCounts_, parameter);
    report(parameter, "trigger");
}

int Animator::triggerCount(std::string_view parameter) const {
    auto it = triggerCounts_.find(parameter);
    return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::play(std::string_view state) {
    state_ = std::string(state);
    scene().events().publish(EventKind::AnimatorParameter, object().path(), "state", state_);
}

