/*
 * Shows, hides or flips the object that carries the component, through its active flag.
 */
#include "engine/ui/ActiveSwitch.h"

#include "engine/core/SceneObject.h"

void ActiveSwitch::Show() { object().setActive(true); }
void ActiveSwitch::Hide() { object().setActive(false); }
void ActiveSwitch::Toggle() { object().setActive(!object().activeSelf()); }
