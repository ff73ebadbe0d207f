#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Component.h"
#include "engine/ui/Slider.h"

/// The loading screen: starts the ad service, loads the start menu in the background behind a
/// progress bar, and lets the menu in once the bar is full.
class Splash : public Component {
public:
    /// The progress bar (range 0..1 in the level content); only written.
    Ref<Slider> progressSlider;

    /// How fast the bar rises, in progress per second, and where it waits until the menu is loaded.
    static constexpr float kBarRate = 0.125f, kHeldBackProgress = 0.9f;

    void onCreate() override;
    void onStart() override;
    /// Starts one more loading routine; the argument is ignored, the menu is always loaded.
    void openScene(int ignored);
    /// A loading routine, built without starting it; the argument is ignored.
    Routine LoadScene_Coroutine(int ignored);

private:
    float frameDelta() const;
};
