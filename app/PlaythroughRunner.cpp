/*
 * Plays a script against the engine one line at a time, stops at the first failure and can record
 * what was done. runOne publishes a line, sends its command to the matching execute overload and
 * turns the returned text, if there is one, into a ScriptFailure; an empty Outcome means success.
 * Commands that let game time pass do so through frame(), which also records steps, traces panels
 * and unwinds the command by exception when the run is stopped or a log watch broke. The event
 * subscription fills the lists of logs, diagnostics and sounds, and the expect commands search
 * these from cursors that move past each match.
 */
#include "app/PlaythroughRunner.h"

#include "app/PlaythroughLookup.h"

#include <algorithm>
#include <cmath>

#include "engine/media/Camera.h"
#include "engine/motion/CharacterMotor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "game/hazards/BreakableWindow.h"

using namespace script;
using namespace playthrough;

namespace {

// As long as the longest wait a script may ask for.
constexpr double kLongestWalk = 3600;

// The edges count as on the screen: at a width of 1920, x = 1920 passes and 1920.5 does not.
bool onScreen(ScreenPoint p, const ScreenSize& screen) {
    return p.x >= 0 && p.y >= 0 && p.x <= screen.width && p.y <= screen.height;
}

std::string point(ScreenPoint p) {
    std::string text = "(";
    text.append(number(p.x)).append(", ").append(number(p.y)).append(")");
    return text;
}

}  // namespace

std::string ScriptFailure::describe(const std::string& scriptName) const {
    return scriptName + ":" + std::to_string(line) + ": " + command + ": " + seen;
}

PlaythroughRunner::PlaythroughRunner(Engine& engine, const Script& script)
    : engine_(engine), script_(script), subscription_(engine.events().subscribe([this](const EngineEvent& e) {
          // A logged text is stored for later `expect log` lines and checked against the watches
          // at once, while the engine may still be in the middle of a frame.
          if (e.kind == EventKind::Log || e.kind == EventKind::Warning) {
              log_.push_back(e.subject);
              watchLog(e.subject);
          }
          if (e.kind == EventKind::Diagnostic) diagnostics_.push_back(e.subject);
          if (e.kind == EventKind::AudioPlay) played_.push_back({e.subject, e.detail});
          // Just a flag: the next tracePanels call rebuilds the list, because the old entries
          // belong to the scene before.
          if (e.kind == EventKind::SceneActivated) panelsStale_ = true;
      })) {}

// The handler captures `this` and writes to the members, so it has to be gone before they are
// destroyed.
PlaythroughRunner::~PlaythroughRunner() { engine_.events().unsubscribe(subscription_); }

namespace {
// Unwinds a command that is running frames when the runner is stopped.
struct Stopped {};
// Unwinds a command that is running frames when an `expect nolog` it runs under broke.
struct WatchBroken {};
}  // namespace

std::optional<ScriptFailure> PlaythroughRunner::run() {
    std::optional<ScriptFailure> failure;
    // Panel changes from before the run are taken in here, so that they are not reported under the
    // first line.
    tracePanels();
    // The index is a member because expects() searches the script from the current line onwards
    // while that line is still running.
    for (currentLine_ = 0; currentLine_ < script_.lines.size() && !failure && !stopped_; ++currentLine_)
        failure = runOne(script_.lines[currentLine_]);
    finish(failure);
    return failure;
}

void PlaythroughRunner::finish(const std::optional<ScriptFailure>& failure) {
    // Diagnostics still repeating when the script ends get their count before the result.
    engine_.events().closeRepeats();
    if (failure) engine_.events().publish(EventKind::Result, "failed", std::to_string(failure->line), failure->seen);
    else engine_.events().publish(EventKind::Result, "passed");
}

std::optional<ScriptFailure> PlaythroughRunner::play(const std::string& text) {
    Script one = parseScript(text, "(played)");
    std::optional<ScriptFailure> failure;
    for (Line& line : one.lines) {
        // Played lines get their numbers from a counter that carries on from one call to the next:
        // if the first text has three lines, the second starts three numbers further on. Numbers
        // from parsing would start again with each text and make failures ambiguous.
        line.number = nextPlayedLine_++;
        failure = runOne(line);
        if (failure) {
            // The refused line is noted as a comment with its reason, and the rest of the text is
            // not run.
            record("# refused: " + line.source + ": " + failure->seen);
            break;
        }
    }
    return failure;
}

