#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/Animator.h"
#include "game/common/Tags.h"

/// Which carry controller a tapped prop's tag calls, in the order the tags are tested.
struct TapTarget {
    std::string_view tag;
    bool egg;
};
inline constexpr TapTarget kTapTargets[] = {
    {Tags::Remote, false}, {Tags::Usb, false}, {Tags::Hammer, false},
    {Tags::Egg, true},     {Tags::Card, false}, {Tags::Card2, false},
};

/// The level controller on the player: panels, time scale, moves between scenes with their
/// adverts, the end of the level on the finish volume or an enemy, and the player's taps.
class characterControls : public Component {
public:
    Ref<Animator> player;
    Ref<SceneObject> Winpanel;
    Ref<SceneObject> Gameoverpanel;
    Ref<SceneObject> RewardedVideoPanel;
    Ref<SceneObject> PasuePanel;
    Ref<SceneObject> Hint_btn;

    void onCreate() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;

    void Next();
    void Restart();
    void Home();
    void Pause();
    void Resume();
    void ShowInter();
    void ShowHint(Ref<SceneObject> hint);
    void SkipLevel();
    void gameOver();
    /// Completion callback of the hint's rewarded video; the hint is given either way.
    void OnHintVideoResult(bool watched);
};
