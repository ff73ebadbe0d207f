/*
 * Reacts to the USB prop entering the trigger: switches on two children, plays a sound, then
 * detaches the prop from the hold point before deactivating it.
 */
#include "game/carry/PcUsb.h"

#include "engine/Engine.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/carry/PickUpController.h"
#include "game/common/Tags.h"

void PcUsb::onTriggerEnter(Collider& other) {
    if (other.object().tag() != Tags::Usb) return;
    object().child(0).setActive(true);
    object().child(1).setActive(true);
    object().get<AudioSource>().play();
    other.object().get<PickUpController>().DropCake();
    other.object().setActive(false);
}