// The order of the checks matters: a broken watch comes before the line's own result, and a line
// is recorded only once it has succeeded. `running_` points at the caller's line, so it is cleared
// on the way out, before that line can go away.
std::optional<ScriptFailure> PlaythroughRunner::runOne(const Line& line) {
    engine_.events().publish(EventKind::Command, line.source, std::to_string(line.number));
    running_ = &line;
    Outcome seen;
    try {
        seen = runLine(line.command);
    } catch (const Stopped&) {
        // A stop is not a failure of the line, so it ends without a ScriptFailure, and without
        // being recorded.
        running_ = nullptr;
        return std::nullopt;
    } catch (const WatchBroken&) {
    } catch (const std::exception& e) {
        // An exception out of the engine becomes an ordinary failure text, so the report still
        // names the line that caused it. WatchBroken needs no text, as `brokenWatch_` already
        // holds the failure by then.
        seen = std::string("the engine failed: ") + e.what();
    }
    running_ = nullptr;
    tracePanels();
    // This failure names the `expect nolog` line that set the watch, which may stand well before
    // the line that has just run.
    if (brokenWatch_) return brokenWatch_;
    if (seen) return ScriptFailure{line.number, line.source, *seen};
    recordLine(line);
    return std::nullopt;
}

// Tells whether the script asks for this diagnostic on the current line or a later one; a line
// already passed does not excuse a new diagnostic. The count line of a fold is the exception: "X
// (repeated 3 times)" is cut to "X" and accepted if exactly "X" was accepted before.
bool PlaythroughRunner::expects(const std::string& diagnostic) {
    // A fold's count line ("<line> (repeated N times)") may come after the last line that expects
    // it: it is as expected as the line it counts.
    if (const std::size_t fold = diagnostic.rfind(" (repeated "); fold != std::string::npos && diagnostic.ends_with(" times)"))
        if (expectedDiagnostics_.contains(std::string_view(diagnostic).substr(0, fold))) return true;
    for (std::size_t i = currentLine_; i < script_.lines.size(); ++i)
        if (auto* e = std::get_if<ExpectDiagnostic>(&script_.lines[i].command))
            if (diagnostic.find(e->text) != std::string::npos) {
                // The whole diagnostic is kept, not the text that matched part of it, because the
                // fold check above looks for the complete line.
                expectedDiagnostics_.insert(diagnostic);
                return true;
            }
    return false;
}

// Lines that change the game between frames, and taps (one frame each), are played again as
// they were written; the pointer going down is written with where it went down. Other lines
// that run frames are written as the frames they ran and the moves they made.
void PlaythroughRunner::recordLine(const Line& line) {
    // Expectations, marks and pictures match neither branch below and leave nothing in the
    // recording, as they do not change the game.
    if (!recorder_) return;
    const Command& c = line.command;
    if (std::holds_alternative<HoldPointer>(c)) {
        const ScreenPoint p = engine_.pointer().position();
        record("hold-pointer " + scriptNumber(p.x) + " " + scriptNumber(p.y));
    } else if (std::holds_alternative<Press>(c) || std::holds_alternative<ReleasePointer>(c) ||
               std::holds_alternative<Tap>(c) || std::holds_alternative<TapScreen>(c) || std::holds_alternative<Move>(c) ||
               std::holds_alternative<Throw>(c) || std::holds_alternative<SetAds>(c) ||
               std::holds_alternative<SetAdsOnScreen>(c) || std::holds_alternative<CloseAd>(c) ||
               std::holds_alternative<SetTimeScale>(c) || std::holds_alternative<LoadScene>(c) ||
               std::holds_alternative<SetInput>(c) || std::holds_alternative<Screen>(c)) {
        record(line.source);
    }
}

// Runs one frame and the bookkeeping after it. A stop is checked on both sides: before, so that a
// stopped run gets no further frame, and after, because the frame or the callback may have asked
// for it. A broken watch is raised last, once the frame in which the text was logged has been
// recorded and traced.
void PlaythroughRunner::frame(float seconds) {
    if (stopped_) throw Stopped{};
    if (runFrame_) runFrame_(seconds);
    else engine_.frame(seconds);
    // A tap is recorded as its own line, and playing that line runs its frame again; a step beside
    // it would make two frames out of one.
    if (!inTap_) record("step " + scriptNumber(seconds));
    tracePanels();
    if (afterFrame_) afterFrame_();
    if (stopped_) throw Stopped{};
    if (brokenWatch_) throw WatchBroken{};
}

