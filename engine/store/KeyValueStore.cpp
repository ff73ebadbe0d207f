/*
 * Loads a JSON file of ints and texts into one map and writes the whole file again after each
 * change. open settles which file is meant, reads it and hands the contents to parse. The setters
 * and remove change values_ first and then call save, which has write put the output of text into
 * a temporary beside the store and rename it into place. file_ decides whether anything reaches
 * the disk: while it is empty, the store lives in memory only.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/store/FilePlace.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// getText returns a reference, so a missing key needs a string that outlives the call.
const std::string kEmptyText;

void report(const KeyValueStore::Reporter& reporter, const std::string& line) {
    if (reporter) reporter(line);
}

// A free name next to `file` to keep an unreadable store under.
fs::path asideName(const fs::path& file) {
    // Counts up from 1 until a name is free, because a rename onto a taken name would replace the
    // file kept there earlier.
    for (int n = 1;; ++n) {
        fs::path candidate = file;
        candidate += ".unreadable-" + std::to_string(n);
        std::error_code ec;
        // symlink_status looks at the link itself, so a link to nothing also counts as taken.
        if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) return candidate;
    }
}

bool fitsInt(const nlohmann::json& value) {
    // The JSON library parses non-negative integers as unsigned and negative ones as signed, hence
    // two range checks. 2147483647 passes, 2147483648 does not, and 5.0 is refused below because
    // it is held as a float.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    auto n = value.get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped; a
        // signal before any byte was written just means another try.
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string errnoText() { return std::error_code(errno, std::generic_category()).message(); }

[[noreturn]] void refuse(const fs::path& file, const std::string& why) {
    throw StoreError("store " + file.string() + " " + why + "; give the path of a store file (it need not exist yet)");
}

// The file the store reads and replaces: `given` itself, or the file a link at `given` names,
// so that a link to the user's store stays a link. Refuses everything else.
std::optional<fs::path> storeFileAt(const fs::path& given) {
    if (const std::string why = whyNoFileAt(given); !why.empty()) refuse(given, why);
    std::error_code ec;
    const fs::file_type own = fs::symlink_status(given, ec).type();
    // No value tells open that there is nothing to read yet.
    if (own == fs::file_type::not_found) return std::nullopt;
    if (own != fs::file_type::symlink) return given;
    // Follows the whole chain of links to the real file. The rename in write acts on the name it
    // is given, so with the link's own name it would replace the link.
    fs::path resolved = fs::canonical(given, ec);
    if (ec) refuse(given, "cannot be followed (" + ec.message() + ")");
    return resolved;
}

// The whole of a regular file; nullopt with `why` set when it cannot be read.
std::optional<std::string> readRegularFile(const fs::path& file, std::string& why) {
    // Non-blocking, so that a pipe swapped in since the check cannot stall the start.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = errnoText();
        return std::nullopt;
    }
    std::string data;
    struct stat info {};
    // Asks the open descriptor and not the path, so the answer is about the very file that is read
    // below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "it is no longer a regular file";
    } else {
        char buffer[1 << 16];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // End of file (0) leaves why empty. That is how a finished read is told from one that
            // failed after some data had already come in.
            if (n < 0) why = errnoText();
            if (n <= 0) break;
            data.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (!why.empty()) return std::nullopt;
    return data;
}
}  // namespace

fs::path KeyValueStore::defaultFile() {
    // A variable that is set but empty counts as unset. With neither variable, the file lies in
    // the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "holdpoint" / "store.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "holdpoint" / "store.json";
    return fs::path("holdpoint-store.json");
}

KeyValueStore KeyValueStore::parse(std::string_view text) {
    KeyValueStore store;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The library's exceptions do not derive from std::runtime_error, the type callers are
        // promised, so only the message is passed on.
        throw std::runtime_error(e.what());
    }
    if (!doc.is_object()) throw std::runtime_error("not a JSON object");
    // Either section may be missing. Other top-level members are ignored, and as text writes only
    // these two, the next save of an opened store drops them from the file.
    if (auto ints = doc.find("ints"); ints != doc.end()) {
        if (!ints->is_object()) throw std::runtime_error("\"ints\" is not an object");
        for (const auto& [key, value] : ints->items()) {
            if (!fitsInt(value)) throw std::runtime_error("int \"" + key + "\" is not a whole number in the int range");
            store.values_[key] = Value{false, value.get<int>(), {}};
        }
    }
    if (auto texts = doc.find("texts"); texts != doc.end()) {
        if (!texts->is_object()) throw std::runtime_error("\"texts\" is not an object");
        for (const auto& [key, value] : texts->items()) {
            if (!value.is_string()) throw std::runtime_error("text \"" + key + "\" is not a string");
            // Both sections share one map, so a key found in both ends up as text.
            store.values_[key] = Value{true, 0, value.get<std::string>()};
        }
    }
    return store;
}

void KeyValueStore::checkPath(const std::filesystem::path& file) { storeFileAt(file); }

KeyValueStore KeyValueStore::open(const fs::path& given, Reporter reporter) {
    const std::optional<fs::path> existing = storeFileAt(given);
    KeyValueStore store;
    // With nothing at the path yet, file_ still names it, and the first change creates the file.
    store.file_ = existing.value_or(given);
    store.reporter_ = std::move(reporter);
    if (!existing) return store;

    std::string whyUnreadable;
    const std::optional<std::string> text = readRegularFile(*existing, whyUnreadable);
    if (!text) {
        // Without file_, save does nothing, so the file that could not be read is not replaced by
        // an almost empty one.
        store.file_.reset();
        report(store.reporter_, "store " + given.string() + " cannot be read (" + whyUnreadable +
                                    "); it is left as it is and this run's changes are kept in memory only");
        return store;
    }
    try {
        // Parsed into a store of its own, so an error halfway through leaves this one empty rather
        // than half filled. Only the values are taken over; the parsed store has no file or
        // reporter.
        KeyValueStore read = parse(*text);
        store.values_ = std::move(read.values_);
    } catch (const std::exception& e) {
        std::error_code ec;
        fs::path aside = asideName(*existing);
        fs::rename(*existing, aside, ec);
        if (ec) {
            // Writing would replace the only copy of the unreadable file: keep changes in memory.
            store.file_.reset();
            report(store.reporter_, "store " + given.string() + " is unreadable (" + e.what() +
                                        ") and could not be kept aside (" + ec.message() +
                                        "); it is left as it is and this run's changes are kept in memory only");
        } else {
            // file_ stays set here, so the next change writes a new store under the old name.
            report(store.reporter_, "store " + given.string() + " is unreadable (" + e.what() + "); kept aside as " +
                                        aside.string() + "; starting with an empty store");
        }
    }
    return store;
}

int KeyValueStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    // The || binds tighter than the ?:, so the number is read only when the key exists and holds
    // an int.
    return it == values_.end() || it->second.isText ? 0 : it->second.number;
}

const std::string& KeyValueStore::getText(std::string_view key) const {
    auto it = values_.find(key);
    // The reference points into the map: adding other keys leaves it valid, removing this key does
    // not.
    return it == values_.end() || !it->second.isText ? kEmptyText : it->second.text;
}

bool KeyValueStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

void KeyValueStore::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    // An equal value skips the save, which would write and sync the whole file. A text "5" is not
    // equal to the int 5 and is replaced by it.
    if (it != values_.end() && !it->second.isText && it->second.number == value) return;
    values_.insert_or_assign(std::string(key), Value{false, value, {}});
    save();
}

void KeyValueStore::setText(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.isText && it->second.text == value) return;
    values_.insert_or_assign(std::string(key), Value{true, 0, std::string(value)});
    save();
}

void KeyValueStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    save();
}

std::string KeyValueStore::text() const {
    // Started as objects because an empty section must come out as {}; a null would be refused by
    // parse. Their keys are kept sorted, so the order of the unordered map does not reach the
    // file.
    nlohmann::json ints = nlohmann::json::object(), texts = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (value.isText)
            texts[key] = value.text;
        else
            ints[key] = value.number;
    }
    // Text that is not valid UTF-8 is written with replacement characters rather than not at all.
    return nlohmann::json{{"ints", ints}, {"texts", texts}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void KeyValueStore::save() {
    if (!file_) return;
    // The whole store goes out each time, so one successful write also carries the changes of
    // earlier failed ones.
    const std::string failure = write(text());
    if (!failure.empty() && !writeFailing_)
        report(reporter_, "store " + file_->string() + " could not be written (" + failure +
                              "); changes are kept in memory only until it can be");
    // A success clears the flag, so a later failure is reported again.
    writeFailing_ = !failure.empty();
}

std::string KeyValueStore::write(const std::string& data) const {
    // A bare file name has an empty parent path, which could not be opened for the sync below.
    const fs::path folder = file_->has_parent_path() ? file_->parent_path() : fs::path(".");
    std::error_code ec;
    // An error here is not looked at: if the folder is missing, creating the temporary fails and
    // gives the reason.
    fs::create_directories(folder, ec);

    // Our own temporary, left by a crash, is replaced; anything else by that name stops the write.
    fs::path temp = *file_;
    // Kept in the same folder because a rename is atomic only within one file system.
    temp += ".tmp";
    if (const fs::file_status left = fs::symlink_status(temp, ec); left.type() == fs::file_type::regular)
        ::unlink(temp.c_str());
    else if (left.type() != fs::file_type::not_found)
        return temp.string() + " is in the way";

    // O_EXCL makes this fail if something has taken the name since the check above.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + temp.string() + ": " + errnoText();
    std::string failure;
    // The data must be on disk before the rename; otherwise a power loss could leave the new name
    // on an incomplete file.
    if (!writeAll(fd, data) || ::fsync(fd) != 0) failure = errnoText();
    // Closed even after a failed write, but its error counts only when there is no earlier one, so
    // the first cause is reported.
    if (::close(fd) != 0 && failure.empty()) failure = errnoText();
    // Reached with complete data only; after any earlier failure the old store stays as it was.
    if (failure.empty() && ::rename(temp.c_str(), file_->c_str()) != 0) failure = errnoText();
    if (!failure.empty()) {
        ::unlink(temp.c_str());
        return failure;
    }
    // Sync the folder too, so that after a power loss the rename is there and not the old file.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // EINVAL means the file system cannot sync a folder, which is not counted as a failed
        // write.
        if (::fsync(dir) != 0 && errno != EINVAL) failure = "cannot sync " + folder.string() + ": " + errnoText();
        ::close(dir);
    }
    return failure;
}
