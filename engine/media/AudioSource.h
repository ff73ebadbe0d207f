#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"

/// Plays a clip. Headless nothing is heard: every play is reported as an AudioPlay event.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    /// Play once when the component starts.
    bool playOnStart = false;

    void play();
    void onStart() override;
};
