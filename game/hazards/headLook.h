#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Keeps its object's forward turned at `player` every frame; with no player it stays as it is.
class headLook : public Component {
public:
    Ref<SceneObject> player;

    void onFrame() override;
};
