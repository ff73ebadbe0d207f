#include "engine/store/KeyValueStore.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
const std::string kEmptyText;

void report(const KeyValueStore::Reporter& reporter, const std::string& line) {
    if (reporter) reporter(line);
}

// A free name next to `file` to keep an unreadable store under.
fs::path asideName(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path candidate = file;
        candidate += ".unreadable-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

bool fitsInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    auto n = value.get<std::int64_t>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

fs::path KeyValueStore::defaultFile() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "holdpoint" / "store.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "holdpoint" / "store.json";
    return fs::path("holdpoint-store.json");
}

KeyValueStore KeyValueStore::open(const fs::path& file, Reporter reporter) {
    KeyValueStore store;
    store.file_ = file;
    store.reporter_ = std::move(reporter);
    std::error_code ec;
    if (!fs::exists(file, ec)) return store;

    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        if (!in) throw std::runtime_error("cannot read the file");
        auto doc = nlohmann::json::parse(buffer.str());
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        if (auto ints = doc.find("ints"); ints != doc.end()) {
            if (!ints->is_object()) throw std::runtime_error("\"ints\" is not an object");
            for (const auto& [key, value] : ints->items()) {
                if (!fitsInt(value))
                    throw std::runtime_error("int \"" + key + "\" is not a whole number in the int range");
                store.values_[key] = Value{false, value.get<int>(), {}};
            }
        }
        if (auto texts = doc.find("texts"); texts != doc.end()) {
            if (!texts->is_object()) throw std::runtime_error("\"texts\" is not an object");
            for (const auto& [key, value] : texts->items()) {
                if (!value.is_string()) throw std::runtime_error("text \"" + key + "\" is not a string");
                store.values_[key] = Value{true, 0, value.get<std::string>()};
            }
        }
    } catch (const std::exception& e) {
        store.values_.clear();
        in.close();
        fs::path aside = asideName(file);
        fs::rename(file, aside, ec);
        if (ec) {
            // Writing would replace the only copy of the unreadable file: keep changes in memory.
            store.file_.reset();
            report(store.reporter_, "store " + file.string() + " is unreadable (" + e.what() +
                                        ") and could not be kept aside (" + ec.message() +
                                        "); it is left as it is and this run's changes are kept in memory only");
        } else {
            report(store.reporter_, "store " + file.string() + " is unreadable (" + e.what() + "); kept aside as " +
                                        aside.string() + "; starting with an empty store");
        }
    }
    return store;
}

int KeyValueStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() || it->second.isText ? 0 : it->second.number;
}

const std::string& KeyValueStore::getText(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() || !it->second.isText ? kEmptyText : it->second.text;
}

bool KeyValueStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

void KeyValueStore::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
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

void KeyValueStore::save() {
    if (!file_) return;
    nlohmann::json ints = nlohmann::json::object(), texts = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (value.isText)
            texts[key] = value.text;
        else
            ints[key] = value.number;
    }
    // Text that is not valid UTF-8 is written with replacement characters rather than not at all.
    std::string data =
        nlohmann::json{{"ints", ints}, {"texts", texts}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code ec;
    if (file_->has_parent_path()) fs::create_directories(file_->parent_path(), ec);
    fs::path temp = *file_;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    if (ok) {
        fs::rename(temp, *file_, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        report(reporter_, "store " + file_->string() + " could not be written; the change is kept in memory only");
    }
}
