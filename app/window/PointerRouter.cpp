#include "app/window/PointerRouter.h"

#include "app/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

void PointerRouter::setScreen(const UiLayout& layout, std::optional<TouchStick> stick,
                              std::optional<std::array<TouchHoldButton, 2>> holds) {
    layout_ = &layout;
    stick_ = stick;
    holds_ = holds;
}

void PointerRouter::setKeyHeld(TouchHoldButton::Action action, bool held) {
    const int i = index(action);
    changeHold(TouchHoldButton{action}, held, fingersOn_[i]);
}

void PointerRouter::changeHold(const TouchHoldButton& button, bool key, int fingers) {
    const int i = index(button.action);
    const bool was = keysOn_[i] || fingersOn_[i] > 0;
    keysOn_[i] = key;
    fingersOn_[i] = fingers;
    const bool now = key || fingers > 0;
    if (now != was) play_(button.line(now));
}

void PointerRouter::down(PointerId id, ScreenPoint p) {
    if (roles_.contains(id)) up(id, p);  // a press without its release (a lost event)
    last_ = p;
    const bool onUi = layout_ && layout_->covers(p);
    const TouchHoldButton* hold = nullptr;
    if (holds_ && !onUi)
        for (const TouchHoldButton& b : *holds_)
            if (b.grabs(p)) hold = &b;
    Role& role = roles_[id];
    if (stick_ && !stickFinger_ && !onUi && stick_->grabs(p)) {
        role.kind = Role::Kind::Stick;
        stickFinger_ = id;
        steer(p);
    } else if (hold) {
        role.kind = Role::Kind::Hold;
        role.hold = *hold;
        const int i = index(hold->action);
        changeHold(*hold, keysOn_[i], fingersOn_[i] + 1);
    } else if (onUi) {
        // A press on the UI belongs to the UI: the game's pointer does not see it.
        role.kind = Role::Kind::Ui;
        role.button = layout_->buttonAt(p);
    } else if (!gameFinger_) {
        role.kind = Role::Kind::Game;
        gameFinger_ = id;
        play_("hold-pointer " + scriptNumber(p.x) + " " + scriptNumber(p.y));
    }
}

void PointerRouter::move(PointerId id, ScreenPoint p, Pointer& gamePointer) {
    auto it = roles_.find(id);
    const bool held = it != roles_.end();
    if (held && it->second.kind == Role::Kind::Stick) {
        steer(p);
        return;
    }
    // The game follows its own finger, or a mouse that hovers with nothing held.
    if (held ? it->second.kind == Role::Kind::Game : !gameFinger_) gamePointer.moveTo(p);
    if (!stickFinger_ || id != *stickFinger_) last_ = p;
}

void PointerRouter::up(PointerId id, ScreenPoint p) {
    auto it = roles_.find(id);
    if (it == roles_.end()) return;
    const Role role = it->second;
    roles_.erase(it);
    switch (role.kind) {
        case Role::Kind::Stick:
            // Let go: the keys, if any are held, take over again.
            stickFinger_.reset();
            stickAxes_ = {};
            play_("input move " + scriptNumber(keyAxes_.x) + " " + scriptNumber(keyAxes_.y));
            return;
        case Role::Kind::Ui:
            last_ = p;
            // A button acts when the pointer is lifted over the button it went down on.
            if (role.button && layout_ && layout_->buttonAt(p) == role.button)
                play_("press " + scriptName(role.button->object().path()));
            return;
        case Role::Kind::Hold: {
            // Held until lifted, wherever the finger slid to.
            const int i = index(role.hold.action);
            changeHold(role.hold, keysOn_[i], fingersOn_[i] - 1);
            return;
        }
        case Role::Kind::Game:
            last_ = p;
            gameFinger_.reset();
            play_("release-pointer");
            return;
        case Role::Kind::Nothing: return;
    }
}

void PointerRouter::letGo() {
    if (gameFinger_) play_("release-pointer");
    roles_.clear();
    stickFinger_.reset();
    gameFinger_.reset();
    stickAxes_ = {};
}

void PointerRouter::steer(ScreenPoint p) {
    if (!stick_) return;  // the level with the stick has gone while a finger held it
    const TouchStick::Axes axes = stick_->axesAt(p);
    if (axes == stickAxes_) return;
    stickAxes_ = axes;
    play_("input move " + scriptNumber(axes.x) + " " + scriptNumber(axes.y));
}
