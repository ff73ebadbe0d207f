#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

/// What `holdpoint window` (and `holdpoint` with a display) is asked for.
struct WindowOptions {
    std::filesystem::path content;  ///< empty: the bundled content
    int scene = 0;
    std::optional<std::filesystem::path> script;
    std::uint32_t seed = 1;
    std::filesystem::path store;  ///< empty: the user's store
    std::optional<std::filesystem::path> trace;
    /// Write what the player does (and every frame's delta) here, as script lines that
    /// `holdpoint run --replay` plays back exactly. The session then starts on an empty store.
    std::optional<std::filesystem::path> record;
    int width = 1280, height = 720;
};

/// Plays the game in a desktop window: in real time from the keyboard and pointer, or, with a
/// script, the script in frames of 1/60 s shown as they run. Returns the exit code: 0 closed (or
/// every line held), 1 a script line failed, 2 bad input, 3 no window can be opened here.
int playInWindow(const WindowOptions& options, std::ostream& out, std::ostream& err);

/// Whether a window can be opened here (a display is named): the test `holdpoint` runs first.
bool displayAvailable();
