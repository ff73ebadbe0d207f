#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

/// Limits that keep a damaged or hostile content file from exhausting the machine.
struct ContentLimits {
    /// Largest content file read, in bytes.
    static constexpr std::size_t kFileBytes = 16 * 1024 * 1024;
    /// Deepest nesting of JSON lists and objects in a content file.
    static constexpr int kJsonDepth = 600;
    /// Deepest nesting of objects in a scene (root objects are level 1).
    static constexpr int kObjectDepth = 256;
    /// Most objects in one scene, templates expanded.
    static constexpr int kSceneObjects = 20000;
    /// Templates may grow a scene to this many times its own JSON values, plus kExpansionSpare.
    static constexpr std::size_t kExpansionFactor = 4;
    static constexpr std::size_t kExpansionSpare = 100000;
};

/// Parses the text of a content file. Refuses (ContentError naming `file`, with line and column)
/// what is not JSON, numbers too large for a double, nesting deeper than ContentLimits::kJsonDepth
/// and a key given twice in one object (naming both places). Recursion and memory stay bounded
/// by the limits whatever the input.
nlohmann::json parseContentJson(std::string_view text, const std::string& file);

/// Reads and parses a content file: it must be a regular file of at most ContentLimits::kFileBytes.
nlohmann::json readContentJson(const std::filesystem::path& file);
