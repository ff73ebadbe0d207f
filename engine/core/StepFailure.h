#pragma once

#include <stdexcept>
#include <string>

/// Thrown by the engine's checked accessors when a step of game code cannot go on: a lookup that
/// finds nothing, a missing component, an empty reference, a missing child. The engine catches it
/// at the hook or routine boundary, ends that call or routine and notes it on the diagnostic channel.
class StepFailure : public std::runtime_error {
public:
    explicit StepFailure(const std::string& what) : std::runtime_error(what) {}
};
