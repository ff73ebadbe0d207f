#pragma once

#include "engine/core/Component.h"

/// The start menu.
class StartScene : public Component {
public:
    /// Loads the first level (after this frame) and asks for an interstitial.
    void Play();
};
