#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

/// The loading screen's status line, on its object's `TextLabel`: how long until the menu opens,
/// read off the loading bar. A tap, which the loading screen cannot act on, lights the line up,
/// so the player sees the game heard it and is on its way.
class LoadingStatus : public Component {
public:
    /// The loading bar it reads.
    Ref<Slider> bar;
    /// The line while the menu is still to come; "{seconds}" shows the whole seconds left.
    std::string text = "The menu opens in {seconds} s";
    /// The line once the bar is full.
    std::string readyText = "Opening the menu";
    /// The line's colour for `tapSeconds` real seconds after a tap.
    Rgba tapColor{1, 0.86f, 0.3f, 1};
    float tapSeconds = 1.5f;

    void onStart() override { onFrame(); }
    void onFrame() override;

private:
    std::optional<Rgba> plainColor_;
    float sinceTap_ = -1;
};
