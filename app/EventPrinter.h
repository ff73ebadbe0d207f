#pragma once

#include <ostream>
#include <string>

#include "engine/core/Events.h"

/// Prints engine events as readable lines while a run goes on: diagnostics always, on their
/// own stream as "diagnostic: ..."; every other event only when an event stream is given.
class EventPrinter {
public:
    EventPrinter(EventBus& events, std::ostream* eventsOut, std::ostream& diagnosticsOut);
    ~EventPrinter();
    EventPrinter(const EventPrinter&) = delete;
    EventPrinter& operator=(const EventPrinter&) = delete;

    /// The readable line of one event, e.g. "   12  0.200 s  log: compleet".
    static std::string line(const EngineEvent& event);

private:
    EventBus& events_;
    int subscription_;
};
