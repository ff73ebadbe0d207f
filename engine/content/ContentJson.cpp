/*
 * Turns the text of a content file into a JSON document, or throws a ContentError saying what is
 * wrong. readContentJson brings a regular file of limited size into memory and hands it to
 * parseContentJson, which runs the library's event parser over it. TrackedIterator and
 * DocumentBuilder share one pointer: the iterator stores the last character read, and the builder
 * turns that into a line and column when it refuses something. The builder's events either return
 * true or throw, so the document is taken only once the whole text was accepted.
 */
#include "engine/content/ContentJson.h"

#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/content/ContentError.h"

using json = nlohmann::json;

namespace {

// The message with every byte that is not part of valid UTF-8 written as \xNN, so that it can be
// printed and traced whatever the file held.
std::string printable(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: 0xC3 shifted right by 5 is 0x6, so two bytes. A
        // stray continuation byte such as 0x80 matches no case and gets 0, which marks it invalid.
        std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) >> 6) == 0x2;
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            static const char* digits = "0123456789ABCDEF";
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
            // Only the one bad byte is consumed, so the bytes after it are judged afresh: 0xC3
            // followed by 'A' prints as \xC3A.
            ++i;
        }
    }
    return out;
}

// Walks the text like a pointer and leaves where it is in `reached`, so that the parser's
// events can say where in the file they happen.
class TrackedIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackedIterator(const char* at, const char** reached) : at_(at), reached_(reached) {}
    // The place is stored on reading, not on advancing, so during an event `reached` still names
    // the last character taken and not the one after it.
    reference operator*() const {
        *reached_ = at_;
        return *at_;
    }
    TrackedIterator& operator++() {
        ++at_;
        return *this;
    }
    TrackedIterator operator++(int) {
        TrackedIterator before = *this;
        ++at_;
        return before;
    }
    bool operator==(const TrackedIterator& other) const { return at_ == other.at_; }

private:
    const char* at_;
    const char** reached_;
};

// Builds the document from the parser's events with an explicit stack: no recursion whose
// depth the file sets, and the depth and duplicate keys checked as they come.
class DocumentBuilder {
public:
    // Keeps `file` by reference and measures offsets from the start of `text`, so both must
    // outlive the builder and `reached` must point into this same text.
    DocumentBuilder(std::string_view text, const std::string& file, const char** reached)
        : text_(text), file_(file), reached_(reached) {}

    json take() { return std::move(root_); }

    bool null() { return place(json(nullptr)); }
    bool boolean(bool value) { return place(json(value)); }
    bool number_integer(json::number_integer_t value) { return place(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return place(json(value)); }
    bool number_float(json::number_float_t value, const json::string_t&) { return place(json(value)); }
    bool string(json::string_t& value) { return place(json(std::move(value))); }
    bool binary(json::binary_t&) { fail(offset(), "binary values are not JSON text"); }

    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(json::string_t& name) {
        Open& object = open_.back();
        // The reader is on the closing quote of the key: go back to its opening quote.
        const std::size_t end = offset();
        const std::size_t start = openingQuote(end);
        // emplace leaves an existing entry alone, so `seen` holds the first place. In
        // {"a":1,"a":2} the second key's quotes are at offsets 7 and 9, so the error names column
        // 8, and column 2 for the first.
        auto [seen, fresh] = object.keys.emplace(name, start);
        if (!fresh)
            fail(start, "key '" + name + "' is given twice in one object (first at " + lineAndColumn(seen->second) +
                            "); the second would silently replace the first");
        object.pendingKey = std::move(name);
        return true;
    }

    // Throws in both branches. Id 406 is the library's error for a number out of range: for
    // [1e999] the position is 6 and the token has 5 characters, so the message points at offset 1,
    // which is column 2.
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
        std::string what = error.what();
        // The library's own prefix ("[json.exception.parse_error.101] ") means nothing to a designer.
        if (auto bracket = what.find("] "); what.starts_with("[json.exception.") && bracket != std::string::npos)
            what = what.substr(bracket + 2);
        // The position is just past the number's last digit.
        if (error.id == 406)
            fail(position >= token.size() ? position - token.size() : 0,
                 "a number too large for the game (" + printable(what) + ")");
        throw ContentError(file_ + ": not valid JSON: " + printable(what));
    }

private:
    struct Open {
        // Points into the document being built. It stays valid because a list receives no new
        // element while one of its elements is still open.
        json* value;
        std::map<std::string, std::size_t> keys;  // key -> where it was given
        // Set by key() and used by the next insert(); lists leave it empty.
        std::string pendingKey;
    };

