/*
 * Keeps no copy of the state: the label and the toggle both read the store, so they agree. A
 * toggle writes first, then redraws the label.
 */
#include "game/flow/SoundSwitch.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"

void SoundSwitch::onStart() { showState(); }

bool SoundSwitch::soundOn() const { return engine().store().getInt(kStoreKey) == 0; }

void SoundSwitch::Toggle() {
    engine().store().setInt(kStoreKey, soundOn() ? 1 : 0);
    showState();
}

void SoundSwitch::showState() {
    if (auto* button = object().find<Button>()) button->label = soundOn() ? "Sound: on" : "Sound: off";
}
