#include "game/puzzles/PuzzleComponents.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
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
// Whether the remote's level starts with a box of one of these tags, so the chain from it is there to check.
std::function<bool(const Remot&)> levelHasBox(std::vector<std::string_view> tags) {
    return [tags = std::move(tags)](const Remot& remote) {
        for (const SceneObject* o : remote.scene().objectsInOrder())
            if (std::find(tags.begin(), tags.end(), o->tag()) != tags.end()) return true;
        return false;
    };
}

template <class Wheel>
void registerWheel(ComponentRegistry& registry, std::string name, std::string_view tag) {
    // The fields live in the shared base, so their member types are given explicitly.
    registry.add<Wheel>(std::move(name))
        .describe("a wheel of the code lock: each tap steps its digit")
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
    registry.add<ButtonLockManager>("ButtonLockManager").describe("the code lock's checker: opens on 7, 2, 8")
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
    registry.add<Remot>("Remot").describe("the remote: opens the boxes it comes near, one after another")
        .field("sightRange", &Remot::sightRange, kNonNegative)
        .field("attackRange", &Remot::attackRange, kNonNegative)
        .field("Animation1", &Remot::Animation1)
        .field("Animation2", &Remot::Animation2)
        .field("red", &Remot::red)
        .field("Box", &Remot::Box)
        .field("BoxOpen", &Remot::BoxOpen)
        .needsField("Animation1", {has::animatorParameter("play")}, "the indicator of a box in sight")
        .needsField("Animation2", {has::animatorParameter("play")}, "the indicator of a box in reach")
        .needsObject("BigDoor (1)", {has::component("AudioSource"), has::animatorParameter("play")}, "the door a 'Box' or 'Box1' box opens")
        .onlyWhen(levelHasBox({Tags::Box, Tags::Box1}))
        .needsObject("Part779", {has::collider(), has::component("MeshRenderer"), has::component("AudioSource")},
                     "the box a 'Box1' box marks as the next one")
        .onlyWhen(levelHasBox({Tags::Box1}))
        .needsObject("Door", {has::component("AudioSource"), has::animatorParameter("play")}, "the door a 'Box2' box opens")
        .onlyWhen(levelHasBox({Tags::Box1, Tags::Box2}))
        .needsObject("MovingWood", {has::component("MovableObs")}, "the obstacle a 'Box3' box starts")
        .onlyWhen(levelHasBox({Tags::Box3}))
        .needsObject("Part428", {has::collider(), has::component("MeshRenderer"), has::component("AudioSource")},
                     "the box a 'Box4' box marks as the next one")
        .onlyWhen(levelHasBox({Tags::Box4}))
        .needsObject("Part550", {has::collider(), has::component("MeshRenderer"), has::component("AudioSource")},
                     "the box a 'Box5' box marks as the next one")
        .onlyWhen(levelHasBox({Tags::Box4, Tags::Box5}))
        .needsObject("sansors", {has::animatorParameter("play")}, "set going by the last box of the chain")
        .onlyWhen(levelHasBox({Tags::Box4, Tags::Box5, Tags::Box6}))
        .needsObject("Drone100 (2)", {}, "must be active for the last box of the chain to finish")
        .onlyWhen(levelHasBox({Tags::Box4, Tags::Box5, Tags::Box6}));
    registry.add<codepuzzlecam>("codepuzzlecam").describe("the lock zone: the player inside switches to the close-up camera")
        .field("cam", &codepuzzlecam::cam)
        .field("camMain", &codepuzzlecam::camMain)
        .needsOwn({has::trigger()}, "the player walks into the lock zone")
        .needsField("cam", {}, "the close-up camera it switches on")
        .needsField("camMain", {}, "the main camera it switches off")
        .needsTagged(std::string(Tags::Player), "never switches: the player is known by the tag 'Player'");
}
