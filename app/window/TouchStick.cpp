#include "app/window/TouchStick.h"

#include <algorithm>
#include <cmath>

TouchStick TouchStick::on(const ScreenSize& screen) {
    const float radius = 0.11f * std::min(screen.width, screen.height);
    return {{1.6f * radius, screen.height - 1.6f * radius}, radius};
}

bool TouchStick::grabs(ScreenPoint p) const { return std::hypot(p.x - centre.x, p.y - centre.y) <= 1.3f * radius; }

TouchStick::Axes TouchStick::axesAt(ScreenPoint p) const {
    float x = (p.x - centre.x) / radius, y = (centre.y - p.y) / radius;
    const float length = std::sqrt(x * x + y * y);
    if (length > 1) x /= length, y /= length;
    // Tenths: a steady thumb gives a steady input, and a recording stays short.
    return {std::round(x * 10) / 10, std::round(y * 10) / 10};
}
