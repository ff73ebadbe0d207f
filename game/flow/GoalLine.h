#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// The level's goal line on the HUD, on its object's `TextLabel`: first the level's `title` for a
/// few seconds, then the goal the player is at, from its object's `GoalStep`s in their order: the
/// first one after the last step met. A later step met moves the line past the earlier ones. When
/// the goal changes, the line shows in `newColor` for a moment, so the player sees it move on.
class GoalLine : public Component {
public:
    /// The level's name, shown when it opens; empty: the goals at once.
    std::string title;
    /// Real seconds the title is shown, counted while no advert's card is up.
    float titleSeconds = 3;
    /// The colour of a goal that has just changed, for `newSeconds` real seconds.
    Rgba newColor{1, 0.86f, 0.3f, 1};
    float newSeconds = 2.5f;

    ~GoalLine() override;

    void onCreate() override;
    void onStart() override { onFrame(); }
    void onFrame() override;

private:
    /// The goal the player is at now; empty when every step is met.
    std::string currentGoal();

    int subscription_ = 0;
    float age_ = 0;
    float sinceChange_ = -1;
    std::string goal_;
    bool hasGoal_ = false;
    std::optional<Rgba> plainColor_;
};
