#include "app/window/WindowSession.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <imgui.h>
#include <thread>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/EventPrinter.h"
#include "app/LiveContent.h"
#include "app/PlaythroughRunner.h"
#include "app/Script.h"
#include "app/Startup.h"
#include "app/TraceWriter.h"
#include "app/window/AdCards.h"
#include "app/FileChecks.h"
#include "app/OutputFile.h"
#include "app/Recording.h"
#include "app/window/AudioPlayer.h"
#include "app/window/FeedbackCues.h"
#include "app/window/FlyCamera.h"
#include "app/window/FrameLoop.h"
#include "app/window/GameView.h"
#include "app/window/PointerRouter.h"
#include "app/window/TouchStick.h"
#include "engine/Engine.h"
#include "engine/core/Gizmos.h"
#include "engine/media/Camera.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "game/flow/SoundSwitch.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBadInput = 2;
constexpr int kNoWindow = 3;
// A stall (a dragged window, a slow disk) must not become one giant step that carries bodies
// through walls: longer frames are cut to this.
constexpr float kLongestFrame = 0.05f;
constexpr std::size_t kOverlayLines = 6;
// How often the content folder is looked at for edits, in seconds of real time; a reload asked
// for by F5 waits for the next look too, so a scene is always built before the next reload.
constexpr float kWatchEvery = 0.5f;

// The active, switched-on button bound to `operation` ("Pause", "Resume"), or nullptr.
Button* buttonFor(Scene& scene, std::string_view operation) {
    for (SceneObject* o : scene.objectsInOrder()) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        for (Button* b : o->all<Button>())
            if (b->enabled() && b->onClick && b->onClick.description.ends_with("." + std::string(operation))) return b;
    }
    return nullptr;
}

// What the player's hands do to the game in the window, between two frames.
// Every action becomes a script line played on the runner, so a recording of them plays back
// exactly as it went.
class WindowInput {
public:
    WindowInput(Engine& engine, GameView& view, PlaythroughRunner& runner) : engine_(engine), view_(view), runner_(runner) {}

    bool quit = false;
    bool overlay = false;
    /// F5 asks for the content to be read again.
    bool reloadAsked = false;
    /// While a script plays, it alone moves the game's hands: the window's pointer and keys
    /// would otherwise move the pointer under a scripted tap. Closing and the overlay still work.
    bool scripted = false;

    void handle(const WindowEvent& e) {
        using Key = WindowEvent::Key;
        const bool viewKey = e.key == Key::F1 || e.key == Key::F2;
        if (scripted && e.kind != WindowEvent::Kind::Quit && !flying_ &&
            !(e.kind == WindowEvent::Kind::KeyDown && viewKey))
            return;
        if (flying_ && e.kind != WindowEvent::Kind::Quit && !(e.kind == WindowEvent::Kind::KeyDown && viewKey)) {
            steerFly(e);
            return;
        }
        switch (e.kind) {
            case WindowEvent::Kind::Quit: quit = true; break;
            case WindowEvent::Kind::KeyDown:
            case WindowEvent::Kind::KeyUp: key(e.key, e.kind == WindowEvent::Kind::KeyDown); break;
            case WindowEvent::Kind::PointerDown:
            case WindowEvent::Kind::PointerUp:
            case WindowEvent::Kind::PointerMove: route(e); break;
            case WindowEvent::Kind::Resized: break;
        }
        view_.setPointer(router_.lastPoint(), router_.anyHeld());
    }

    std::optional<ScreenPoint> pointer() const { return router_.lastPoint(); }
    /// While the free camera is on (F2), flies it along the keys held for `seconds` of real time.
    void fly(float seconds) {
        if (!flying_) return;
        camera_.advance(seconds);
        view_.lookThrough(camera_.view());
    }
    void play(const std::string& line) { runner_.play(line); }

