#include "engine/store/KeyValueStore.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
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
        if (auto ints = doc.find("ints"); ints != doc.end())
            for (const auto& [key, value] : ints->items()) store.values_[key] = Value{false, value.get<int>(), {}};
        if (auto texts = doc.find("texts"); texts != doc.end())
            for (const auto& [key, value] : texts->items())
                store.values_[key] = Value{true, 0, value.get<std::string>()};
    } catch (const std::exception& e) {
        store.values_.clear();
        in.close();
        fs::path aside = asideName(file);
        fs::rename(file, aside, ec);
        report(store.reporter_, "store " + file.string() + " is unreadable (" + e.what() + "); kept aside as " +
                                    (ec ? std::string("(rename failed: ") + ec.message() + ")" : aside.string()) +
                                    "; starting with an empty store");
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
    std::string data = nlohmann::json{{"ints", ints}, {"texts", texts}}.dump(2) + "\n";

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
