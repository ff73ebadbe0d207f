/*
 * Requests the first level's load, then asks for an interstitial advert.
 */
#include "game/flow/StartScene.h"

#include "engine/Engine.h"

void StartScene::Play() {
    engine().scenes().load(engine().scenes().firstLevel());
    engine().ads().showInterstitial();
}