    /// Draws the on-screen stick and hold buttons of a level, for touch screens and mice alike;
    /// not over a panel's backdrop, where play has ended and they would steer nothing.
    void drawTouchControls() const {
        if (!stickShown() || view_.layout().backdropUp()) return;
        const TouchStick s = TouchStick::on(engine_.screen(), &view_.layout());
        ImDrawList* draw = ImGui::GetForegroundDrawList();
        draw->AddCircleFilled(ImVec2(s.centre.x, s.centre.y), s.radius, IM_COL32(255, 255, 255, 40), 48);
        draw->AddCircle(ImVec2(s.centre.x, s.centre.y), s.radius, IM_COL32(255, 255, 255, 140), 48, 3 * view_.layout().scale());
        const TouchStick::Axes axes = router_.stickAxes();
        const ImVec2 knob(s.centre.x + axes.x * s.radius, s.centre.y - axes.y * s.radius);
        draw->AddCircleFilled(knob, s.radius * 0.4f, IM_COL32(255, 255, 255, router_.stickHeld() ? 200 : 110), 32);
        for (const TouchHoldButton& b : TouchHoldButton::on(engine_.screen(), &view_.layout())) {
            const ImVec2 c(b.centre.x, b.centre.y);
            const bool held = router_.buttonHeld(b.action);
            draw->AddCircleFilled(c, b.radius, IM_COL32(255, 255, 255, held ? 120 : 40), 40);
            draw->AddCircle(c, b.radius, IM_COL32(255, 255, 255, 140), 40, 3);
            // Small enough for "Crouch" to fit inside the circle.
            ImFont* font = ImGui::GetFont();
            const float fontSize = 0.45f * b.radius;
            const ImVec2 size = font->CalcTextSizeA(fontSize, FLT_MAX, 0, b.label());
            draw->AddText(font, fontSize, ImVec2(c.x - size.x / 2, c.y - size.y / 2), IM_COL32(255, 255, 255, 230), b.label());
        }
    }

private:
    void press(const Button& b) { play("press " + scriptName(b.object().path())); }

    void key(WindowEvent::Key k, bool down) {
        using Key = WindowEvent::Key;
        if (down && k == Key::Escape) {
            // Esc is the pause control; a second Esc the resume control.
            Button* b = buttonFor(engine_.scene(), "Resume");
            if (!b) b = buttonFor(engine_.scene(), "Pause");
            if (b) press(*b);
            return;
        }
        if (down && k == Key::F1) {
            overlay = !overlay;
            return;
        }
        if (down && k == Key::F2) {
            toggleFly();
            return;
        }
        if (down && k == Key::F5) {
            reloadAsked = true;
            return;
        }
        // The keys are the character's input actions, as the playthrough's `input` lines set them.
        if (k == Key::Space || k == Key::C) {
            router_.setKeyHeld(k == Key::Space ? TouchHoldButton::Action::Jump : TouchHoldButton::Action::Crouch, down);
            return;
        }
        auto held = [&](Key a, Key b) { return keys_[static_cast<int>(a)] || keys_[static_cast<int>(b)]; };
        keys_[static_cast<int>(k)] = down;
        float x = (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
        float y = (held(Key::Up, Key::W) ? 1.0f : 0.0f) - (held(Key::Down, Key::S) ? 1.0f : 0.0f);
        if (x != axes_[0] || y != axes_[1]) play("input move " + scriptNumber(x) + " " + scriptNumber(y));
        axes_[0] = x;
        axes_[1] = y;
        router_.setKeyAxes(x, y);
    }


    // The player's hands let go of the character while the free camera flies, and the camera
    // starts where the game's camera looks from.
    void toggleFly() {
        flying_ = !flying_;
        dragFrom_.reset();
        if (!flying_) {
            view_.lookThrough(std::nullopt);
            return;
        }
        if (Camera* camera = Camera::main(engine_.scene())) camera_.startAt(camera->object().position(), camera->object().rotation());
        if (scripted) return;
        std::fill(std::begin(keys_), std::end(keys_), false);
        const bool walking = axes_[0] != 0 || axes_[1] != 0 || router_.stickHeld();
        router_.letGo();
        router_.setKeyAxes(0, 0);
        axes_[0] = axes_[1] = 0;
        if (walking) play("input move 0 0");
    }

    void steerFly(const WindowEvent& e) {
        using Key = WindowEvent::Key;
        using D = FlyCamera::Direction;
        switch (e.kind) {
            case WindowEvent::Kind::KeyDown:
            case WindowEvent::Kind::KeyUp: {
                const bool down = e.kind == WindowEvent::Kind::KeyDown;
                switch (e.key) {
                    case Key::W: case Key::Up: camera_.hold(D::Forward, down); break;
                    case Key::S: case Key::Down: camera_.hold(D::Back, down); break;
                    case Key::A: case Key::Left: camera_.hold(D::Left, down); break;
                    case Key::D: case Key::Right: camera_.hold(D::Right, down); break;
                    case Key::E: camera_.hold(D::Up, down); break;
                    case Key::Q: camera_.hold(D::Down, down); break;
                    default: break;
                }
                break;
            }
            case WindowEvent::Kind::PointerDown: dragFrom_ = ScreenPoint{e.x, e.y}; break;
            case WindowEvent::Kind::PointerUp: dragFrom_.reset(); break;
            case WindowEvent::Kind::PointerMove:
                if (dragFrom_) {
                    camera_.drag(e.x - dragFrom_->x, e.y - dragFrom_->y);
                    dragFrom_ = ScreenPoint{e.x, e.y};
                }
                break;
            default: break;
        }
    }

    // The screens and menus before the first level have no one to steer.
    bool stickShown() const { return engine_.scene().buildIndex() >= engine_.scenes().firstLevel(); }
    void route(const WindowEvent& e) {
        if (stickShown())
            router_.setScreen(view_.layout(), TouchStick::on(engine_.screen(), &view_.layout()), TouchHoldButton::on(engine_.screen(), &view_.layout()));
        else
            router_.setScreen(view_.layout(), std::nullopt);
        const ScreenPoint p{e.x, e.y};
        if (e.kind == WindowEvent::Kind::PointerDown) router_.down(e.pointer, p);
        else if (e.kind == WindowEvent::Kind::PointerUp) router_.up(e.pointer, p);
        else router_.move(e.pointer, p, engine_.pointer());
    }

    Engine& engine_;
    GameView& view_;
    PlaythroughRunner& runner_;
    float axes_[2] = {0, 0};
    PointerRouter router_{[this](const std::string& line) { play(line); }};
    bool keys_[32] = {};
    // F2: the free camera flies instead of the player moving.
    bool flying_ = false;
    FlyCamera camera_;
    std::optional<ScreenPoint> dragFrom_;
};

// Times the fixed steps: one mark just before the physics step, one after the systems that follow
// it (physics, its hooks, navigation), summed over a frame's steps.
class StepTimer {
public:
    class Mark : public EngineSystem {
    public:
        Mark(StepTimer& timer, bool start) : timer_(timer), start_(start) {}
        void fixedStep(Scene&, float) override {
            const Clock::time_point now = Clock::now();
            if (start_) timer_.began_ = now;
            else timer_.seconds_ += std::chrono::duration<double>(now - timer_.began_).count();
        }

