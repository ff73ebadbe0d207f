#pragma once

#include <optional>
#include <string>

#include "engine/ui/UiLayout.h"

class AudioPlayer;
class Engine;
class GameView;
struct EngineEvent;

/// What the window adds to an event of play so a player notices it: a sound, a flash where a tap
/// landed, or the level's music. Only the window plays these; the game and its trace never see them.
struct FeedbackCue {
    /// The clip to play once (sounds/NAME.wav), or empty.
    std::string sound;
    /// A tap's screen point, to flash.
    std::optional<ScreenPoint> flash;
    /// The last tap was refused: its flash turns red.
    bool refused = false;
    /// The music to loop from now on; set with an empty name, the music stops.
    std::optional<std::string> music;
};

/// Plays the cues of a window's engine events for as long as it lives.
class FeedbackCues {
public:
    FeedbackCues(Engine& engine, AudioPlayer& audio, GameView& view);
    ~FeedbackCues();
    FeedbackCues(const FeedbackCues&) = delete;
    FeedbackCues& operator=(const FeedbackCues&) = delete;

    /// The cue for one engine event, if it has one:
    /// - every tap clicks ("tap") and flashes; a refused pick-up ("fullOfEggs") buzzes ("refused")
    ///   and turns the tap's flash red;
    /// - an egg filed ("teeest") chimes ("filed"), the key card appearing ("compleet") plays "keycard";
    /// - the card reader's beep is answered by "accepted"; the win and the loss play "win" and
    ///   "caught" (the doors have their own clip already);
    /// - a level scene (build index `firstLevel` and up) loops "music-" and its file's name
    ///   ("music-level1"); any other scene stops the music.
    static std::optional<FeedbackCue> cueFor(const EngineEvent& event, int firstLevel);

private:
    Engine& engine_;
    int subscription_ = 0;
};
