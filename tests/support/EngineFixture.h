#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

/// Captures every engine event so a test can assert exact order.
class EventRecorder {
public:
    explicit EventRecorder(EventBus& bus) : bus_(bus), id_(bus.subscribe([this](const EngineEvent& e) { events.push_back(e); })) {}
    ~EventRecorder() { bus_.unsubscribe(id_); }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    /// Subjects of the events of one kind, in order (log lines, ad requests, ...).
    std::vector<std::string> subjects(EventKind kind) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.kind == kind) out.push_back(e.subject);
        return out;
    }
    std::vector<std::string> log() const { return subjects(EventKind::Log); }
    std::vector<std::string> diagnostics() const { return subjects(EventKind::Diagnostic); }
    /// "request:outcome" for every ad request.
    std::vector<std::string> ads() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.kind == EventKind::AdRequest) out.push_back(e.subject + ":" + e.detail);
        return out;
    }
    /// "object path:clip" for every sound played, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.kind == EventKind::AudioPlay) out.push_back(e.subject + ":" + e.detail);
        return out;
    }
    /// How many sounds `object` played.
    int plays(const SceneObject& object) const {
        int n = 0;
        for (const auto& e : events) n += e.kind == EventKind::AudioPlay && e.subject == object.path();
        return n;
    }
    void clear() { events.clear(); }

    std::vector<EngineEvent> events;

private:
    EventBus& bus_;
    int id_;
};

/// Owns an engine with a scene and steps it in frames of 1/60 s.
class EngineFixture : public testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// Replaces the current scene by an empty one (build index `buildIndex`) and returns it.
    Scene& emptyScene(int buildIndex = -1) {
        return engine.activate([](Scene&) {}, buildIndex);
    }
    Scene& scene() { return engine.scene(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    /// Runs frames until at least `s` seconds of unscaled time have passed.
    void step(double s) {
        double end = engine.time().unscaledTime() + s - 1e-9;
        while (engine.time().unscaledTime() < end) engine.frame(kFrame);
    }

    Engine engine;
    EventRecorder recorder{engine.events()};
};