    private:
        StepTimer& timer_;
        bool start_;
    };

    /// Seconds spent in the steps since the last call.
    double take() { return std::exchange(seconds_, 0.0); }

private:
    Clock::time_point began_;
    double seconds_ = 0;
};

// F1: frame time, physics time, objects, the last lines of the log and the diagnostics, and the
// selection drawing of the object under the pointer.
class DebugOverlay {
public:
    explicit DebugOverlay(Engine& engine) : engine_(engine) {
        subscription_ = engine.events().subscribe([this](const EngineEvent& e) {
            if (e.kind == EventKind::Log || e.kind == EventKind::Warning) keep(log_, e.subject);
            if (e.kind == EventKind::Diagnostic) keep(diagnostics_, e.subject);
        });
    }
    ~DebugOverlay() { engine_.events().unsubscribe(subscription_); }

    void frameTook(double frameSeconds, double engineSeconds, double stepSeconds) {
        frameMs_ = frameMs_ * 0.9 + frameSeconds * 100;
        engineMs_ = engineMs_ * 0.9 + engineSeconds * 100;
        stepMs_ = stepMs_ * 0.9 + stepSeconds * 100;
    }

    void draw(GameView& view, std::optional<ScreenPoint> pointer) {
        if (pointer) drawSelection(view, *pointer);
        ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_Always);
        ImGui::SetNextWindowBgAlpha(0.75f);
        ImGui::Begin("Debug (F1)", nullptr,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
        ImGui::SetWindowFontScale(0.4f);
        ImGui::Text("frame %.2f ms   game and drawing %.2f ms   physics steps %.2f ms", frameMs_, engineMs_, stepMs_);
        // The level editor's hide-in-hierarchy flag (glass splinters) changes nothing in play; it is only shown here.
        std::size_t hidden = 0;
        for (const SceneObject* o : engine_.scene().objectsInOrder()) hidden += o->hiddenInHierarchy() ? 1 : 0;
        ImGui::Text("scene %d   objects %zu (%zu hidden in the hierarchy)   time scale %.2f", engine_.scene().buildIndex(),
                    engine_.scene().objectCount(), hidden, static_cast<double>(engine_.time().scale()));
        if (!selected_.empty())
            ImGui::Text("under the pointer: %s%s", selected_.c_str(), selectedHidden_ ? "  (hidden in the hierarchy)" : "");
        ImGui::Separator();
        for (const std::string& line : log_) ImGui::TextUnformatted(("log: " + line).c_str());
        for (const std::string& line : diagnostics_) ImGui::TextColored(ImVec4(1, 0.6f, 0.4f, 1), "%s", line.c_str());
        ImGui::End();
    }

private:
    static void keep(std::deque<std::string>& lines, const std::string& line) {
        lines.push_back(line);
        if (lines.size() > kOverlayLines) lines.pop_front();
    }

