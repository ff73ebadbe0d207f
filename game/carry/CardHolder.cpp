/*
 * Reacts to what enters the reader's trigger by its tag, one branch per card. Either branch
 * changes the reader and one named object of the scene, then makes the card drop itself and
 * switches it off.
 */
#include "game/carry/CardHolder.h"

#include "engine/Engine.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "game/carry/PickUpController.h"
#include "game/common/Colors.h"
#include "game/common/Tags.h"

// Checked on use, so an unset material ends in a StepFailure that names the field. For the first
// card that comes after the reader has turned green but before "Part779" is retagged.
std::shared_ptr<Material> CardHolder::requireRed() const {
    if (!red) throw StepFailure("'red' is empty");
    return red;
}

void CardHolder::onTriggerEnter(Collider& other) {
    if (other.object().tag() == Tags::Card) {
        object().get<AudioSource>().play();
        Material& own = object().get<MeshRenderer>().ownMaterial();
        own.setColor(kGreen);
        own.setColor(kEmissionColor, kGreen);
        scene().require("Part779").get<MeshRenderer>().setMaterial(requireRed());
        scene().require("Part779").setTag(std::string(Tags::Box2));
        scene().require("Part779").setLayer(Layers::ReadyBox);
        // Dropped before it is switched off, so DropCake runs on a card that is still active.
        other.object().get<PickUpController>().DropCake();
        other.object().setActive(false);
    }
    if (other.object().tag() == Tags::Card2) {
        engine().log("open");
        object().get<AudioSource>().play();
        object().get<MeshRenderer>().setMaterial(requireRed());
        scene().require("BigDoor (2)").get<Animator>().setBool("play", true);
        scene().require("BigDoor (2)").get<AudioSource>().play();
        other.object().get<PickUpController>().DropCake();
        other.object().setActive(false);
    }
}
