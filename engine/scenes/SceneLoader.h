#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Scene;
class EventBus;

/// Fills a freshly made scene with its objects; throws (ContentError) when it cannot.
using SceneBuilder = std::function<void(Scene&)>;

/// One scene of the build list.
struct BuildEntry {
    std::string name;  ///< shown in the trace, usually the scene file
    SceneBuilder build;
};

/// A background scene load. Content is held in memory, so the load itself reaches 0.9 at the
/// end of the frame it was requested in; while activation is held back it stays there and does
/// not report done. Once activation is allowed the scene replaces the current one at the end of
/// the frame, and the load reports done.
class BackgroundLoad {
public:
    explicit BackgroundLoad(int buildIndex) : buildIndex_(buildIndex) {}
    int buildIndex() const { return buildIndex_; }
    /// Fraction loaded, 0..1; stops at 0.9 while activation is held back.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool activationAllowed() const { return activationAllowed_; }
    void allowActivation(bool allow) { activationAllowed_ = allow; }

private:
    friend class SceneLoader;
    int buildIndex_;
    float progress_ = 0;
    bool done_ = false;
    bool activationAllowed_ = true;
};

/// The build list and the scene load requests. The engine asks it at the end of every frame
/// which scene, if any, replaces the current one.
class SceneLoader {
public:
    explicit SceneLoader(EventBus& events) : events_(events) {}

    /// Where the levels begin when a build list does not say: after the loading screen and the menu.
    static constexpr int kDefaultFirstLevel = 2;

    /// Installs the build list; `firstLevel` is the build index of the first level (the one
    /// "play" opens; the scenes before it are screens and menus).
    void setBuildList(std::vector<BuildEntry> entries, int firstLevel = kDefaultFirstLevel) {
        entries_ = std::move(entries);
        firstLevel_ = firstLevel;
    }
    int sceneCount() const { return static_cast<int>(entries_.size()); }
    /// The build index of the first level.
    int firstLevel() const { return firstLevel_; }
    /// The entry at `index`; throws std::out_of_range naming the index when there is none.
    const BuildEntry& entry(int index) const;
    bool validIndex(int index) const { return index >= 0 && index < sceneCount(); }

    /// Requests a plain load: the scene replaces the current one after the current frame.
    /// An index outside the build list is refused with a diagnostic line; returns false then.
    bool load(int buildIndex);
    /// Requests a background load; nullptr (and a diagnostic line) for an index outside the list.
    std::shared_ptr<BackgroundLoad> loadInBackground(int buildIndex);

    /// End of frame: advances background loads and returns the build index that replaces the
    /// current scene now, if any. A plain load wins over background loads.
    std::optional<int> takeDueActivation();
    /// After a scene was replaced: the loads made for the old scene are dropped.
    void sceneReplaced(int activatedIndex);

private:
    bool refuseInvalid(int buildIndex, const char* what);

    EventBus& events_;
    std::vector<BuildEntry> entries_;
    int firstLevel_ = kDefaultFirstLevel;
    std::optional<int> plainLoad_;
    std::vector<std::shared_ptr<BackgroundLoad>> background_;
};