namespace {
bool holdsUi(const SceneObject& o) {
    return o.find<Button>() || o.find<Slider>() || o.find<TextLabel>() || o.find<ActiveSwitch>();
}
}  // namespace

// A panel is any object that holds a UI control, itself or further down. Only the
// topmost of the objects that changed is reported, so opening a panel is one event, not one per button.
void PlaythroughRunner::tracePanels() {
    // A rebuild takes the present state as the baseline and reports nothing. The list is a
    // snapshot: objects added to the scene afterwards are not in it until the next rebuild.
    if (panelsStale_) {
        panelsStale_ = false;
        panels_.clear();
        std::function<bool(SceneObject&)> visit = [&](SceneObject& o) {
            bool ui = holdsUi(o);
            // The call stands to the left of `||` on purpose. The other way round, a parent
            // already known to hold UI would skip its remaining children, and panels below them
            // would be missing from the list.
            for (SceneObject* child : o.children()) ui = visit(*child) || ui;
            if (ui) panels_.push_back({&o, o.lifetime(), o.activeInHierarchy()});
            return ui;
        };
        for (SceneObject* root : engine_.scene().roots()) visit(*root);
        // Parents before children, so a child's change is seen after its parent's.
        std::reverse(panels_.begin(), panels_.end());
        return;
    }
    std::vector<const SceneObject*> changed;
    for (Panel& panel : panels_) {
        // The object pointer may be used only while its lifetime token is alive; the object can
        // have been destroyed since the list was built.
        if (panel.alive.expired()) continue;
        const bool shown = panel.object->activeInHierarchy();
        if (shown == panel.shown) continue;
        panel.shown = shown;
        // The object joins the list before its parent is looked up, so silence passes down the
        // tree. Hide Canvas above Menu above Play: Canvas is published, Menu is silent because
        // Canvas changed, and Play because Menu did. Looking at the direct parent is enough, as
        // each object between a panel and a UI control below it is a panel as well.
        changed.push_back(panel.object);
        if (std::find(changed.begin(), changed.end(), panel.object->parent()) != changed.end()) continue;
        engine_.events().publish(EventKind::Panel, panel.object->path(), {}, shown ? "shown" : "hidden");
    }
}

// The overload is picked at compile time from the command's type, so a new kind of command needs
// an execute overload of its own.
PlaythroughRunner::Outcome PlaythroughRunner::runLine(const Command& command) {
    return std::visit([this](const auto& c) { return execute(c); }, command);
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const Wait& c) {
    // Unscaled time lets a wait end even when the game has set its time scale to 0. The 1e-9
    // absorbs rounding in the summed clock: waiting 1 s from 2 s ends at 2.999999999, so a clock
    // just short of 3 does not cost an extra frame. A wait of 0 s runs no frame.
    double end = engine_.time().unscaledTime() + c.seconds - 1e-9;
    while (engine_.time().unscaledTime() < end) frame();
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const Frames& c) {
    for (int i = 0; i < c.count; ++i) frame();
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const UntilScene& c) {
    double end = engine_.time().unscaledTime() + c.withinSeconds - 1e-9;
    // The scene is tested before the clock, so arriving on the very last frame still passes, and
    // being there already runs no frame.
    while (engine_.scene().buildIndex() != c.buildIndex) {
        if (engine_.time().unscaledTime() >= end)
            return "still in scene " + std::to_string(engine_.scene().buildIndex()) + " after " +
                   number(c.withinSeconds) + " s";
        frame();
    }
    return std::nullopt;
}

// Calls the Button component directly: no pointer, no frame, and no look at what stands in front
// of it. Tap is the command that goes through the screen.
PlaythroughRunner::Outcome PlaythroughRunner::execute(const Press& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    Button* button = object->find<Button>();
    if (!button) return inQuotes(c.name) + " has no Button";
    if (!button->enabled()) return "the Button on " + inQuotes(c.name) + " is switched off";
    button->press();
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const Tap& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    Camera* camera = Camera::main(engine_.scene());
    if (!camera) return "no main camera in scene " + std::to_string(engine_.scene().buildIndex());
    // The point to tap is the middle of the physics bounds, since an object's origin may lie at
    // its edge; without bounds the position has to do.
    Vec3 centre = engine_.physics().boundsCentre(*object).value_or(object->position());
    std::optional<ScreenPoint> p = camera->worldToScreen(centre, engine_.screen());
    if (!p) return inQuotes(c.name) + " at " + vector(centre) + " is behind the camera";
    if (!onScreen(*p, engine_.screen())) return inQuotes(c.name) + " is off the screen at " + point(*p);
    // The event gets the name as the script means it: N-th object 2 of Coin gives "Coin"#2 with
    // the quotes, an unnumbered one plain Coin.
    return tapAt(*p, c.name.nth > 0 ? "\"" + c.name.name + "\"#" + std::to_string(c.name.nth) : c.name.name);
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const TapScreen& c) {
    if (!onScreen(c.point, engine_.screen())) return point(c.point) + " is off the screen";
    return tapAt(c.point, {});
}

