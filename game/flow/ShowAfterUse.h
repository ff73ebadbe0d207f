#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Brings `show` up once `used` has been seen active and then goes (a card its reader took), so a
/// level's props come in their order: the egg room's blue card after its key card.
class ShowAfterUse : public Component {
public:
    Ref<SceneObject> used;
    Ref<SceneObject> show;

    void onFrame() override;

private:
    bool seenActive_ = false;
    bool done_ = false;
};
