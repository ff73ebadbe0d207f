#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"

/// The line of a script that did not hold, and what was seen instead.
struct ScriptFailure {
    int line = 0;
    std::string command;  ///< the command as written
    std::string seen;     ///< what was seen instead, or why the command could not run

    /// "<script>:<line>: <command>: <seen>"
    std::string describe(const std::string& scriptName) const;
};

/// Plays a script on an engine, headless, in frames of 1/60 s. Construct it before the first
/// scene is activated so that it sees every log line the scene writes.
class PlaythroughRunner {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    PlaythroughRunner(Engine& engine, const Script& script);
    ~PlaythroughRunner();
    PlaythroughRunner(const PlaythroughRunner&) = delete;
    PlaythroughRunner& operator=(const PlaythroughRunner&) = delete;

    /// Called after every frame the runner runs (the trace flushes here).
    void afterEachFrame(std::function<void()> callback) { afterFrame_ = std::move(callback); }
    /// Runs one frame of the game for the runner; by default `engine.frame(kFrame)`. A window
    /// plugs in here to draw each frame as it runs.
    void runFramesWith(std::function<void(float seconds)> frame) { runFrame_ = std::move(frame); }

    /// Takes the picture a `shot` line asks for; returns why it could not be taken, or nothing.
    using Photographer = std::function<std::optional<std::string>(const std::filesystem::path&)>;
    void usePhotographer(Photographer photographer) { photographer_ = std::move(photographer); }
    /// Ends `run` after the frame that is running (or at once between frames), as if the script
    /// ended there.
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }

    /// Receives, in order, every line that changes the game (a press, the pointer going down or
    /// up, a move, every frame as `step SECONDS`): played again on a fresh engine they do to it
    /// exactly what this run did. `holdpoint window --record` writes them down.
    void recordWith(std::function<void(const std::string&)> recorder) { recorder_ = std::move(recorder); }

    /// Runs every line in order; stops at the first line that fails and returns it. Each line is
    /// reported as a Command event before it runs, and the outcome as a Result event at the end.
    std::optional<ScriptFailure> run();
    /// Runs lines of script text now, as if they stood at this point of the script (the window
    /// plays the player's hands this way, so a recording of them replays exactly); throws
    /// ScriptError for text that is not a script line. They are numbered on from
    /// `numberPlayedLinesFrom`, as the recording numbers them, and a line that fails is recorded
    /// as a comment, so the numbers of the lines after it stay those of the recording.
    std::optional<ScriptFailure> play(const std::string& lines);
    void numberPlayedLinesFrom(int first) { nextPlayedLine_ = first; }
    /// Reports the end of a run that was played line by line (diagnostics' repeat counts, the result).
    void finish(const std::optional<ScriptFailure>& failure);

    /// The component types `expect field`, `set` and `call` reach fields and operations through;
    /// without it those lines fail.
    void useRegistry(const ComponentRegistry& registry) { registry_ = &registry; }

    /// Whether `diagnostic` is one that a coming `expect diagnostic` line of the script asks for
    /// (printed as expected rather than as a fault), or the count line of a fold that began with
    /// an expected one.
    bool expects(const std::string& diagnostic);

