/*
 * Compares three stored wheel digits with a fixed code every frame and, on the first match, opens
 * the lock. The store carries the digits in and the unlocked mark out, so the start hook must
 * clear it first.
 */
#include "game/puzzles/ButtonLockManager.h"

#include "engine/Engine.h"
#include "engine/media/MeshRenderer.h"
#include "game/puzzles/CodeLockKeys.h"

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
    for (BoxCollider* collider : puzzlecodeDetec.require("puzzlecodeDetec").all<BoxCollider>())
        fetched.emplace_back(collider);
    // Assigned once the whole list is built, so a filled value means the fetch finished, even if
    // it found no colliders.
    detectorColliders = std::move(fetched);
}

void ButtonLockManager::onFrame() {
    const KeyValueStore& store = engine().store();
    // Wheel order matters: 7, 2, 8 opens the lock, 8, 2, 7 does not.
    currentDigits = {store.getInt(CodeLockKeys::Wheel1), store.getInt(CodeLockKeys::Wheel2), store.getInt(CodeLockKeys::Wheel3)};
    if (!armed) return;
    if (currentDigits != targetCode) return;
    unlock();
}

// The lock stays armed until the sound has started, so a missing reference before that point lets
// the next frame try again.
void ButtonLockManager::unlock() {
    greenbtn.require("greenbtn").get<MeshRenderer>().setMaterial(greenMaterial);
    engine().store().setText(CodeLockKeys::Unlocked, CodeLockKeys::Open);
    AudioSource& unlockSource = audioSource.require("audioSource");
    unlockSource.clip = unlockSound;
    unlockSource.play();
    // Cleared before the animator step: an empty `anim` ends the unlock here for good.
    armed = false;
    Animator& animator = anim.require("anim");
    animator.setBool("play", true);
    animator.object().get<AudioSource>().play();
    coins.require("coins").setActive(true);
    if (!detectorColliders) throw StepFailure("the colliders of 'puzzlecodeDetec' were not fetched at start");
    for (const Ref<BoxCollider>& collider : *detectorColliders) collider->setEnabled(false);
    Maincam.require("Maincam").setActive(true);
    codePuzzlecam.require("codePuzzlecam").setActive(false);
}
