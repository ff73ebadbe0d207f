#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UiElement.h"

/// A rectangle behind a group of controls (the pause, win and game-over panels). Its children's
/// placement is relative to it.
class Panel : public UiElement {
public:
    Rgba color{0.08f, 0.09f, 0.12f, 0.88f};
    /// Text across the top of the panel ("Paused"); empty for none.
    std::string title;
    /// Laid over the whole screen behind the panel (clear: none), so a panel that ends play
    /// stands out from a scene that looks as if it were still going on.
    Rgba backdrop{0, 0, 0, 0};
};
