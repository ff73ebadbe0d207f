#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/EggsThisPlay.h"

/// Keeps the egg room winnable on a second play in one run. The holders bring the key card up
/// once a run; when the level opens with that spent, this counts the eggs placed since and brings
/// `keyCard` up itself at `eggs`. On a first play it leaves the key card to the holders.
class KeyCardRecount : public Component {
public:
    /// The key card to bring up.
    Ref<SceneObject> keyCard;
    int eggs = EggHolder::kEggsToComplete;

    void onCreate() override { eggs_.open(); }
    void onFrame() override;

private:
    EggsThisPlay eggs_;
    bool done_ = false;
};
