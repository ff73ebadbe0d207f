#include "engine/ui/Button.h"

#include "engine/Engine.h"

void Button::press() {
    if (!enabled() || !object().activeInHierarchy()) return;
    scene().guarded(*this, "press", [this] {
        if (!onClick) throw StepFailure("no operation is bound");
        Component& target = onClick.target.require();
        onClick.operation(target, onClick.argument.get());
    });
}
