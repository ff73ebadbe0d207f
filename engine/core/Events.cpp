#include "engine/core/Events.h"

#include <algorithm>

#include "engine/core/Time.h"

const char* eventKindName(EventKind kind) {
    switch (kind) {
        case EventKind::SceneActivated: return "scene";
        case EventKind::Log: return "log";
        case EventKind::Warning: return "warning";
        case EventKind::Diagnostic: return "diagnostic";
        case EventKind::AdRequest: return "ad";
        case EventKind::AudioPlay: return "audio";
        case EventKind::AnimatorParameter: return "animator";
        case EventKind::TimeScale: return "timescale";
        case EventKind::Win: return "win";
        case EventKind::Loss: return "loss";
        case EventKind::Panel: return "panel";
        case EventKind::Command: return "command";
        case EventKind::Tap: return "tap";
        case EventKind::Result: return "result";
    }
    return "unknown";
}

int EventBus::subscribe(Listener listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void EventBus::unsubscribe(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void EventBus::publish(EventKind kind, std::string subject, std::string detail, std::string value) {
    if (listeners_.empty()) return;
    EngineEvent event{kind, std::move(subject), std::move(detail), std::move(value),
                      time_.frame(), time_.unscaledTime(), time_.scaledTime()};
    for (const auto& [id, listener] : listeners_) listener(event);
}
