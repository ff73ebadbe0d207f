#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/Startup.h"

class Engine;

/// The content a window plays, kept in step with its folder while a designer edits it: a change
/// to any file under the folder (a scene, the assets, the build list) is seen by `changed`, and
/// `reload` rebuilds the current scene from the files as they are now. Content that `holdpoint
/// check` finds fault with is not taken: the last good content and its scene play on, and the
/// check's message waits in `problem` until a reload succeeds.
class LiveContent {
public:
    /// Reads the folder (GameContent::load; throws ContentError).
    explicit LiveContent(std::filesystem::path folder);

    const GameContent& content() const { return *content_; }
    const std::filesystem::path& folder() const { return folder_; }

    /// Whether a file under the folder was added, removed or written since the last call (or
    /// since the content was read).
    bool changed();
    /// Reads the folder again, checks the current scene of `engine` as `holdpoint check --scene`
    /// does and, when it is clean, installs the new content and asks for that scene again through
    /// `rebuild` (by default a plain load, after the current frame). The store and the game's
    /// process-wide state are left as they are. Returns false, keeping the content and
    /// the scene that plays, when the content cannot be taken.
    bool reload(Engine& engine, const std::function<void(int buildIndex)>& rebuild = {});
    /// What the last reload found wrong, as `holdpoint check` words it; empty after a good one.
    const std::optional<std::string>& problem() const { return problem_; }

private:
    using Stamps = std::map<std::filesystem::path, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;
    Stamps stamps() const;

    std::filesystem::path folder_;
    std::optional<GameContent> content_;
    // The content the scene before the last reload was built from: its objects may still use it
    // while they go.
    std::optional<GameContent> retired_;
    Stamps stamps_;
    std::optional<std::string> problem_;
};
