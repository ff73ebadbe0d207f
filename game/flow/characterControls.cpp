/*
 * Runs a level's flow from taps, trigger contacts and panel buttons. A tap is cast into the scene
 * and passed to the carry controller of the prop it hits. Finish and enemy contacts raise a panel,
 * stop time and publish the result. Time stays stopped until Resume or the creation of the next
 * level's controller sets the scale back to 1.
 */
#include "game/flow/characterControls.h"

#include "engine/Engine.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/carry/PickUpController.h"
#include "game/carry/PickUpEgg.h"
#include "game/common/Tags.h"

namespace {
constexpr int kLoadingScreen = 0;
constexpr float kTapReach = 100;

}  // namespace

// A win, a loss or a pause leaves the scale at 0, and a level loaded from there would start
// frozen.
void characterControls::onCreate() { engine().time().setScale(1); }

// The tap interaction: runs whatever the time scale and whichever panels are up.
void characterControls::onFrame() {
    const Pointer& pointer = engine().pointer();
    if (!pointer.pressedThisFrame()) return;
    Camera* camera = Camera::main(scene());
    if (!camera) throw StepFailure("the scene has no main camera");
    auto hit = engine().physics().raycast(camera->screenRay(pointer.position(), engine().screen()), kTapReach);
    // Only the object the ray returns is considered, so a prop behind a wall the ray hits is not
    // picked up.
    if (!hit) return;
    SceneObject& tapped = *hit->object;
    for (const TapTarget& target : kTapTargets) {
        if (tapped.tag() != target.tag) continue;
        if (target.egg)
            tapped.get<PickUpEgg>().PickUpCake();
        else
            tapped.get<PickUpController>().PickUpCake();
        // Writes the prop's name to the game log, where a GoalStep with that name as its log line
        // can be met by it.
        engine().log(tapped.name());
    }
}

void characterControls::onTriggerEnter(Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == Tags::Finish) {
        Winpanel->setActive(true);
        engine().time().setScale(0);
        engine().events().publish(EventKind::Win, other.object().path());
    }
    if (tag == Tags::BigDoor) player->setBool("kick", true);
    if (tag == Tags::Enemy) {
        Gameoverpanel->setActive(true);
        engine().time().setScale(0);
        engine().events().publish(EventKind::Loss, other.object().path());
    }
}

// Does not touch the time scale; the new level's onCreate restores it.
void characterControls::Next() { engine().scenes().load(scene().buildIndex() + 1); }

void characterControls::Restart() {
    engine().scenes().load(scene().buildIndex());
    engine().ads().showInterstitial();
}

void characterControls::Home() {
    // The loading screen's bar runs on real time when the scale is 0, so it needs no reset here.
    engine().scenes().load(kLoadingScreen);
    engine().ads().showInterstitial();
}

void characterControls::Pause() {
    PasuePanel->setActive(true);
    engine().ads().showInterstitial();
    engine().time().setScale(0);
}

void characterControls::Resume() {
    engine().time().setScale(1);
    engine().ads().showInterstitial();
    PasuePanel->setActive(false);
}

void characterControls::ShowInter() { engine().ads().showInterstitial(); }

void characterControls::ShowHint(Ref<SceneObject> hint) {
    // With no video ready the player gets the panel instead, and the hint stays hidden.
    if (!engine().ads().isRewardedVideoReady()) {
        RewardedVideoPanel->setActive(true);
        return;
    }
    // The callback may run after this controller is gone, so it holds a reference and checks it.
    engine().ads().showRewardedVideo([self = Ref<characterControls>(this)](bool watched) {
        if (auto* controls = self.get()) controls->OnHintVideoResult(watched);
    });
    // Shown at once, without waiting for the video's result.
    hint->setActive(true);
    Hint_btn->setActive(false);
}

void characterControls::SkipLevel() {}

void characterControls::gameOver() {
    Gameoverpanel->setActive(true);
    engine().time().setScale(0);
    // No collider caused this loss, so the event carries an empty path, unlike the one from an
    // enemy contact.
    engine().events().publish(EventKind::Loss, {});
}

void characterControls::OnHintVideoResult(bool) {}