// Presses the pointer for exactly one frame. What the ray hits is not compared with the object
// that was meant: the tap goes ahead, and the event carries both, so a reader can see when
// something else stood in front. `hit` stays empty if there is no main camera or nothing is
// struck.
PlaythroughRunner::Outcome PlaythroughRunner::tapAt(ScreenPoint p, const std::string& tapped) {
    // What stands first under the point, as the game's own taps see it (default layers, any reach).
    std::string hit;
    // The ray is cast before the press, because the frame that follows may move or remove what was
    // under the point.
    if (Camera* camera = Camera::main(engine_.scene())) {
        constexpr float kAnyReach = 1e6f;
        if (auto h = engine_.physics().raycast(camera->screenRay(p, engine_.screen()), kAnyReach)) hit = h->object->path();
    }
    engine_.events().publish(EventKind::Tap, hit, number(p.x) + " " + number(p.y), tapped);
    engine_.pointer().press(p);
    inTap_ = true;
    try {
        frame();
    } catch (...) {
        // frame() can leave by Stopped or WatchBroken. If the flag stayed set, the steps of later
        // commands would be missing from the recording.
        inTap_ = false;
        throw;
    }
    inTap_ = false;
    engine_.pointer().release();
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const HoldPointer& c) {
    // Without a point, the pointer goes down where it already is; that place is checked too, as
    // the screen size may have changed since.
    ScreenPoint p = c.point.value_or(engine_.pointer().position());
    if (!onScreen(p, engine_.screen())) return point(p) + " is off the screen";
    engine_.pointer().press(p);
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ReleasePointer&) {
    engine_.pointer().release();
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const Move& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    object->setPosition(c.position);
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const Walk& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    // Positions follow from the start, not from where the object ended up, so a body that is
    // held back cannot keep the walk from ending.
    const Vec3 start = object->position();
    const Vec3 direction = normalized(c.destination - start);
    const double length = distance(start, c.destination);
    // Refused before the object is moved. A speed of 0 over a real distance gives an infinite time
    // and ends here as well.
    if (length / c.speed > kLongestWalk) return "the walk would take " + number(length / c.speed) + " s";
    // The frames run game code that may destroy the object, so this token is checked before the
    // pointer is used again.
    const std::weak_ptr<const void> alive = object->lifetime();
    for (int step = 1;; ++step) {
        // Computed from the step number, not added up, so errors do not build up. With a kFrame of
        // 0.02, speed 2 and length 0.1, the object is put at 0.04, 0.08 and then min(0.1, 0.12) =
        // 0.1: three frames.
        double travelled = std::min(length, step * static_cast<double>(c.speed) * kFrame);
        if (alive.expired())
            return inQuotes(c.name) + " was removed after " + number((step - 1) * static_cast<double>(kFrame)) +
                   " s of the walk";
        // The last step takes the destination itself, so the walk ends free of rounding. It also
        // covers a walk of length 0, where the direction means nothing: one frame runs, at the
        // destination.
        const Vec3 at = travelled >= length ? c.destination : start + direction * static_cast<float>(travelled);
        object->setPosition(at);
        // Written ahead of the frame, so that the recording has the move first and then the step
        // that frame() adds, the order in which they happened.
        record("move " + scriptName(object->path()) + " " + scriptNumber(at.x) + " " + scriptNumber(at.y) + " " +
               scriptNumber(at.z));
        frame();
        if (travelled >= length) return std::nullopt;
    }
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const Throw& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    RigidBody* body = object->find<RigidBody>();
    if (!body) return inQuotes(c.name) + " has no RigidBody";
    if (body->isKinematic()) return inQuotes(c.name) + " has a kinematic RigidBody, which only code moves";
    body->setVelocity(c.velocity);
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const SetAds& c) {
    AdService& ads = engine_.ads();
    if (c.kind == AdKind::Interstitial) {
        ads.setInterstitialReady(c.state == AdState::On);
        return std::nullopt;
    }
    // Skip and Fail still make a video ready; they just decide how it ends. With Off nothing is
    // ready, and the ending falls back to Watched.
    ads.setRewardedReady(c.state != AdState::Off);
    ads.setRewardedEnd(c.state == AdState::Skip   ? AdService::RewardedEnd::Skipped
                       : c.state == AdState::Fail ? AdService::RewardedEnd::Failed
                                                  : AdService::RewardedEnd::Watched);
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const SetAdsOnScreen& c) {
    engine_.ads().setOnScreen(c.on);
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const CloseAd& c) {
    AdService& ads = engine_.ads();
    // Both calls report whether there was something to close, and a false from either fails the
    // line.
    if (c.watched ? ads.finishRewardedVideo() : ads.closeShown()) return std::nullopt;
    return c.watched ? "no rewarded video is up" : "no advert is up";
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const SetTimeScale& c) {
    engine_.time().setScale(c.scale);
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const LoadScene& c) {
    if (engine_.scenes().load(c.buildIndex)) return std::nullopt;
    return "build index " + std::to_string(c.buildIndex) + " is outside the build list";
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectScene& c) {
    int seen = engine_.scene().buildIndex();
    if (seen == c.buildIndex) return std::nullopt;
    return "scene " + std::to_string(seen);
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectTimeScale& c) {
    float seen = engine_.time().scale();
    // A scale is a float that may come out of arithmetic, so a difference of up to 1e-6 counts as
    // equal.
    if (std::abs(seen - c.scale) <= 1e-6f) return std::nullopt;
    return "time scale " + number(seen);
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectActive& c) {
    std::string whyNot;
    if (activeObject(engine_.scene(), c.name, whyNot)) return std::nullopt;
    return whyNot;
}

