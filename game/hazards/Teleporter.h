#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Moves whatever enters its trigger volume to `target`, the player as well as props: the
/// collider's own object and the body it belongs to. Rotation and velocity are kept.
class Teleporter : public Component {
public:
    /// The destination (its world position).
    Ref<SceneObject> target;

    void onTriggerEnter(Collider& other) override;
};
