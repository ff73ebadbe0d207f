#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

/// A store path that cannot be used: a directory, a device, a socket, a link to nothing, or a
/// path under something that is not a folder. Nothing at the path has been touched.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

/// The persistent per-user store of int and text values by text key. Reads are served from
/// memory; every change is written through to the file by atomic replace (write a temporary
/// file, flush it, rename it over the old one), so no crash loses or tears the store.
class KeyValueStore {
public:
    /// Receives a line for the diagnostic channel (a file kept aside, a failed write).
    using Reporter = std::function<void(const std::string&)>;

    /// A store held in memory only (tests, or when no file is wanted).
    KeyValueStore() = default;
    /// A store kept in `file`, which must be a regular file (or a link to one, which stays a link)
    /// or a path where nothing is yet; anything else throws StoreError before anything is touched.
    /// A file that does not parse is renamed aside untouched ("<file>.unreadable-<n>"), reported,
    /// and the store starts empty. A file that cannot be read at all, or cannot be renamed aside,
    /// is left in place, reported, and this run's changes are kept in memory only.
    static KeyValueStore open(const std::filesystem::path& file, Reporter reporter = {});
    /// Throws the StoreError that `open` would throw for `file`, touching nothing; lets a caller
    /// refuse a bad path before it opens anything else (a trace file, a window).
    static void checkPath(const std::filesystem::path& file);
    /// A store held in memory with the values of `text`, the contents of a store file; throws
    /// std::runtime_error saying what is wrong with it.
    static KeyValueStore parse(std::string_view text);
    /// The default file: $XDG_DATA_HOME/holdpoint/store.json, else ~/.local/share/holdpoint/store.json.
    static std::filesystem::path defaultFile();

    /// The int under `key`; 0 when missing or held as text.
    int getInt(std::string_view key) const;
    /// The text under `key`; empty when missing or held as int.
    const std::string& getText(std::string_view key) const;
    bool has(std::string_view key) const;
    void setInt(std::string_view key, int value);
    void setText(std::string_view key, std::string_view value);
    /// Removes the key; deleting a missing key does nothing.
    void remove(std::string_view key);
    std::size_t size() const { return values_.size(); }
    /// The store as its file holds it: JSON with "ints" and "texts", keys in order.
    std::string text() const;
    const std::optional<std::filesystem::path>& file() const { return file_; }

private:
    struct Value {
        bool isText = false;
        int number = 0;
        std::string text;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void save();
    // Why the write failed, or empty when it succeeded.
    std::string write(const std::string& data) const;

    std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
    std::optional<std::filesystem::path> file_;
    Reporter reporter_;
    // A failing write is reported once, not once per change.
    bool writeFailing_ = false;
};
