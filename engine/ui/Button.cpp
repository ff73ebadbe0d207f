/*
 * Runs the bound call when a control is pressed, and makes up its text from the object's name when
 * no label is set.
 */
#include "engine/ui/Button.h"

#include <cctype>

#include "engine/core/Scene.h"

void Button::press() {
    if (!enabled() || !object().activeInHierarchy()) return;
    scene().guarded(*this, "press", [this] {
        if (!onClick) throw StepFailure("no operation is bound");
        Component& target = onClick.target.require();
        onClick.operation(target, onClick.argument.get());
    });
}

std::string Button::caption() const {
    if (!label.empty()) return label;
    std::string name = object().name();
    constexpr std::string_view kSuffix = "Button";
    // The size test is strict, so an object named just "Button" keeps its name instead of showing
    // nothing.
    if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) name.resize(name.size() - kSuffix.size());
    // "PauseRestart" reads "Pause Restart".
    std::string words;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A space needs a capital right after a lower-case letter, so "HUDScore" stays one word.
        bool wordStart = i > 0 && std::isupper(static_cast<unsigned char>(name[i])) &&
                         std::islower(static_cast<unsigned char>(name[i - 1]));
        if (wordStart) words += ' ';
        words += name[i];
    }
    return words;
}
