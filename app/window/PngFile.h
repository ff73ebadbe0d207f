#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/window/GraphicsWindow.h"

/// Writes RGBA pixels (top row first) as an opaque PNG; what failed when the file cannot be
/// written whole (a full disk included).
std::optional<std::string> writePng(const std::filesystem::path& file, PixelSize size, std::vector<std::uint8_t> pixels);
