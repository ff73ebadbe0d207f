#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

/// What the engine reports to its observers (the headless trace, test recorders).
enum class EventKind {
    SceneActivated,     ///< subject: build index; detail: scene file
    Log,                ///< subject: the game log line
    Warning,            ///< subject: the game log line written at warning level
    Diagnostic,         ///< subject: the engine diagnostic line
    AdRequest,          ///< subject: request name; detail: outcome
    AudioPlay,          ///< subject: object path; detail: clip
    AnimatorParameter,  ///< subject: object path; detail: parameter; value: new value
    TimeScale,          ///< value: the new global time scale
    Win,                ///< subject: path of the object that won the level (the finish volume)
    Loss,               ///< subject: path of the object that lost it (an enemy), empty when unknown
    Panel,              ///< subject: path of a UI object; value: "shown" or "hidden"
    Command,            ///< a playthrough line as it runs; subject: the command; detail: its line number
    Tap,                ///< subject: path of what the tap hit, empty for nothing; detail: "x y"; value: the tapped name
    Teleport,           ///< subject: path of the object sent; detail: path of the teleporter; value: path of where it went
    PaneBroken,         ///< subject: path of the pane that broke
    EnemyState,         ///< subject: path of the enemy; detail: what it does now ("patrol", "chase", "attack")
    Result,             ///< the end of a playthrough; subject: "passed" or "failed"; detail: line; value: what was seen
};

/// The name of a kind as it appears in the trace ("log", "scene", ...).
const char* eventKindName(EventKind kind);

/// One reported event, stamped with the frame and the time it happened at.
struct EngineEvent {
    EventKind kind;
    std::string subject;
    std::string detail;
    std::string value;
    std::int64_t frame = 0;
    double unscaledTime = 0;
    double scaledTime = 0;
};

class Time;

/// Fans engine events out to every subscriber, in subscription order.
///
/// A diagnostic that repeats (a hook failing the same way every frame or every physics step) is
/// handed on once; its repeats are counted while each comes within `kFoldGap` seconds of the last,
/// and when a frame ends after a longer quiet, or the scene ends, one more line gives the count:
/// "<line> (repeated N times)", N counting every report. Folding by time rather than by frame keeps
/// a fault of every physics step in one fold across the frames that have no step. Every other
/// kind, the game log included, is handed on as it comes.
class EventBus {
public:
    using Listener = std::function<void(const EngineEvent&)>;
    /// Seconds of unscaled time a repeated diagnostic may be quiet and still fold.
    static constexpr double kFoldGap = 0.5;

    explicit EventBus(const Time& time) : time_(time) {}
    /// Adds a listener; returns its id for `unsubscribe`.
    int subscribe(Listener listener);
    void unsubscribe(int id);
    /// Stamps the event with the current frame and times and hands it to every listener.
    void publish(EventKind kind, std::string subject, std::string detail = {}, std::string value = {});

    /// End of a frame: closes the repeated diagnostics quiet for longer than `kFoldGap`.
    void endFrame();
    /// The scene or the run ends: closes every repeated diagnostic.
    void closeRepeats();

private:
    struct Repeat {
        double lastTime;
        int count;
    };
    void deliver(EventKind kind, std::string subject, std::string detail, std::string value);
    void close(const std::string& line, const Repeat& repeat);

    const Time& time_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
    std::map<std::string, Repeat, std::less<>> repeats_;  // by the diagnostic's text
};
