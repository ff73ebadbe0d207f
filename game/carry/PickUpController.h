#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Carries a prop (the remote, the USB stick, the hammer, the cards) at the player's hold point.
class PickUpController : public Component {
public:
    /// The hold point the prop is attached to.
    Ref<SceneObject> theDest;
    /// Shared by every instance for the whole run; releases set it, nothing clears it.
    static bool check;

    /// Attaches the prop to the hold point (tapped by the player).
    void PickUpCake();
    /// Releases the prop where it is (called by the receptacles).
    void DropCake();

private:
    void attachToHoldPoint();
};
