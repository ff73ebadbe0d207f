#include "game/puzzles/PuzzleComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/media/MediaNeeds.h"
#include "engine/physics/PhysicsNeeds.h"
#include "game/common/Tags.h"
#include "game/puzzles/ButtonLockManager.h"
#include "game/puzzles/Remot.h"
#include "game/puzzles/buttonLock1.h"
#include "game/puzzles/buttonLock2.h"
#include "game/puzzles/buttonLock3.h"
#include "game/puzzles/codepuzzlecam.h"
#include "engine/core/FieldRange.h"

namespace {
template <class Wheel>
void registerWheel(ComponentRegistry& registry, std::string name, std::string_view tag) {
    // The fields live in the shared base, so their member types are given explicitly.
    registry.add<Wheel>(std::move(name))
        .template field<Ref<TextLabel3D>>("M_text", &Wheel::M_text)
        .template field<std::shared_ptr<Material>>("grisMaterial", &Wheel::grisMaterial)
        .needsOwn({has::tag(std::string(tag)), has::component("BoxCollider"), has::component("MeshRenderer"),
                   has::component("AudioSource")},
                  "a tap finds the wheel by its tag; it clicks, and greys out once the lock opens")
        .needsField("M_text", {}, "the label that shows its digit");
}
}  // namespace

void registerPuzzleComponents(ComponentRegistry& registry) {
    registerWheel<buttonLock1>(registry, "buttonLock1", Tags::ButtonLock1);
    registerWheel<buttonLock2>(registry, "buttonLock2", Tags::ButtonLock2);
    registerWheel<buttonLock3>(registry, "buttonLock3", Tags::ButtonLock3);
    registry.add<ButtonLockManager>("ButtonLockManager")
        .field("greenMaterial", &ButtonLockManager::greenMaterial)
        .field("greenbtn", &ButtonLockManager::greenbtn)
        .field("unlockSound", &ButtonLockManager::unlockSound)
        .field("audioSource", &ButtonLockManager::audioSource)
        .field("anim", &ButtonLockManager::anim)
        .field("puzzlecodeDetec", &ButtonLockManager::puzzlecodeDetec)
        .field("Maincam", &ButtonLockManager::Maincam)
        .field("codePuzzlecam", &ButtonLockManager::codePuzzlecam)
        .field("coins", &ButtonLockManager::coins)
        .needsField("greenbtn", {has::component("MeshRenderer")}, "turned green when the lock opens")
        .needsField("audioSource", {}, "plays the unlock sound")
        .needsField("anim", {has::animatorParameter("play"), has::component("AudioSource")}, "the vault door it opens")
        .needsField("puzzlecodeDetec", {has::component("BoxCollider")}, "the lock zone it switches off")
        .needsField("Maincam", {}, "the camera it brings back")
        .needsField("codePuzzlecam", {}, "the close-up camera it switches off")
        .needsField("coins", {}, "revealed when the lock opens");
    // BoxInSightRange and BoxOpenRange are outputs, written every frame: not configured.
    registry.add<Remot>("Remot")
        .field("sightRange", &Remot::sightRange, kNonNegative)
        .field("attackRange", &Remot::attackRange, kNonNegative)
        .field("Animation1", &Remot::Animation1)
        .field("Animation2", &Remot::Animation2)
        .field("red", &Remot::red)
        .field("Box", &Remot::Box)
        .field("BoxOpen", &Remot::BoxOpen)
        .needsField("Animation1", {has::animatorParameter("play")}, "the indicator of a box in sight")
        .needsField("Animation2", {has::animatorParameter("play")}, "the indicator of a box in reach");
    registry.add<codepuzzlecam>("codepuzzlecam")
        .field("cam", &codepuzzlecam::cam)
        .field("camMain", &codepuzzlecam::camMain)
        .needsOwn({has::trigger()}, "the player walks into the lock zone")
        .needsField("cam", {}, "the close-up camera it switches on")
        .needsField("camMain", {}, "the main camera it switches off")
        .needsTagged(std::string(Tags::Player), "never switches: the player is known by the tag 'Player'");
}
