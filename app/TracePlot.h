#pragma once

#include <string>
#include <vector>

#include "app/TraceFile.h"

/// A trace drawn over time as an SVG picture (`holdpoint trace plot`): the scene that was
/// active, the time scale, each panel while it was shown, and the events as marks on rows of
/// their own (taps; win, loss, teleports, breaking panes and enemies' states; sounds and log
/// lines; diagnostics). Each mark's tooltip says what happened. Time runs left to right in
/// unscaled seconds.
std::string plotTrace(const std::vector<TraceEntry>& trace, const std::string& name);
