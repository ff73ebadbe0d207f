#pragma once

#include "engine/core/Component.h"

/// The level's goal line on the HUD: shows, on its object's `TextLabel`, the first of its
/// object's `GoalStep`s (in their order) that is not met yet, so the line moves on as the level
/// advances. Steps met out of order are passed over.
class GoalLine : public Component {
public:
    ~GoalLine() override;

    void onCreate() override;
    void onStart() override { onFrame(); }
    void onFrame() override;

private:
    int subscription_ = 0;
};
