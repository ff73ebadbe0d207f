#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/window/GraphicsWindow.h"

/// What `holdpoint shot` is asked for.
struct ShotOptions {
    std::filesystem::path content;  ///< empty: the bundled content
    int scene = 0;
    std::optional<std::filesystem::path> script;
    std::optional<double> atSeconds;
    std::optional<std::int64_t> atFrame;
    PixelSize size{1280, 720};
    std::uint32_t seed = 1;
    std::filesystem::path output;
};

/// Plays headless to the moment asked for (the end of the script when none is given) and writes
/// that frame, drawn offscreen, as a PNG. Returns the exit code: 0 written, 1 a script line
/// failed first, 2 bad input, 3 no graphics context could be made.
int takeShot(const ShotOptions& options, std::ostream& err);

/// Reads "WxH" (each 16 to 8192); nullopt when the text is not such a size.
std::optional<PixelSize> parsePixelSize(std::string_view text);
