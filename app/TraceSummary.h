#pragma once

#include <string>
#include <vector>

#include "app/TraceFile.h"

/// A trace as a timeline a person reads on one screen (`holdpoint trace summary`): one line per
/// frame in which something happened, naming the script line that was running; a frame that
/// repeats the one before it (a log line written every frame) folds into it with a count. The
/// script's own lines are not listed: the line column points into the script instead.
std::string summarizeTrace(const std::vector<TraceEntry>& trace, const std::string& name);
