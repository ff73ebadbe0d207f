#pragma once

#include <ostream>

/// The holdpoint command line: `run`, `demo`, `--help`; no arguments runs the demo. Returns the
/// process exit code: 0 all held, 1 an expectation failed, 2 a bad command line, script or content.
int runHoldpoint(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