// With a number, just that object has to be inactive. Without one, all objects of the name must
// be: of two called Panel, a single active one fails the line. A name that nothing bears fails
// too, so a misspelt name does not pass as inactive.
PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectInactive& c) {
    if (c.name.nth > 0) {
        std::string whyNot;
        const SceneObject* object = anyObject(engine_.scene(), c.name, whyNot);
        if (!object) return whyNot;
        if (object->activeInHierarchy()) return c.name.quoted() + " is active";
        return std::nullopt;
    }
    bool exists = false;
    for (const SceneObject* o : engine_.scene().objectsInOrder()) {
        if (o->destroyed() || !named(*o, c.name.name)) continue;
        if (o->activeInHierarchy()) return inQuotes(c.name) + " is active";
        exists = true;
    }
    if (!exists) return "no object named " + inQuotes(c.name) + " in scene " + std::to_string(engine_.scene().buildIndex());
    return std::nullopt;
}

// Counts active objects only, and a name nobody bears simply counts 0; unlike ExpectInactive, an
// expected count of 0 passes then.
PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectCount& c) {
    int seen = 0;
    for (const SceneObject* o : engine_.scene().objectsInOrder())
        if (!o->destroyed() && o->activeInHierarchy() && named(*o, c.name)) ++seen;
    if (seen == c.count) return std::nullopt;
    return std::to_string(seen) + " active";
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectBroken& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    const BreakableWindow* window = object->find<BreakableWindow>();
    if (!window) return inQuotes(c.name) + " has no BreakableWindow";
    if (!window->isBroken) return inQuotes(c.name) + " is not broken";
    return std::nullopt;
}

std::string PlaythroughRunner::logSinceCursor() const {
    if (logCursor_ == log_.size()) return "nothing was logged since the previous match";
    constexpr std::size_t kShown = 8;
    // At most the last eight entries are shown, and none from before the cursor. With 20 entries
    // and the cursor at 5, it starts at 12 behind "... "; with the cursor at 15, it starts at 15
    // and shows five.
    std::size_t from = std::max(logCursor_, log_.size() > kShown ? log_.size() - kShown : 0);
    std::string seen = "logged since the previous match: ";
    if (from > logCursor_) seen += "... ";
    for (std::size_t i = from; i < log_.size(); ++i) seen += (i > from ? ", \"" : "\"") + log_[i] + "\"";
    return seen;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectLog& c) {
    auto begin = log_.begin() + static_cast<std::ptrdiff_t>(logCursor_);
    auto found = std::find(begin, log_.end(), c.text);
    if (found == log_.end()) return logSinceCursor();
    // Entries skipped on the way to the match are behind the cursor as well, so log expectations
    // have to follow the order of logging: after "a", "b", expecting "b" and then "a" fails. A
    // failed search leaves the cursor where it was.
    logCursor_ = static_cast<std::size_t>(found - log_.begin()) + 1;
    return std::nullopt;
}

