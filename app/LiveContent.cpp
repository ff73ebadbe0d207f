/*
 * Holds the content loaded from a folder and replaces it on request. changed compares each file's
 * time and size with the stamps kept last; reload checks the folder, loads it and only then swaps.
 * reload leaves the stamps alone, so the caller polls changed and decides when to reload.
 */
#include "app/LiveContent.h"

#include <sstream>

#include "app/Check.h"
#include "engine/Engine.h"

namespace fs = std::filesystem;

LiveContent::LiveContent(fs::path folder) : folder_(std::move(folder)), content_(GameContent::load(folder_)), stamps_(stamps()) {}

LiveContent::Stamps LiveContent::stamps() const {
    Stamps seen;
    std::error_code ec;
    // A file written while we look is seen at the next look.
    for (auto it = fs::recursive_directory_iterator(folder_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        const auto time = it->last_write_time(fileError);
        const auto size = it->file_size(fileError);
        if (!fileError) seen[it->path()] = {time, size};
    }
    return seen;
}

bool LiveContent::changed() {
    Stamps now = stamps();
    if (now == stamps_) return false;
    // Kept at once, so one edit is reported once, even when the reload that follows refuses it.
    stamps_ = std::move(now);
    return true;
}

bool LiveContent::reload(Engine& engine, const std::function<void(int)>& rebuild) {
    const int scene = engine.scene().buildIndex();
    std::ostringstream findings, errors;
    if (runCheck(folder_, scene, false, findings, errors) != 0) {
        std::string message = errors.str() + findings.str();
        while (!message.empty() && message.back() == '\n') message.pop_back();
        problem_ = message;
        return false;
    }
    try {
        // Loaded into a local first: a throw here or in installInto leaves content_ and retired_
        // as they were.
        GameContent fresh = GameContent::load(folder_);
        fresh.library().installInto(engine);
        retired_ = std::move(content_);
        content_ = std::move(fresh);
    } catch (const std::exception& e) {
        problem_ = e.what();
        return false;
    }
    problem_.reset();
    if (rebuild) rebuild(scene);
    else engine.scenes().load(scene);
    return true;
}
