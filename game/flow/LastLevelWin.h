#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// On the win panel: where no level follows this one, the panel offers no next level and says
/// the game is finished instead.
class LastLevelWin : public Component {
public:
    /// The control that goes on to the next level.
    Ref<SceneObject> next;
    /// What the last level's win panel shows instead ("You finished every level").
    Ref<SceneObject> finished;

    void onCreate() override;
};
