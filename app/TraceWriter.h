#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/Events.h"

/// Writes every engine event to a stream as one JSON object a line (docs/playthrough.md lists
/// the fields of each kind).
class TraceWriter {
public:
    TraceWriter(EventBus& events, std::ostream& out);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    /// Pushes the lines written so far to the stream's destination; called once a frame.
    void flush() { out_.flush(); }

    /// Diagnostics that `expected` accepts (the ones a script's `expect diagnostic` asks for)
    /// are marked `"expected": true`.
    void markExpected(std::function<bool(const std::string&)> expected) { expected_ = std::move(expected); }

    /// The trace line of one event, without the newline.
    static std::string line(const EngineEvent& event, bool expected = false);

private:
    EventBus& events_;
    std::ostream& out_;
    std::function<bool(const std::string&)> expected_;
    int subscription_;
};