    void drawSelection(GameView& view, ScreenPoint p) {
        selected_.clear();
        selectedHidden_ = false;
        Camera* camera = Camera::main(engine_.scene());
        if (!camera) return;
        auto hit = engine_.physics().raycast(camera->screenRay(p, engine_.screen()), 1000);
        if (!hit || !hit->object) return;
        selected_ = hit->object->path();
        selectedHidden_ = hit->object->hiddenInHierarchy();
        Gizmos gizmos;
        gizmos.drawSelected(*hit->object);
        if (gizmos.wireSpheres().empty()) {
            Vec3 centre = engine_.physics().boundsCentre(*hit->object).value_or(hit->object->position());
            gizmos.drawWireSphere(centre, 0.6f, {1, 1, 0.2f, 1});
        }
        for (const Gizmos::WireSphere& s : gizmos.wireSpheres())
            view.renderer().drawWireSphere(view.drawList().view(), s.centre, s.radius, s.color);
    }

    Engine& engine_;
    int subscription_ = 0;
    std::deque<std::string> log_, diagnostics_;
    std::string selected_;
    bool selectedHidden_ = false;
    double frameMs_ = 0, engineMs_ = 0, stepMs_ = 0;
};

}  // namespace

bool displayAvailable() {
#ifdef __EMSCRIPTEN__
    // A page has its canvas to draw on; node has none.
    if (EM_ASM_INT({ return typeof document !== 'undefined'; })) return true;
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

namespace {

// One session in the window: everything its frames use, in one object on the heap, because a
// browser's frame loop returns to the page after every frame and keeps nothing on the stack.
class WindowSession {
public:
    WindowSession(const WindowOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err) {}

    /// Opens the window and starts the game; the exit code when that fails or a script has
    /// played to its end, nothing when the player's frames are to follow.
    std::optional<int> start();
    /// One frame of play from the player's hands; false once the player has closed the window.
    bool frame();
    /// The exit code once the player has closed the window: 0, or 2 when an output could not be written.
    int closed() const { return writeFailed_ ? kBadInput : 0; }

private:
    std::optional<int> playScript();
    void handle(const WindowEvent& e);
    bool showAdCard(float seconds);
    void flushOutputs();
    /// The end of the session's outputs: the trace's last lines, the recording's end line.
    void closeOutputs();
    void failedToWrite(const std::string& failure);

    const WindowOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    Script script_;
    void reload();
    void drawProblem() const;

    std::optional<LiveContent> live_;
    float sinceWatch_ = 0;
    OutputFile traceFile_;
    Engine engine_;
    std::optional<TraceWriter> trace_;
    GameView* view_ = nullptr;
    StepTimer steps_;
    std::optional<AudioPlayer> audio_;
    std::optional<FeedbackCues> cues_;
    std::optional<PlaythroughRunner> runner_;
    // After the runner, whose expectations it asks, so that it goes first.
    std::optional<EventPrinter> diagnostics_;
    std::optional<WindowInput> input_;
    std::optional<DebugOverlay> overlay_;
    std::optional<AdCards> adCards_;
    RecordingWriter recording_;
    bool writeFailed_ = false;
    Clock::time_point last_;
    PixelSize screen_{};
    float ratio_ = 1;
};

std::optional<int> WindowSession::start() {
    const std::filesystem::path contentFolder = options_.content.empty() ? defaultContentFolder() : options_.content;
    // A recorded session starts from an empty store, as its replay will.
    const StartSettings settings{options_.scene, options_.seed,
                                 options_.record ? std::filesystem::path{}
                                 : options_.store.empty() ? KeyValueStore::defaultFile()
                                                          : options_.store,
                                 {}};
    try {
        if (options_.script) script_ = readScriptFile(*options_.script);
        // Refused before the trace file is opened, which would empty it.
        if (!settings.store.empty()) KeyValueStore::checkPath(settings.store);
        RunFiles files;
        if (options_.script) files.reads("--script", *options_.script);
        files.readsFolder("--content", contentFolder);
        files.writes(options_.store.empty() ? "the store" : "--store", settings.store);
        if (options_.trace) files.writes("--trace", *options_.trace);
        if (options_.record) files.writes("--record", *options_.record);
        files.writesPicturesOf(script_);
        files.check();
        live_.emplace(contentFolder);
        checkStartScene(live_->content(), options_.scene, "--scene");
    } catch (const std::exception& e) {
        err_ << e.what() << '\n';
        return kBadInput;
    }
    // A script sees the screen it was written for, whatever the window's size.
    if (!options_.script) engine_.screen() = {static_cast<float>(options_.width), static_cast<float>(options_.height)};
    diagnostics_.emplace(engine_.events(), nullptr, err_, [this](const std::string& d) { return runner_ && runner_->expects(d); });
    try {
        view_ = &GameView::addTo(engine_, WindowSettings{options_.width, options_.height, false, "Holdpoint"});
    } catch (const WindowError& e) {
        err_ << "holdpoint: no window can be opened here: " << e.what() << '\n';
        return kNoWindow;
    }
    // The outputs are opened (and emptied) only once the session can run.
    if (!traceFile_.open(options_.trace, out_, err_, "the trace")) return kBadInput;
    if (traceFile_.stream()) trace_.emplace(engine_.events(), *traceFile_.stream());
    if (options_.record && !recording_.open(*options_.record, out_, err_, options_.scene, options_.seed)) return kBadInput;
    view_->setLive(true);
    engine_.addSystem(std::make_unique<StepTimer::Mark>(steps_, true), StepPlace::BeforePhysics);
    engine_.addSystem(std::make_unique<StepTimer::Mark>(steps_, false), StepPlace::AfterPhysics);
    audio_.emplace(engine_.events(), contentFolder, err_);
    cues_.emplace(engine_, *audio_, *view_);
    runner_.emplace(engine_, script_);
    runner_->useRegistry(live_->content().registry());
    input_.emplace(engine_, *view_, *runner_);
    overlay_.emplace(engine_);
    adCards_.emplace(engine_.ads());
    view_->setOverlay([this] {
        // The pause panel's sound switch writes the store; the player hears its choice at once.
        audio_->setMuted(engine_.store().getInt(SoundSwitch::kStoreKey) != 0);
        input_->drawTouchControls();
        if (input_->overlay) overlay_->draw(*view_, input_->pointer());
        drawProblem();
        adCards_->draw(engine_.screen());
    });
    if (trace_) trace_->markExpected([this](const std::string& d) { return runner_->expects(d); });
    runner_->afterEachFrame([this] { flushOutputs(); });
    // The player's hands are script lines too, traced as commands under the numbers the
    // recording gives them (after its two lines of header), so the replay's trace is the session's.
    runner_->numberPlayedLinesFrom(3);
    if (options_.record) runner_->recordWith([this](const std::string& line) { recording_.line(line); });

    try {
        startGame(engine_, live_->content(), settings);
    } catch (const std::exception& e) {
        err_ << e.what() << '\n';
        return kBadInput;
    }
    flushOutputs();
    if (options_.script) return playScript();
    // The player sees the adverts, and ends them; a script's run stays the headless one.
    input_->play("ads screen on");
    last_ = Clock::now();
    return std::nullopt;
}

// While an advert's card is up it takes the pointer; a key let go still reaches the game, so
// that nothing stays held when the card goes.
void WindowSession::handle(const WindowEvent& e) {
    if (!adCards_->up() || e.kind == WindowEvent::Kind::Quit || e.kind == WindowEvent::Kind::KeyUp ||
        e.kind == WindowEvent::Kind::Resized) {
        input_->handle(e);
        return;
    }
    if (e.kind != WindowEvent::Kind::PointerUp) return;
    if (std::optional<std::string> line = adCards_->tap({e.x, e.y}, engine_.screen())) {
        input_->play(*line);
        adCards_->ended();
    }
}

// The game stands still under an advert's card: the card is drawn, and its time runs, in real
// time. Returns whether a card was up.
bool WindowSession::showAdCard(float seconds) {
    if (!adCards_->up()) return false;
    if (std::optional<std::string> line = adCards_->advance(seconds)) {
        input_->play(*line);
        adCards_->ended();
    }
    view_->frame(engine_.scene());
    return true;
}

std::optional<int> WindowSession::playScript() {
    // The script's frames, one every 1/60 s of real time, so a person can watch them.
    input_->scripted = true;
    Clock::time_point next = Clock::now();
    runner_->runFramesWith([&](float seconds) {
        WindowEvent e;
        while (view_->window().nextEvent(e)) input_->handle(e);
        if (input_->quit) runner_->stop();
        input_->fly(seconds);
        engine_.frame(seconds);
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    });
    const std::optional<ScriptFailure> failure = runner_->run();
    if (failure) err_ << failure->describe(script_.name) << '\n';
    closeOutputs();
    if (writeFailed_) return kBadInput;
    return failure ? 1 : 0;
}

void WindowSession::flushOutputs() {
    if (writeFailed_) return;
    if (!traceFile_.flush()) failedToWrite(traceFile_.failure());
    else if (!recording_.flush()) failedToWrite(recording_.failure());
}

void WindowSession::closeOutputs() {
    trace_.reset();  // its last lines
    flushOutputs();
    if (!writeFailed_ && !recording_.finish()) failedToWrite(recording_.failure());
}

void WindowSession::failedToWrite(const std::string& failure) {
    // Said at once, and again by the exit code: the session goes on, but not what it writes.
    err_ << failure << '\n';
    writeFailed_ = true;
}

bool WindowSession::frame() {
    WindowEvent e;
    while (view_->window().nextEvent(e)) handle(e);
    if (input_->quit) {
        runner_->finish(std::nullopt);
        closeOutputs();
        return false;
    }
    // The game's screen is the window's drawable, whatever size the player gives it.
    const PixelSize size = view_->window().drawableSize();
    const float ratio = view_->window().pixelRatio();
    if ((size.width != screen_.width || size.height != screen_.height || ratio != ratio_) && size.width >= 16 &&
        size.height >= 16)
        input_->play("screen " + std::to_string(size.width) + " " + std::to_string(size.height) +
                     (ratio != 1 ? " " + scriptNumber(ratio) : ""));
    screen_ = size;
    ratio_ = ratio;
    const Clock::time_point now = Clock::now();
    const float delta = std::clamp(std::chrono::duration<float>(now - last_).count(), 1e-4f, kLongestFrame);
    last_ = now;
    input_->fly(delta);
    sinceWatch_ += delta;
    if (sinceWatch_ >= kWatchEvery) {
        sinceWatch_ = 0;
        const bool asked = std::exchange(input_->reloadAsked, false);
        if (live_->changed() || asked) reload();
    }
    if (showAdCard(delta)) return true;
    input_->play("step " + scriptNumber(delta));
    overlay_->frameTook(delta, std::chrono::duration<double>(Clock::now() - now).count(), steps_.take());
    flushOutputs();
    return true;
}

// The scene is asked for again as a script line, so a recording replays the reload as a load.
void WindowSession::reload() {
    if (live_->reload(engine_, [this](int index) { input_->play("load " + std::to_string(index)); }))
        runner_->useRegistry(live_->content().registry());
}

// A content error waits over the game, worded as `holdpoint check` words it, until a reload
// takes the fixed files.
void WindowSession::drawProblem() const {
    if (!live_->problem()) return;
    const PixelSize size = view_->window().drawableSize();
    const float width = static_cast<float>(size.width) - 24;
    ImGui::SetNextWindowPos(ImVec2(12, static_cast<float>(size.height) - 12), ImGuiCond_Always, ImVec2(0, 1));
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(width, static_cast<float>(size.height) / 2));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(90, 10, 10, 230));
    ImGui::Begin("Content error", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs);
    ImGui::SetWindowFontScale(0.35f);
    // Long messages (a file's path, a "did you mean") wrap inside the window.
    ImGui::PushTextWrapPos(width - 2 * ImGui::GetStyle().WindowPadding.x);
    ImGui::TextUnformatted("Content error: the last good scene plays on. Save a fix, or press F5, to reload.");
    ImGui::Separator();
    ImGui::TextUnformatted(live_->problem()->c_str());
    ImGui::PopTextWrapPos();
    ImGui::End();
    ImGui::PopStyleColor();
}

}  // namespace

int playInWindow(const WindowOptions& options, std::ostream& out, std::ostream& err) {
    auto session = std::make_shared<WindowSession>(options, out, err);
    if (std::optional<int> code = session->start()) return *code;
    runFrameLoop([session] { return session->frame(); });
    return session->closed();
}
