#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/window/GameView.h"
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
    /// Where to look from instead of the scene's main camera.
    std::optional<ViewPoint> camera;
    std::filesystem::path output;
};

/// Plays headless to the moment asked for (the end of the script when none is given) and writes
/// that frame, drawn offscreen, as a PNG. Returns the exit code: 0 written, 1 a script line
/// failed first, 2 bad input, 3 no graphics context could be made.
int takeShot(const ShotOptions& options, std::ostream& err);

/// Reads "x,y,z,yaw,pitch": a position in world units and where the eye looks, in degrees (yaw
/// about the vertical, 0 along +z and 90 along +x; pitch positive looks down, -90 to 90);
/// nullopt when the text is not such a view.
std::optional<ViewPoint> parseCameraView(std::string_view text);

/// Reads "WxH" (each 16 to 8192); nullopt when the text is not such a size.
std::optional<PixelSize> parsePixelSize(std::string_view text);
