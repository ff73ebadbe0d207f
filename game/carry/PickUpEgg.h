#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Carries an egg at the player's hold point; one egg at a time.
class PickUpEgg : public Component {
public:
    ~PickUpEgg() override;

    /// The hold point the egg is attached to.
    Ref<SceneObject> theDest;
    /// Shared by every egg for the whole run: false while an egg is held.
    static bool check;

    /// Attaches the egg to the hold point unless an egg is held already ("fullOfEggs").
    void PickUpCake();
    /// Releases the egg and takes it out of the level (called by the egg holders).
    void DropCake();

private:
    // The egg whose pick-up cleared `check`, until a release sets it again. When that egg goes
    // with its scene (a restart, a load), no egg is held any more.
    static const PickUpEgg* heldEgg_;
};
