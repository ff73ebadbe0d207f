#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Material.h"
#include "engine/physics/BoxCollider.h"

/// The code lock's checker: reads the wheels' stored digits every frame and opens the lock once
/// when they read 7, 2, 8. It clears the lock's keys when the level starts.
class ButtonLockManager : public Component {
public:
    std::shared_ptr<Material> greenMaterial;
    /// The lock's indicator; its renderer gets `greenMaterial` on unlock.
    Ref<SceneObject> greenbtn;
    std::shared_ptr<AudioClip> unlockSound;
    Ref<AudioSource> audioSource;
    /// Gets "play" on unlock; the audio source on its object plays with it.
    Ref<Animator> anim;
    /// Its box colliders are switched off on unlock.
    Ref<SceneObject> puzzlecodeDetec;
    Ref<SceneObject> Maincam;
    Ref<SceneObject> codePuzzlecam;
    Ref<SceneObject> coins;

    ButtonLockManager();
    void onStart() override;
    void onFrame() override;

private:
    void unlock();

    std::array<int, 3> currentDigits{};
    std::array<int, 3> targetCode{};
    bool armed;
    /// Empty until the start hook has fetched them.
    std::optional<std::vector<Ref<BoxCollider>>> detectorColliders;
};
