/*
 * Checks the text of a recorded session and turns it into a scene, a seed and a script; it also
 * writes such a text while a session runs. Parsing tests the header first, then the ending, and
 * calls the script parser last, so a file cut short is reported as that and not as a bad script
 * line. On the writing side the order is open, lines, finish, and finish adds the end line that
 * parsing looks for.
 */
#include "app/Recording.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "app/FileChecks.h"

namespace {

const std::string kHeaderForm = std::string(Recording::kHeader) + " scene N seed N";

// The words are views into `text`, so they hold only as long as the caller's text does.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(" \t");
        if (start == std::string_view::npos) break;
        const std::size_t end = text.find_first_of(" \t", start);
        out.push_back(text.substr(start, end - start));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
    }
    return out;
}

// Reading into an unsigned type refuses a minus sign, and the check of `end` refuses leftovers, as
// in `12x`. `most` then bounds the value so that the caller's narrowing cast keeps it.
std::uint64_t headerNumber(const std::string& at, std::string_view field, std::string_view text, const char* expected,
                           std::uint64_t most) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value > most)
        throw ScriptError(at + std::string(field) + ": expected " + expected + ", not '" + std::string(text) + "'");
    return value;
}

std::string_view withoutReturn(std::string_view line) { return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line; }

}  // namespace

Recording parseRecording(std::string_view text, std::string name) {
    const std::string first = name + ":1: ";
    if (text.empty()) throw ScriptError(first + "the recording is empty; a recording begins '" + kHeaderForm + "'");

    const std::string_view header = withoutReturn(text.substr(0, text.find('\n')));
    // A line without the prefix gives no fields: cutting a shorter line at that offset would throw
    // out_of_range instead of the ScriptError below.
    const std::vector<std::string_view> fields = words(header.starts_with(Recording::kHeader)
                                                           ? header.substr(Recording::kHeader.size())
                                                           : std::string_view{});
    if (!header.starts_with(Recording::kHeader) || fields.size() != 4 || fields[0] != "scene" || fields[2] != "seed")
        throw ScriptError(first + "expected the recording's header '" + kHeaderForm + "', not '" + std::string(header) + "'");
    Recording recording;
    recording.scene = static_cast<int>(
        headerNumber(first, "scene", fields[1], "a build index, a whole number from 0 to 2147483647", INT32_MAX));
    recording.seed = static_cast<std::uint32_t>(
        headerNumber(first, "seed", fields[3], "a seed, a whole number from 0 to 4294967295", UINT32_MAX));

    // The end line must be the last line that is not blank, and the file must end after a line.
    int lineCount = 0, lastWritten = 0;
    std::string_view last;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        // Without a newline `end` is npos, and substr cuts the oversized count down to the rest of
        // the text.
        const std::string_view line = withoutReturn(text.substr(at, end - at));
        ++lineCount;
        if (line.find_first_not_of(" \t") != std::string_view::npos) {
            lastWritten = lineCount;
            last = line;
        }
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    if (!text.ends_with('\n'))
        throw ScriptError(name + ":" + std::to_string(lineCount) +
                          ": the recording stops in the middle of this line: it was cut short (a whole one ends with '" +
                          std::string(Recording::kEnd) + "')");
    // The match is exact: `last` has lost at most a carriage return, so blanks around the end line
    // make it fail.
    if (last != Recording::kEnd)
        throw ScriptError(name + ":" + std::to_string(lastWritten) + ": the recording stops after this line without its end line '" +
                          std::string(Recording::kEnd) + "': it was cut short");
    // The full text goes in, so script errors carry the file's own line numbers; header and end
    // line drop out as comments. `name` is moved only here because the messages above still need
    // it.
    recording.script = parseScript(text, std::move(name));
    return recording;
}

Recording readRecording(const std::filesystem::path& file) {
    return parseRecording(readInputFile(file, "recording"), file == "-" ? "<stdin>" : file.string());
}

bool RecordingWriter::open(const std::filesystem::path& file, std::ostream& out, std::ostream& err, int scene,
                           std::uint32_t seed) {
    if (!output_.open(file, out, err, "the recording")) return false;
    *output_.stream() << Recording::kHeader << " scene " << scene << " seed " << seed << "\n"
                      << "# Replay: holdpoint run --replay FILE. Every line is a playthrough script line.\n";
    // Flushing at once makes a failed write show when the recording is opened, not frames later.
    if (output_.flush()) return true;
    err << output_.failure() << '\n';
    return false;
}

void RecordingWriter::line(const std::string& line) {
    if (isOpen()) *output_.stream() << line << '\n';
}

bool RecordingWriter::finish() {
    // A writer that was not opened has nothing to end and counts as success, so callers need not
    // check first.
    if (!isOpen()) return true;
    *output_.stream() << Recording::kEnd << '\n';
    return output_.flush();
}
