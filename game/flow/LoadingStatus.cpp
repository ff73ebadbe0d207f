#include "game/flow/LoadingStatus.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/Splash.h"

void LoadingStatus::onFrame() {
    auto& label = object().get<TextLabel>();
    if (!plainColor_) plainColor_ = label.color;
    const Slider& shown = bar.require("bar");
    if (engine().pointer().pressedThisFrame()) sinceTap_ = 0;
    else if (sinceTap_ >= 0) sinceTap_ += engine().time().unscaledDelta();
    // The bar rises at a fixed rate up to where it waits for the menu; past that it shows full.
    const float left = (Splash::kHeldBackProgress - shown.value()) / Splash::kBarRate;
    if (shown.value() >= Splash::kHeldBackProgress) {
        label.text = readyText;
    } else {
        std::string line = text;
        if (const auto at = line.find("{seconds}"); at != std::string::npos)
            line.replace(at, 9, std::to_string(std::max(1, static_cast<int>(std::ceil(left)))));
        label.text = std::move(line);
    }
    label.color = sinceTap_ >= 0 && sinceTap_ < tapSeconds ? tapColor : *plainColor_;
}
