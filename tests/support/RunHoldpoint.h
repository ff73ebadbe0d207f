#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

/// Runs `holdpoint ARGS...` in this process, with what it prints caught in out and err (emptied first).
inline int runHoldpointCommand(std::vector<std::string> args, std::ostringstream& out, std::ostringstream& err) {
    args.insert(args.begin(), "holdpoint");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    out.str({});
    err.str({});
    return runHoldpoint(static_cast<int>(argv.size()), argv.data(), out, err);
}
