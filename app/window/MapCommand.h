#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "app/window/GraphicsWindow.h"

/// What `holdpoint map` is asked for.
struct MapOptions {
    std::filesystem::path content;  ///< empty: the bundled content
    std::optional<int> scene;       ///< none: the build list's first level
    PixelSize size{1600, 1200};
    std::filesystem::path output;
};

/// Draws a scene as it is when it has been built, from straight above with no perspective,
/// fitted to what it draws, and writes it as a PNG: the level's looks under the navigation mesh,
/// the trigger volumes, the rings its components draw when selected in the editor (an enemy's
/// sight and attack ranges), the names of the objects that do something and the player's start.
/// Returns 0 written, 2 bad input, 3 no graphics context could be made.
int drawMap(const MapOptions& options, std::ostream& err);
