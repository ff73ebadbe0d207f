#include "app/window/TouchStick.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiLayout.h"

namespace {
// The stick's radius at the least, in points (CSS pixels): a thumb's sweep on a phone.
constexpr float kSmallestRadius = 56;
}  // namespace

TouchStick TouchStick::on(const ScreenSize& screen, const UiLayout* layout) {
    const float shorter = std::min(screen.width, screen.height);
    const float radius = std::min(std::max(0.11f * shorter, kSmallestRadius * screen.pixelRatio), 0.2f * shorter);
    // Where the left thumb rests, clear of the bottom edge (a phone's gesture bar).
    TouchStick stick{{1.6f * radius, screen.height - 1.6f * radius}, radius};
    if (!layout) return stick;
    // The UI takes presses first, so the stick moves up above any of it that lies where it would.
    const float reach = 1.3f * radius;
    for (int pass = 0; pass < 2; ++pass) {
        for (const UiItem& item : layout->items()) {
            const UiRect& r = item.rect;
            const bool across = stick.centre.x + reach > r.x && stick.centre.x - reach < r.x + r.width;
            const bool over = stick.centre.y + reach > r.y && stick.centre.y - reach < r.y + r.height;
            if (across && over) stick.centre.y = r.y - reach - 0.2f * radius;
        }
    }
    // Never off the top: a screen full of UI keeps the stick in its corner.
    if (stick.centre.y - reach < 0) stick.centre.y = screen.height - 1.6f * radius;
    return stick;
}

bool TouchStick::grabs(ScreenPoint p) const { return std::hypot(p.x - centre.x, p.y - centre.y) <= 1.3f * radius; }

TouchStick::Axes TouchStick::axesAt(ScreenPoint p) const {
    float x = (p.x - centre.x) / radius, y = (centre.y - p.y) / radius;
    const float length = std::sqrt(x * x + y * y);
    if (length > 1) x /= length, y /= length;
    // Tenths: a steady thumb gives a steady input, and a recording stays short; + 0 makes a
    // rounded -0 a plain 0, which a recording would otherwise write as "-0".
    return {std::round(x * 10) / 10 + 0.0f, std::round(y * 10) / 10 + 0.0f};
}
