#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/OutputFile.h"
#include "app/Script.h"

/// A recording of a window session (`holdpoint window --record`): a header line with the scene and
/// seed it began with, the player's hands as script lines, and an end line, so that a recording
/// cut short is told from a whole one. Header and end are comments: a recording is also a script.
struct Recording {
    static constexpr std::string_view kHeader = "# holdpoint recording:";
    static constexpr std::string_view kEnd = "# end of recording";

    int scene = 0;
    std::uint32_t seed = 1;
    Script script;
};

/// Reads a whole recording; throws ScriptError "<name>:<line>: ..." for a bad header, a bad script
/// line, or a recording without its end line.
Recording parseRecording(std::string_view text, std::string name);
/// Reads and parses a recording file (`-` reads standard input); throws FileError or ScriptError.
Recording readRecording(const std::filesystem::path& file);

/// Writes a recording as the session goes: the header on opening, the end line on `finish`.
class RecordingWriter {
public:
    /// Opens `file` (`-` is `out`); false, with a line on `err`, when it cannot be opened.
    bool open(const std::filesystem::path& file, std::ostream& out, std::ostream& err, int scene, std::uint32_t seed);
    bool isOpen() const { return output_.stream() != nullptr; }
    void line(const std::string& line);
    /// Pushes the lines so far to the file (once a frame); false once a write has failed.
    bool flush() { return output_.flush(); }
    /// Writes the end line; false when it, or any write before it, failed.
    bool finish();
    /// What failed, naming the file; empty while every write has gone through.
    const std::string& failure() const { return output_.failure(); }

private:
    OutputFile output_;
};
