#include "game/flow/Splash.h"

#include <cmath>

#include "engine/Engine.h"

namespace {
constexpr int kStartMenu = 1;
}  // namespace

void Splash::onCreate() { engine().ads().initialize(); }

void Splash::onStart() { startRoutine(LoadScene_Coroutine(0)); }

void Splash::openScene(int) { startRoutine(LoadScene_Coroutine(0)); }

// Home from a paused, won or lost level arrives here with the time scale at 0; the bar then runs
// on real time, so the menu still comes.
float Splash::frameDelta() const {
    const Time& time = engine().time();
    return time.scale() > 0 ? time.delta() : time.unscaledDelta();
}

Routine Splash::LoadScene_Coroutine(int) {
    progressSlider->setValue(0);
    std::shared_ptr<BackgroundLoad> asyncOperation = engine().scenes().loadInBackground(kStartMenu);
    if (!asyncOperation) throw StepFailure("the start menu is not in the build list");
    asyncOperation->allowActivation(false);
    float progress = 0;
    while (!asyncOperation->isDone()) {
        float real = asyncOperation->progress();
        float d = frameDelta() * kBarRate;
        if (std::fabs(real - progress) <= d)
            progress = real;
        else
            progress += d * (real - progress >= 0 ? 1.0f : -1.0f);
        progressSlider->setValue(progress);
        if (progress >= kHeldBackProgress) {
            progressSlider->setValue(1);
            asyncOperation->allowActivation(true);
        }
        co_await nextFrame();
    }
}