private:
    using Outcome = std::optional<std::string>;  // what was seen instead; empty when the line held

    void frame(float seconds = kFrame);
    std::size_t currentLine_ = 0;
    Outcome runLine(const script::Command& command);

    Outcome execute(const script::Wait& c);
    Outcome execute(const script::Frames& c);
    Outcome execute(const script::UntilScene& c);
    Outcome execute(const script::Press& c);
    Outcome execute(const script::Tap& c);
    Outcome execute(const script::TapScreen& c);
    Outcome execute(const script::HoldPointer& c);
    Outcome execute(const script::ReleasePointer& c);
    Outcome execute(const script::Move& c);
    Outcome execute(const script::Walk& c);
    Outcome execute(const script::Throw& c);
    Outcome execute(const script::SetAds& c);
    Outcome execute(const script::SetAdsOnScreen& c);
    Outcome execute(const script::CloseAd& c);
    Outcome execute(const script::SetTimeScale& c);
    Outcome execute(const script::LoadScene& c);
    Outcome execute(const script::ExpectScene& c);
    Outcome execute(const script::ExpectTimeScale& c);
    Outcome execute(const script::ExpectActive& c);
    Outcome execute(const script::ExpectInactive& c);
    Outcome execute(const script::ExpectLog& c);
    Outcome execute(const script::ExpectNoLog& c);
    Outcome execute(const script::ExpectStore& c);
    Outcome execute(const script::ExpectPosition& c);
    Outcome execute(const script::ExpectParent& c);
    Outcome execute(const script::ExpectPlayed& c);
    Outcome execute(const script::ExpectCount& c);
    Outcome execute(const script::ExpectBroken& c);
    Outcome execute(const script::ExpectDiagnostic& c);
    Outcome execute(const script::ExpectMaterial& c);
    Outcome execute(const script::ExpectColor& c);
    Outcome execute(const script::ExpectTag& c);
    Outcome execute(const script::ExpectLayer& c);
    Outcome execute(const script::ExpectEnabled& c);
    Outcome execute(const script::ExpectSlider& c);
    Outcome execute(const script::ExpectText& c);
    Outcome execute(const script::ExpectParam& c);
    Outcome execute(const script::ExpectState& c);
    Outcome execute(const script::ExpectNear& c);
    Outcome execute(const script::ExpectClip& c);
    Outcome execute(const script::SetInput& c);
    Outcome execute(const script::ExpectVelocity& c);
    Outcome execute(const script::ExpectGrounded& c);
    Outcome execute(const script::Shot& c);
    Outcome execute(const script::Step& c);
    Outcome execute(const script::Screen& c);
    Outcome execute(const script::ExpectField& c);
    Outcome execute(const script::SetField& c);
    Outcome execute(const script::CallOperation& c);
    Outcome execute(const script::ExpectDirection& c);
    Outcome execute(const script::ExpectBound& c);
    Outcome execute(const script::Mark& c);
    /// The component of type `type` that `name` names, or why there is none.
    Component* componentOf(const script::ObjectName& name, const std::string& type, std::string& whyNot);
    /// Fails the `expect nolog` lines in force that wait for `text` not to be logged.
    void watchLog(const std::string& text);
    std::optional<ScriptFailure> runOne(const script::Line& line);
    void recordLine(const script::Line& line);
    void record(const std::string& line) {
        if (recorder_) recorder_(line);
    }

    Outcome tapAt(ScreenPoint point, const std::string& tapped);
    std::string logSinceCursor() const;
    /// Reports the UI objects shown or hidden since the last look.
    void tracePanels();

    struct Play {
        std::string object;  ///< path
        std::string clip;
    };
    struct Panel {
        SceneObject* object;
        std::weak_ptr<const void> alive;
        bool shown;
    };

    Engine& engine_;
    const Script& script_;
    int subscription_;
    std::function<void()> afterFrame_;
    std::function<void(float)> runFrame_;
    Photographer photographer_;
    bool stopped_ = false;
    std::function<void(const std::string&)> recorder_;
    int nextPlayedLine_ = 1;
    bool inTap_ = false;
    std::vector<std::string> log_;
    std::size_t logCursor_ = 0;
    std::vector<std::string> diagnostics_;
    std::size_t diagnosticCursor_ = 0;
    std::set<std::string, std::less<>> expectedDiagnostics_;
    std::vector<Play> played_;
    std::map<std::string, std::size_t, std::less<>> playedCursors_;  // by the name the script gives
    std::vector<Panel> panels_;
    bool panelsStale_ = true;
    const ComponentRegistry* registry_ = nullptr;
    const script::Line* running_ = nullptr;  // the line running now
    struct NoLogWatch {
        int line;
        std::string source;
        std::string text;
    };
    std::vector<NoLogWatch> noLogWatches_;  // `expect nolog` lines in force until a `mark`
    std::optional<ScriptFailure> brokenWatch_;
};
