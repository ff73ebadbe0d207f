#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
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

    /// The trace line of one event, without the newline.
    static std::string line(const EngineEvent& event);

private:
    EventBus& events_;
    std::ostream& out_;
    int subscription_;
};

/// Where a run's trace goes: nowhere, standard output (`-`) or a file it opens and owns.
class TraceTarget {
public:
    /// Opens `path` (`-` is `out`); false, with a line on `err`, when the file cannot be written.
    bool open(const std::optional<std::filesystem::path>& path, std::ostream& out, std::ostream& err);
    /// The stream to write the trace to; nullptr for no trace.
    std::ostream* stream() const { return stream_; }

private:
    std::ofstream file_;
    std::ostream* stream_ = nullptr;
};
