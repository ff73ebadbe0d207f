#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

/// The persistent per-user store of int and text values by text key. Reads are served from
/// memory; every change is written through to the file by atomic replace (write a temporary
/// file, flush it, rename it over the old one), so no crash loses or tears the store.
class KeyValueStore {
public:
    /// Receives a line for the diagnostic channel (a file kept aside, a failed write).
    using Reporter = std::function<void(const std::string&)>;

    /// A store held in memory only (tests, or when no file is wanted).
    KeyValueStore() = default;
    /// A store kept in `file`. A file that cannot be read or parsed is renamed aside untouched
    /// ("<file>.unreadable-<n>"), reported, and the store starts empty; if it cannot be renamed,
    /// it is left in place and the store keeps this run's changes in memory only.
    static KeyValueStore open(const std::filesystem::path& file, Reporter reporter = {});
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

    std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
    std::optional<std::filesystem::path> file_;
    Reporter reporter_;
};
