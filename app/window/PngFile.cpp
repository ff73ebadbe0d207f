#include "app/window/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FALLBACK
#include <stb_image_write.h>

bool writePng(const std::filesystem::path& file, PixelSize size, std::vector<std::uint8_t> pixels) {
    // What blending left in the alpha channel is no part of the picture.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return stbi_write_png(file.c_str(), size.width, size.height, 4, pixels.data(), size.width * 4) != 0;
}
