#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/window/GraphicsWindow.h"

/// Writes RGBA pixels (top row first) as an opaque PNG; false when the file cannot be written.
bool writePng(const std::filesystem::path& file, PixelSize size, std::vector<std::uint8_t> pixels);
