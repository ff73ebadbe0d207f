#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The code lock's camera zone: while the player stands in its trigger volume the close-up
/// camera `cam` is on in place of `camMain`.
class codepuzzlecam : public Component {
public:
    Ref<SceneObject> cam;
    Ref<SceneObject> camMain;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};
