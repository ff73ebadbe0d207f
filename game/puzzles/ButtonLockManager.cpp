#include "game/puzzles/ButtonLockManager.h"

#include "engine/Engine.h"
#include "engine/media/MeshRenderer.h"
#include "game/puzzles/CodeLockKeys.h"
#include "game/puzzles/ConfiguredField.h"

ButtonLockManager::ButtonLockManager() : armed(true) {}

void ButtonLockManager::onStart() {
    // Runs before any wheel's first frame, so a mark left by an earlier level or run is gone.
    KeyValueStore& store = engine().store();
    store.remove(CodeLockKeys::Wheel1);
    store.remove(CodeLockKeys::Wheel3);
    store.remove(CodeLockKeys::Wheel2);
    store.remove(CodeLockKeys::Unlocked);
    currentDigits = {0, 0, 0};
    targetCode = {7, 2, 8};
    std::vector<Ref<BoxCollider>> fetched;
    for (BoxCollider* collider : configured(*this, puzzlecodeDetec, "puzzlecodeDetec").all<BoxCollider>())
        fetched.emplace_back(collider);
    detectorColliders = std::move(fetched);
}

void ButtonLockManager::onFrame() {
    const KeyValueStore& store = engine().store();
    currentDigits = {store.getInt(CodeLockKeys::Wheel1), store.getInt(CodeLockKeys::Wheel2), store.getInt(CodeLockKeys::Wheel3)};
    if (!armed) return;
    if (currentDigits != targetCode) return;
    unlock();
}

void ButtonLockManager::unlock() {
    configured(*this, greenbtn, "greenbtn").get<MeshRenderer>().setMaterial(greenMaterial);
    engine().store().setText(CodeLockKeys::Unlocked, CodeLockKeys::Open);
    AudioSource& unlockSource = configured(*this, audioSource, "audioSource");
    unlockSource.clip = unlockSound;
    unlockSource.play();
    // Cleared before the animator step: an empty `anim` ends the unlock here for good.
    armed = false;
    Animator& animator = configured(*this, anim, "anim");
    animator.setBool("play", true);
    animator.object().get<AudioSource>().play();
    configured(*this, coins, "coins").setActive(true);
    if (!detectorColliders) throw StepFailure("the colliders of 'puzzlecodeDetec' were not fetched at start");
    for (const Ref<BoxCollider>& collider : *detectorColliders) collider->setEnabled(false);
    configured(*this, Maincam, "Maincam").setActive(true);
    configured(*this, codePuzzlecam, "codePuzzlecam").setActive(false);
}
