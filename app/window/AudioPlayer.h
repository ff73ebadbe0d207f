#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

class EventBus;

/// Plays the clips the audio sources play, through SDL's audio: the clip "click" sounds as
/// sounds/click.wav of the content folder, loaded on first use. Several clips sound at once.
/// It also plays what it is told to (the window's FeedbackCues) and a looped music clip.
/// With no audio device the game plays silent, and says so once.
class AudioPlayer {
public:
    AudioPlayer(EventBus& events, std::filesystem::path contentFolder, std::ostream& err);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    /// Whether sound reaches a device.
    bool audible() const;
    /// Plays a clip once over whatever sounds.
    void play(const std::string& clip);
    /// Loops a clip as the music from its start, replacing any; an empty name stops the music.
    void loop(const std::string& clip);
    /// Silences everything (the player's sound switch); clips and music go on unheard.
    void setMuted(bool muted);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
