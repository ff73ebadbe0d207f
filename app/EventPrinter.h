#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/Events.h"

/// Prints engine events as readable lines while a run goes on: diagnostics always, on their
/// own stream as "diagnostic: ...", except those `expected` accepts (a refusal the playthrough
/// asks for), which go with the events as "expected: ..."; every other event only when an event
/// stream is given. A playthrough's result is left to the caller.
class EventPrinter {
public:
    EventPrinter(EventBus& events, std::ostream* eventsOut, std::ostream& diagnosticsOut,
                 std::function<bool(const std::string&)> expected = {});
    ~EventPrinter();
    EventPrinter(const EventPrinter&) = delete;
    EventPrinter& operator=(const EventPrinter&) = delete;

    /// The readable line of one event, e.g. "    12    0.200 s    0.200 s  log: compleet".
    static std::string line(const EngineEvent& event);
    /// What happened, without the stamp: "log: compleet".
    static std::string describe(const EngineEvent& event);
    /// The column names above those lines.
    static std::string header();

private:
    EventBus& events_;
    int subscription_;
};
