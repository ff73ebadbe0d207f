/*
 * Places the jump and crouch buttons from the screen size and any UI, tests whether a press lands
 * on one, and words the script line that starts or stops its action.
 */
#include "app/window/TouchHoldButton.h"

#include <algorithm>
#include <cmath>

#include "app/window/TouchStick.h"
#include "engine/ui/UiLayout.h"

std::array<TouchHoldButton, 2> TouchHoldButton::on(const ScreenSize& screen, const UiLayout* layout) {
    // Sized and set in from the corner as the stick is, so a thumb finds both.
    const float unit = 0.11f * std::min(screen.width, screen.height);
    const float radius = 0.7f * unit, x = screen.width - 1.6f * unit;
    std::array<TouchHoldButton, 2> buttons{{{Action::Jump, {x, screen.height - 2.9f * unit}, radius},
                                            {Action::Crouch, {x, screen.height - 1.3f * unit}, radius}}};
    if (layout) {
        // Both grab circles go into one area and get one lift, which keeps their spacing: the
        // centres are 1.6 units apart and each reach is 0.77, so no press grabs both.
        const float reach = 1.1f * radius, top = buttons[0].centre.y - reach;
        const float lift = liftAboveUi({x - reach, top, 2 * reach, buttons[1].centre.y + reach - top}, *layout);
        for (TouchHoldButton& b : buttons) b.centre.y -= lift;
    }
    return buttons;
}

bool TouchHoldButton::grabs(ScreenPoint p) const { return std::hypot(p.x - centre.x, p.y - centre.y) <= 1.1f * radius; }

const char* TouchHoldButton::label() const { return action == Action::Jump ? "Jump" : "Crouch"; }

std::string TouchHoldButton::line(bool held) const {
    return std::string(action == Action::Jump ? "input jump " : "input crouch ") + (held ? "on" : "off");
}