    std::size_t offset() const { return *reached_ ? static_cast<std::size_t>(*reached_ - text_.data()) : 0; }

    // Searches the raw text, since escapes make the decoded name shorter than what the file holds.
    // A quote after an odd number of backslashes belongs to the key: in "a\"b" the middle one has
    // one backslash and is passed over.
    std::size_t openingQuote(std::size_t closing) const {
        for (std::size_t i = closing; i-- > 0;) {
            if (text_[i] != '"') continue;
            std::size_t backslashes = 0;
            while (i > backslashes && text_[i - backslashes - 1] == '\\') ++backslashes;
            if (backslashes % 2 == 0) return i;
        }
        return closing;
    }

    // Both count from 1, and columns count bytes, so a two-byte character moves the column by two.
    // The scan from the start of the text is paid only when an error is reported.
    std::string lineAndColumn(std::size_t at) const {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < at && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    [[noreturn]] void fail(std::size_t at, const std::string& problem) const {
        throw ContentError(file_ + ": " + lineAndColumn(at) + ": " + problem);
    }

    // Puts a finished value where the innermost open list or object expects it.
    json* insert(json&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Open& parent = open_.back();
        if (parent.value->is_array()) {
            parent.value->push_back(std::move(value));
            return &parent.value->back();
        }
        // key() has already refused duplicates, so this creates a new slot and overwrites no
        // earlier value.
        json& slot = (*parent.value)[parent.pendingKey];
        slot = std::move(value);
        return &slot;
    }
    bool place(json&& value) {
        insert(std::move(value));
        return true;
    }
    // Checked before the push: 600 levels may be open and the 601st bracket is refused, with
    // `reached` still on that bracket.
    bool open(json&& empty) {
        if (open_.size() >= static_cast<std::size_t>(ContentLimits::kJsonDepth))
            fail(offset(), "lists and objects nest deeper than " + std::to_string(ContentLimits::kJsonDepth) + " levels");
        json* value = insert(std::move(empty));
        open_.push_back({value, {}, {}});
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    std::string_view text_;
    const std::string& file_;
    const char** reached_;
    json root_;
    std::vector<Open> open_;
};

std::string errnoText() { return std::error_code(errno, std::generic_category()).message(); }

}  // namespace

json parseContentJson(std::string_view text, const std::string& file) {
    const char* reached = nullptr;
    DocumentBuilder builder(text, file, &reached);
    try {
        json::sax_parse(TrackedIterator(text.data(), &reached), TrackedIterator(text.data() + text.size(), &reached),
                        &builder);
    } catch (const ContentError&) {
        // ContentError is a std::exception too; without this clause the last one would wrap it and
        // name the file twice.
        throw;
    } catch (const std::bad_alloc&) {
        throw ContentError(file + ": not enough memory to read it");
    } catch (const std::exception& e) {
        throw ContentError(file + ": not valid JSON: " + printable(e.what()));
    }
    return builder.take();
}

json readContentJson(const std::filesystem::path& path) {
    const std::string file = path.string();
    // Non-blocking, so that a pipe named as a scene cannot stall the start.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw ContentError(file + ": cannot open the file (" + errnoText() + ")");
    std::string text;
    // The problems found below are noted here instead of thrown at once, so that the descriptor is
    // closed first.
    std::string failure;
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        failure = "cannot read the file (" + errnoText() + ")";
    } else if (S_ISDIR(info.st_mode)) {
        failure = "is a directory, not a content file";
    } else if (!S_ISREG(info.st_mode)) {
        failure = "is not a regular file";
    } else if (static_cast<std::size_t>(info.st_size) > ContentLimits::kFileBytes) {
        failure = "is " + std::to_string(info.st_size) + " bytes, more than the " +
                  std::to_string(ContentLimits::kFileBytes / (1024 * 1024)) + " MiB a content file may have";
    } else {
        // read may deliver less than asked, so the loop goes on until the size seen by fstat is
        // reached. Bytes added to the file since then are not read.
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (got < text.size()) {
            ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failure = "cannot read the file (" + errnoText() + ")";
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);  // a file that shrank while read is parsed as it is now
    }
    ::close(fd);
    if (!failure.empty()) throw ContentError(file + ": " + failure);
    return parseContentJson(text, file);
}
