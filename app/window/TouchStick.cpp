#include "app/window/TouchStick.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiLayout.h"

namespace {
// The stick's radius at the least, in points (CSS pixels): a thumb's sweep on a phone.
constexpr float kSmallestRadius = 56;
// Space left between a lifted control and the UI above which it sits, as a share of its height.
constexpr float kLiftGap = 0.08f;
// A thumb resting on the stick is not quite at its centre: this near (a share of the radius), the
// player stands still.
constexpr float kDeadZone = 0.12f;
// Full speed a little inside the rim, where a thumb pushing hard ends up.
constexpr float kFullSpeedAt = 0.85f;
}  // namespace

float liftAboveUi(const UiRect& area, const UiLayout& layout) {
    // The UI takes presses first: a control under it would be out of reach.
    UiRect r = area;
    for (int pass = 0; pass < 2; ++pass) {
        for (const UiItem& item : layout.items()) {
            const UiRect& u = item.rect;
            const bool across = r.x + r.width > u.x && r.x < u.x + u.width;
            const bool over = r.y + r.height > u.y && r.y < u.y + u.height;
            if (across && over) r.y = u.y - r.height - kLiftGap * r.height;
        }
    }
    // Never off the top: a screen full of UI keeps the control in its corner.
    return r.y < 0 ? 0 : area.y - r.y;
}

TouchStick TouchStick::on(const ScreenSize& screen, const UiLayout* layout) {
    const float shorter = std::min(screen.width, screen.height);
    const float radius = std::min(std::max(0.11f * shorter, kSmallestRadius * screen.pixelRatio), 0.2f * shorter);
    // Where the left thumb rests, clear of the bottom edge (a phone's gesture bar).
    TouchStick stick{{1.6f * radius, screen.height - 1.6f * radius}, radius};
    const float reach = 1.3f * radius;
    if (layout) stick.centre.y -= liftAboveUi({stick.centre.x - reach, stick.centre.y - reach, 2 * reach, 2 * reach}, *layout);
    return stick;
}

bool TouchStick::grabs(ScreenPoint p) const { return std::hypot(p.x - centre.x, p.y - centre.y) <= 1.3f * radius; }

TouchStick::Axes TouchStick::axesAt(ScreenPoint p) const {
    const float x = (p.x - centre.x) / radius, y = (centre.y - p.y) / radius;
    const float length = std::sqrt(x * x + y * y);
    if (length <= kDeadZone) return {};
    // The direction is the push's own and the speed depends on its length alone, the same every
    // way round: rounding each axis on its own would snap a gentle diagonal onto an axis.
    const float speed = std::min(1.0f, (length - kDeadZone) / (kFullSpeedAt - kDeadZone));
    const float scale = speed / length;
    // Hundredths: a steady thumb gives a steady input, and a recording stays short; + 0 makes a
    // rounded -0 a plain 0, which a recording would otherwise write as "-0".
    return {std::round(x * scale * 100) / 100 + 0.0f, std::round(y * scale * 100) / 100 + 0.0f};
}
