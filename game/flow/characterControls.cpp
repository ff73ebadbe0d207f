#include "game/flow/characterControls.h"

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "game/common/Tags.h"

namespace {
constexpr int kLoadingScreen = 0;
}

void characterControls::onCreate() { engine().time().setScale(1); }

void characterControls::onFrame() {}

void characterControls::onTriggerEnter(Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == Tags::Finish) {
        Winpanel->setActive(true);
        engine().time().setScale(0);
    }
    if (tag == Tags::BigDoor) player->setBool("kick", true);
    if (tag == Tags::Enemy) {
        Gameoverpanel->setActive(true);
        engine().time().setScale(0);
    }
}

void characterControls::Next() { engine().scenes().load(scene().buildIndex() + 1); }

void characterControls::Restart() {
    engine().scenes().load(scene().buildIndex());
    engine().ads().showInterstitial();
}

void characterControls::Home() {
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
    if (!engine().ads().isRewardedVideoReady()) {
        RewardedVideoPanel->setActive(true);
        return;
    }
    engine().ads().showRewardedVideo([self = Ref<characterControls>(this)](bool watched) {
        if (auto* controls = self.get()) controls->OnHintVideoResult(watched);
    });
    hint->setActive(true);
    Hint_btn->setActive(false);
}

void characterControls::SkipLevel() {}

void characterControls::gameOver() {
    Gameoverpanel->setActive(true);
    engine().time().setScale(0);
}

void characterControls::OnHintVideoResult(bool) {}
