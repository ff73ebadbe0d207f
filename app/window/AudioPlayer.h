#pragma once

#include <filesystem>
#include <memory>
#include <ostream>

class EventBus;

/// Plays the clips the audio sources play, through SDL's audio: the clip "click" sounds as
/// sounds/click.wav of the content folder, loaded on first use. Several clips sound at once.
/// With no audio device the game plays silent, and says so once.
class AudioPlayer {
public:
    AudioPlayer(EventBus& events, std::filesystem::path contentFolder, std::ostream& err);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    /// Whether sound reaches a device.
    bool audible() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
