#pragma once

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Events.h"

/// A trace file that cannot be read: names the file and line.
class TraceError : public std::runtime_error {
public:
    explicit TraceError(const std::string& what) : std::runtime_error(what) {}
};

/// One line of a trace, read back into the event it was written from.
struct TraceEntry {
    EngineEvent event;
    bool expected = false;  ///< a diagnostic the script expected
};

/// Reads a trace written by TraceWriter (`--trace`); throws TraceError naming `name` and the line
/// for a line that is not a trace event. Blank lines are skipped.
std::vector<TraceEntry> readTrace(std::istream& in, const std::string& name);
/// Reads one trace line; throws TraceError (without a place) when it is not a trace event.
TraceEntry readTraceLine(const std::string& line);
