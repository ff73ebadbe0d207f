#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Hides the level's HUD (its Pause and Hint buttons, the goal line) while any of the panels is
/// up, so that nothing on the HUD can be pressed over a win, game-over or pause panel.
class HudGuard : public Component {
public:
    Ref<SceneObject> hud;
    std::vector<Ref<SceneObject>> panels;

    void onStart() override { onFrame(); }
    void onFrame() override;
};
