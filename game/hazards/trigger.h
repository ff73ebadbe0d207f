#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Shows `Info` the first time the player walks into its trigger volume, then switches its own
/// object off for the rest of the scene.
class trigger : public Component {
public:
    /// What to show (activated).
    Ref<SceneObject> Info;

    void onTriggerEnter(Collider& other) override;
};
