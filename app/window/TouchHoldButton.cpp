#include "app/window/TouchHoldButton.h"

#include <algorithm>
#include <cmath>

std::array<TouchHoldButton, 2> TouchHoldButton::on(const ScreenSize& screen) {
    // Sized and set in from the corner as the stick is, so a thumb finds both.
    const float unit = 0.11f * std::min(screen.width, screen.height);
    const float radius = 0.7f * unit, x = screen.width - 1.6f * unit;
    return {{{Action::Jump, {x, screen.height - 2.9f * unit}, radius},
             {Action::Crouch, {x, screen.height - 1.3f * unit}, radius}}};
}

bool TouchHoldButton::grabs(ScreenPoint p) const { return std::hypot(p.x - centre.x, p.y - centre.y) <= 1.1f * radius; }

const char* TouchHoldButton::label() const { return action == Action::Jump ? "Jump" : "Crouch"; }

std::string TouchHoldButton::line(bool held) const {
    return std::string(action == Action::Jump ? "input jump " : "input crouch ") + (held ? "on" : "off");
}