// What was logged since the log mark fails the line at once; from here on, until a `mark` or the
// end, the watch fails it as soon as the text is logged.
PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectNoLog& c) {
    auto begin = log_.begin() + static_cast<std::ptrdiff_t>(logCursor_);
    auto count = std::count(begin, log_.end(), c.text);
    if (count > 0)
        return "\"" + c.text + "\" was logged " + std::to_string(count) + (count == 1 ? " time" : " times") +
               " since the previous match";
    // The line's number and source go with the watch, because a later break is reported under this
    // line and not under the one then running. The cursor is left alone, so a following `expect
    // log` searches the same entries.
    if (running_) noLogWatches_.push_back({running_->number, running_->source, c.text});
    return std::nullopt;
}

// Drops all log watches and puts the log cursor at the end. The cursors for diagnostics and played
// sounds stay where they are.
PlaythroughRunner::Outcome PlaythroughRunner::execute(const Mark&) {
    noLogWatches_.clear();
    logCursor_ = log_.size();
    return std::nullopt;
}

// Called from the event handler, so it only notes the break; frame() throws WatchBroken once the
// frame is complete, and runOne returns the failure. The first break is kept, later ones do not
// replace it. The text must match in full, not in part.
void PlaythroughRunner::watchLog(const std::string& text) {
    if (brokenWatch_) return;
    for (const NoLogWatch& watch : noLogWatches_) {
        if (watch.text != text) continue;
        std::string seen = "\"" + text + "\" was logged in frame " + std::to_string(engine_.time().frame()) + " (" +
                           number(engine_.time().unscaledTime()) + " s)";
        if (running_ && running_->number != watch.line) seen += ", during line " + std::to_string(running_->number);
        brokenWatch_ = ScriptFailure{watch.line, watch.source, seen};
        return;
    }
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectStore& c) {
    const KeyValueStore& store = engine_.store();
    // A missing key reads as 0 and as the empty text, as it does for the game.
    if (!store.has(c.key)) {
        if (c.value.empty() || c.value == "0") return std::nullopt;
        return "nothing stored under " + inQuotes(c.key);
    }
    const std::string& text = store.getText(c.key);
    const int value = store.getInt(c.key);
    // A non-empty text decides alone; the number is looked at only when the text is empty.
    if (!text.empty()) {
        if (text == c.value) return std::nullopt;
        return inQuotes(c.key) + " holds the text \"" + text + "\"";
    }
    // Numbers are compared as written: a stored 5 matches "5" but not "05". A stored 0 matches the
    // empty text too, in line with a missing key.
    if (c.value == std::to_string(value) || (value == 0 && c.value.empty())) return std::nullopt;
    return inQuotes(c.key) + " holds " + std::to_string(value);
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectPosition& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    Vec3 seen = object->position();
    float off = distance(seen, c.position);
    // The tolerance is a straight-line distance, not a limit per axis, and a distance equal to it
    // passes.
    if (off <= c.tolerance) return std::nullopt;
    return inQuotes(c.name) + " is at " + vector(seen) + ", " + number(off) + " away";
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const SetInput& c) {
    InputActions& in = engine_.playerInput();
    // An action writes its own fields and leaves the rest, so a move and a jump can be held
    // together across lines; Clear puts all of them back to their defaults.
    switch (c.action) {
        case InputAction::Move: in.moveX = c.x, in.moveY = c.y; break;
        case InputAction::Pitch: in.pitch = c.x; break;
        case InputAction::Roll: in.roll = c.x; break;
        case InputAction::Jump: in.jump = c.held; break;
        case InputAction::Crouch: in.crouch = c.held; break;
        case InputAction::Clear: in = {}; break;
    }
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectVelocity& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    Vec3 seen;
    // The motor is asked first: on an object with both components, its velocity is the one that
    // counts, and the body's is not read.
    if (const auto* motor = object->find<CharacterMotor>())
        seen = motor->velocity();
    else if (const auto* body = object->find<RigidBody>())
        seen = body->velocity();
    else
        return inQuotes(c.name) + " has no CharacterMotor or RigidBody";
    float off = distance(seen, c.velocity);
    if (off <= c.tolerance) return std::nullopt;
    return inQuotes(c.name) + " moves at " + vector(seen) + ", " + number(off) + " off";
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectGrounded& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    const auto* motor = object->find<CharacterMotor>();
    if (!motor) return inQuotes(c.name) + " has no CharacterMotor";
    if (motor->grounded() == c.grounded) return std::nullopt;
    return inQuotes(c.name) + (motor->grounded() ? " is on the ground" : " is not on the ground");
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectParent& c) {
    std::string whyNot;
    SceneObject* object = activeObject(engine_.scene(), c.name, whyNot);
    if (!object) return whyNot;
    SceneObject* parent = object->parent();
    // No parent in the command means that the object is expected to be a root. Otherwise the
    // parent may be given by name or by path, as named() accepts both.
    if (!c.parent) {
        if (!parent) return std::nullopt;
        return inQuotes(c.name) + " is a child of " + inQuotes(parent->path());
    }
    if (parent && named(*parent, *c.parent)) return std::nullopt;
    return parent ? inQuotes(c.name) + " is a child of " + inQuotes(parent->path()) : inQuotes(c.name) + " is a root object";
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectPlayed& c) {
    auto matches = [&](const Play& play) {
        const std::string& path = play.object;
        // The name may be the whole path or its tail from a '/' on: Door matches Door and
        // House/Door, but not House/TrapDoor, where the character before the tail is 'p'. The size
        // check keeps that index inside the string.
        const bool object = path == c.name || (path.size() > c.name.size() && path.ends_with(c.name) &&
                                               path[path.size() - c.name.size() - 1] == '/');
        return object && (!c.clip || play.clip == *c.clip);
    };
    // Each object keeps its own mark, so plays of other objects in between do not matter.
    std::size_t& cursor = playedCursors_[c.name];
    auto begin = played_.begin() + static_cast<std::ptrdiff_t>(cursor);
    auto found = std::find_if(begin, played_.end(), matches);
    if (found != played_.end()) {
        cursor = static_cast<std::size_t>(found - played_.begin()) + 1;
        return std::nullopt;
    }
    const std::string since = cursor > 0 ? " since the previous match of " + inQuotes(c.name) : "";
    if (begin == played_.end()) return "no audio played" + since;
    std::string seen = "played" + since + ":";
    for (auto it = begin; it != played_.end(); ++it) {
        seen += (it == begin ? " " : ", ") + inQuotes(it->object);
        if (!it->clip.empty()) seen += " (" + it->clip + ")";
    }
    return seen;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const ExpectDiagnostic& c) {
    auto begin = diagnostics_.begin() + static_cast<std::ptrdiff_t>(diagnosticCursor_);
    // Part of the diagnostic is enough here, the same test as in expects(), while log lines have
    // to match in full.
    auto found = std::find_if(begin, diagnostics_.end(), [&](const std::string& d) { return d.find(c.text) != std::string::npos; });
    if (found != diagnostics_.end()) {
        diagnosticCursor_ = static_cast<std::size_t>(found - diagnostics_.begin()) + 1;
        return std::nullopt;
    }
    if (begin == diagnostics_.end()) return "no diagnostic since the previous match";
    std::string seen = "diagnostics since the previous match:";
    for (auto it = begin; it != diagnostics_.end(); ++it) seen += (it == begin ? " \"" : ", \"") + *it + "\"";
    return seen;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const Shot& c) {
    // A picture that cannot be taken fails the line instead of being passed over; otherwise the
    // photographer's own outcome becomes that of the line.
    if (!photographer_) return "no pictures can be taken in this run";
    return photographer_(c.file);
}

// One frame of a given length. frame() records in this form, so a recording replays with the frame
// lengths it was made with.
PlaythroughRunner::Outcome PlaythroughRunner::execute(const Step& c) {
    frame(c.seconds);
    return std::nullopt;
}

PlaythroughRunner::Outcome PlaythroughRunner::execute(const Screen& c) {
    // Assigned through the reference the engine returns, so later taps and holds are checked
    // against the new size.
    engine_.screen() = {c.width, c.height, c.pixelRatio};
    return std::nullopt;
}
