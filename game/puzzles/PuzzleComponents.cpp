#include "game/puzzles/PuzzleComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "game/puzzles/ButtonLockManager.h"
#include "game/puzzles/Remot.h"
#include "game/puzzles/buttonLock1.h"
#include "game/puzzles/buttonLock2.h"
#include "game/puzzles/buttonLock3.h"
#include "game/puzzles/codepuzzlecam.h"
#include "engine/core/FieldRange.h"

namespace {
template <class Wheel>
void registerWheel(ComponentRegistry& registry, std::string name) {
    // The fields live in the shared base, so their member types are given explicitly.
    registry.add<Wheel>(std::move(name))
        .template field<Ref<TextLabel3D>>("M_text", &Wheel::M_text)
        .template field<std::shared_ptr<Material>>("grisMaterial", &Wheel::grisMaterial);
}
}  // namespace

void registerPuzzleComponents(ComponentRegistry& registry) {
    registerWheel<buttonLock1>(registry, "buttonLock1");
    registerWheel<buttonLock2>(registry, "buttonLock2");
    registerWheel<buttonLock3>(registry, "buttonLock3");
    registry.add<ButtonLockManager>("ButtonLockManager")
        .field("greenMaterial", &ButtonLockManager::greenMaterial)
        .field("greenbtn", &ButtonLockManager::greenbtn)
        .field("unlockSound", &ButtonLockManager::unlockSound)
        .field("audioSource", &ButtonLockManager::audioSource)
        .field("anim", &ButtonLockManager::anim)
        .field("puzzlecodeDetec", &ButtonLockManager::puzzlecodeDetec)
        .field("Maincam", &ButtonLockManager::Maincam)
        .field("codePuzzlecam", &ButtonLockManager::codePuzzlecam)
        .field("coins", &ButtonLockManager::coins);
    // BoxInSightRange and BoxOpenRange are outputs, written every frame: not configured.
    registry.add<Remot>("Remot")
        .field("sightRange", &Remot::sightRange, kNonNegative)
        .field("attackRange", &Remot::attackRange, kNonNegative)
        .field("Animation1", &Remot::Animation1)
        .field("Animation2", &Remot::Animation2)
        .field("red", &Remot::red)
        .field("Box", &Remot::Box)
        .field("BoxOpen", &Remot::BoxOpen);
    registry.add<codepuzzlecam>("codepuzzlecam").field("cam", &codepuzzlecam::cam).field("camMain", &codepuzzlecam::camMain);
}
