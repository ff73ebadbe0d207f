/*
 * Hides the hint's own object, then shows the button that opened it.
 */
#include "game/flow/HintBox.h"

#include "engine/core/SceneObject.h"

void HintBox::Close() {
    SceneObject& shown = button.require("button");
    object().setActive(false);
    shown.setActive(true);
}
