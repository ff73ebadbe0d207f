/*
 * Sets the HUD each frame to the opposite of whether a panel is up, writing only when the state
 * differs.
 */
#include "game/flow/HudGuard.h"

#include "engine/core/SceneObject.h"

void HudGuard::onFrame() {
    bool panelUp = false;
    for (const Ref<SceneObject>& panel : panels)
        if (const SceneObject* p = panel.get(); p && p->activeInHierarchy()) panelUp = true;
    SceneObject& shown = hud.require("hud");
    if (shown.activeSelf() == panelUp) shown.setActive(!panelUp);
}
