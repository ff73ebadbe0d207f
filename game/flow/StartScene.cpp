#include "game/flow/StartScene.h"

#include "engine/Engine.h"

namespace {
constexpr int kFirstLevel = 2;
}

void StartScene::Play() {
    engine().scenes().load(kFirstLevel);
    engine().ads().showInterstitial();
}
