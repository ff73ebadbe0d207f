#include "app/window/PngFile.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

std::optional<std::string> writePng(const std::filesystem::path& file, PixelSize size, std::vector<std::uint8_t> pixels) {
    // What blending left in the alpha channel is no part of the picture.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // Encoded in memory and written here, because stb's own file writing does not report a
    // write that fails.
    int length = 0;
    const std::unique_ptr<unsigned char, decltype(&std::free)> png(
        stbi_write_png_to_mem(pixels.data(), size.width * 4, size.width, size.height, 4, &length), &std::free);
    if (!png) return "it cannot be encoded";
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(png.get()), length);
    if (out) out.flush();
    if (out) return std::nullopt;
    return errno ? std::error_code(errno, std::generic_category()).message() : std::string("it cannot be written");
}
