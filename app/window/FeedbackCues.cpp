/*
 * Turns engine events into sounds, tap flashes and music changes. The constructor subscribes a
 * handler that asks cueFor for a cue and hands its parts to the audio player and the view; the
 * destructor ends the subscription. cueFor depends on its arguments alone.
 */
#include "app/window/FeedbackCues.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/window/AudioPlayer.h"
#include "app/window/GameView.h"
#include "engine/Engine.h"
#include "engine/core/Events.h"

namespace {
FeedbackCue sound(std::string clip) { return {std::move(clip), std::nullopt, false, std::nullopt}; }
}  // namespace

FeedbackCues::FeedbackCues(Engine& engine, AudioPlayer& audio, GameView& view) : engine_(engine) {
    // The handler keeps references, so the player and the view must outlive the subscription.
    subscription_ = engine.events().subscribe([&engine, &audio, &view](const EngineEvent& e) {
        const std::optional<FeedbackCue> cue = cueFor(e, engine.scenes().firstLevel());
        if (!cue) return;
        audio.play(cue->sound);
        if (cue->music) audio.loop(*cue->music);
        if (cue->flash) view.flash(*cue->flash);
        // This recolours the newest flash, so the tap's own event has to come before its refusal.
        if (cue->refused) view.refuseLastFlash();
    });
}

FeedbackCues::~FeedbackCues() { engine_.events().unsubscribe(subscription_); }

std::optional<FeedbackCue> FeedbackCues::cueFor(const EngineEvent& event, int firstLevel) {
    switch (event.kind) {
        case EventKind::Tap: {
            FeedbackCue cue = sound("tap");
            std::istringstream at(event.detail);
            float x = 0, y = 0;
            // A detail without two readable numbers still clicks but does not flash.
            if (at >> x >> y) cue.flash = ScreenPoint{x, y};
            return cue;
        }
        case EventKind::Log:
            if (event.subject == "fullOfEggs") {
                FeedbackCue cue = sound("refused");
                cue.refused = true;
                return cue;
            }
            if (event.subject == "teeest") return sound("filed");
            if (event.subject == "compleet") return sound("keycard");
            return std::nullopt;
        case EventKind::AudioPlay:
            if (event.detail == "beep" && event.subject == "CardReader") return sound("accepted");
            return std::nullopt;
        case EventKind::Win: return sound("win");
        case EventKind::Loss: return sound("caught");
        case EventKind::SceneActivated: {
            FeedbackCue cue;
            // atoi gives 0 for a subject that is not a number. The empty string below still sets
            // the optional, which is what makes the handler stop the music.
            if (std::atoi(event.subject.c_str()) >= firstLevel)
                cue.music = "music-" + std::filesystem::path(event.detail).stem().string();
            else
                cue.music = std::string();
            return cue;
        }
        default: return std::nullopt;
    }
}
