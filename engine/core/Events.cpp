/*
 * Stamps each event with the clock and calls the listeners directly, on the publisher's stack. An
 * event goes from publish straight to deliver, except that a diagnostic passes through the
 * repeats_ map first, where its later copies are only counted. endFrame and closeRepeats take
 * entries out of that map and send the counts through close.
 */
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
        case EventKind::Teleport: return "teleport";
        case EventKind::PaneBroken: return "break";
        case EventKind::EnemyState: return "enemy";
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
    if (kind == EventKind::Diagnostic) {
        // The text alone is the key. The first report makes the count 1 and goes on; a second and
        // third stop here and leave it at 3, the number the closing line gives.
        auto at = repeats_.try_emplace(subject, Repeat{time_.unscaledTime(), 0}).first;
        at->second.lastTime = time_.unscaledTime();
        if (++at->second.count > 1) return;
    }
    deliver(kind, std::move(subject), std::move(detail), std::move(value));
}

void EventBus::deliver(EventKind kind, std::string subject, std::string detail, std::string value) {
    EngineEvent event{kind, std::move(subject), std::move(detail), std::move(value),
                      time_.frame(), time_.unscaledTime(), time_.scaledTime()};
    for (const auto& [id, listener] : listeners_) listener(event);
}

void EventBus::close(const std::string& line, const Repeat& repeat) {
    // A count of 1 was already delivered in full.
    if (repeat.count > 1) deliver(EventKind::Diagnostic, line + " (repeated " + std::to_string(repeat.count) + " times)", {}, {});
}

void EventBus::endFrame() {
    for (auto it = repeats_.begin(); it != repeats_.end();) {
        if (time_.unscaledTime() - it->second.lastTime <= kFoldGap) {
            ++it;
            continue;
        }
        // The entry leaves the map before the listeners run, so a listener that publishes the same
        // diagnostic starts a new fold. it++ steps off the node first.
        auto closed = repeats_.extract(it++);
        close(closed.key(), closed.mapped());
    }
}

void EventBus::closeRepeats() {
    // Moved out first, so diagnostics that listeners publish while closing land in another map
    // than the one being walked.
    auto closing = std::move(repeats_);
    repeats_.clear();
    for (const auto& [line, repeat] : closing) close(line, repeat);
}
