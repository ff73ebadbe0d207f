#pragma once

#include <filesystem>
#include <string>

/// A file type in words for a message: "a directory", "a named pipe", "a character device", ...
std::string fileKindName(std::filesystem::file_type type);

/// Why no file can be written at `file`, in words that follow its name ("is a directory", "is a
/// link to nothing (<target>)", "cannot be created: <above> is not a folder", "cannot be examined
/// (<why>)"); empty when a regular file, or a link to one, is there, or nothing is yet and the
/// nearest thing above it is a folder. Touches nothing.
std::string whyNoFileAt(const std::filesystem::path& file);
