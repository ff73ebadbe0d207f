#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The start menu's way back into the game: Continue opens the furthest level reached, and the
/// level select offers every level reached so far (the first level always). Both ask for an
/// interstitial, as Play does.
class LevelSelect : public Component {
public:
    /// The Continue control; shown only once a level has been reached.
    Ref<SceneObject> continueButton;
    /// The level select's controls: element i opens build index 2 + i, and is shown only once that
    /// level has been reached.
    std::vector<Ref<SceneObject>> levelButtons;

    void onCreate() override;
    /// Loads the furthest level reached (the first level when none is).
    void Continue();
    /// Loads the level at `buildIndex` if it has been reached; otherwise does nothing.
    void Open(int buildIndex);

private:
    int furthest() const;
};
