#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

/// Where a command writes one of its outputs: nowhere, standard output (`-`), or a file it opens
/// and owns. A write that fails is remembered with the file's name, so the command can say so and
/// not report success.
class OutputFile {
public:
    /// Opens `path` (`-` is `out`) for `what` ("the trace"); false, with a line on `err`, when the
    /// file cannot be opened.
    bool open(const std::optional<std::filesystem::path>& path, std::ostream& out, std::ostream& err, std::string what);
    /// The stream to write to; nullptr for no output.
    std::ostream* stream() const { return stream_; }
    /// Pushes what was written so far to its destination; false once a write has failed.
    bool flush();
    /// What failed, naming the file; empty while every write has gone through.
    const std::string& failure() const { return failure_; }

private:
    std::ofstream file_;
    std::ostream* stream_ = nullptr;
    std::string name_, what_, failure_;
};
