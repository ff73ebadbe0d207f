#include "engine/ui/Button.h"

#include "engine/core/Scene.h"

void Button::press() {
    if (!enabled() || !object().activeInHierarchy()) return;
    scene().guarded(*this, "press", [this] {
        if (!onClick) throw StepFailure("no operation is bound");
        Component& target = onClick.target.require();
        onClick.operation(target, onClick.argument.get());
    });
}
