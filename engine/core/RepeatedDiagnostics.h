#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Events.h"

/// Tells the event bus where frames and scenes end, so a repeated diagnostic is written once and
/// its count when it has stopped (see `EventBus`).
class RepeatedDiagnostics final : public EngineSystem {
public:
    explicit RepeatedDiagnostics(EventBus& events) : events_(events) {}
    void frame(Scene&) override { events_.endFrame(); }
    void sceneReplaced() override { events_.closeRepeats(); }

private:
    EventBus& events_;
};
