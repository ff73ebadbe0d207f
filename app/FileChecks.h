#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/Script.h"

/// The most a script or a recording may weigh; a bigger one is refused rather than read.
inline constexpr std::size_t kMostInputBytes = std::size_t{16} << 20;

/// A file a command cannot use as asked; the message names the file (and the option).
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& what) : std::runtime_error(what) {}
};

/// The whole of a script or recording (`what` names it in messages); `-` reads standard input.
/// Throws FileError for anything but a regular file of at most kMostInputBytes.
std::string readInputFile(const std::filesystem::path& file, std::string_view what);

/// The files one command reads and writes, each with the option that names it, checked together
/// before any is opened, so that no output replaces an input or another output. `-` (standard
/// input or output) is no file and is left out.
class RunFiles {
public:
    void reads(std::string option, const std::filesystem::path& file);
    /// Every file inside `folder` is read.
    void readsFolder(std::string option, const std::filesystem::path& folder);
    void writes(std::string option, const std::filesystem::path& file);
    /// The pictures of the script's `shot` lines, each named by its line.
    void writesPicturesOf(const Script& script);

    /// Throws FileError naming both options when an output is an input, lies in a folder that is
    /// read, or is another output (through links and hard links alike), and naming the option when
    /// an output is no place for a regular file: a folder, a pipe, a device, a link to nothing, a
    /// path under a file.
    void check() const;

private:
    struct Named {
        std::string option;
        std::filesystem::path file;
    };
    std::vector<Named> reads_, folders_, writes_;
};
