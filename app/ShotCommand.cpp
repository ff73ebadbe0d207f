/*
 * Parses the camera and size options and plays the game headless to a chosen moment, then draws
 * that moment into a PNG. Script, declared files and content are dealt with before an engine
 * exists; the view, the runner and its callbacks are attached next, and only then does the scene
 * start. One `reached` test decides whether the script runs at all, when it stops and how long the
 * game plays on after it.
 */
#include "app/ShotCommand.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "app/EventPrinter.h"
#include "app/FileChecks.h"
#include "app/PlaythroughRunner.h"
#include "app/Script.h"
#include "app/Startup.h"
#include "app/window/GameView.h"
#include "engine/Engine.h"

namespace {
constexpr int kBadInput = 2;
constexpr int kNoGraphics = 3;
}  // namespace

std::optional<ViewPoint> parseCameraView(std::string_view text) {
    float values[5];
    for (int i = 0; i < 5; ++i) {
        const std::size_t comma = text.find(',');
        // A comma must follow each of the first four numbers and not the fifth: "1,2,3,90" is
        // refused at `i` = 3 and "1,2,3,90,10,5" at `i` = 4.
        if ((comma == std::string_view::npos) != (i == 4)) return std::nullopt;
        const std::string_view part = text.substr(0, comma);
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), values[i]);
        // `from_chars` stops at the first character it cannot use, so the end check refuses
        // "1.5m". It does accept "inf" and "nan", which `isfinite` turns away.
        if (part.empty() || ec != std::errc{} || end != part.data() + part.size() || !std::isfinite(values[i])) return std::nullopt;
        text = i == 4 ? std::string_view{} : text.substr(comma + 1);
    }
    if (values[4] < -90 || values[4] > 90) return std::nullopt;
    ViewPoint view;
    view.position = {values[0], values[1], values[2]};
    // The text gives yaw before pitch, but the rotation about x comes first here: "0,0,0,90,10"
    // becomes {10, 90, 0}.
    view.rotation = Quat::euler({values[4], values[3], 0});
    return view;
}

std::optional<PixelSize> parsePixelSize(std::string_view text) {
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    PixelSize size;
    // The whole part must be one number in range, so "1280x720x2" fails: the split is at the first
    // x, and "720x2" leaves characters unread.
    auto read = [](std::string_view part, int& value) {
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        return ec == std::errc{} && end == part.data() + part.size() && value >= 16 && value <= 8192;
    };
    if (!read(text.substr(0, x), size.width) || !read(text.substr(x + 1), size.height)) return std::nullopt;
    return size;
}

int takeShot(const ShotOptions& options, std::ostream& err) {
    Script script;
    std::optional<GameContent> content;
    try {
        // Without a script an empty one is used, so the rest needs no separate path. The script is
        // parsed first because its own pictures are among the files declared below.
        script = options.script ? readScriptFile(*options.script) : Script{"(no script)", {}};
        const std::filesystem::path folder = options.content.empty() ? defaultContentFolder() : options.content;
        RunFiles files;
        if (options.script) files.reads("--script", *options.script);
        files.readsFolder("--content", folder);
        files.writes("OUT.png", options.output);
        files.writesPicturesOf(script);
        files.check();
        content = GameContent::load(folder);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kBadInput;
    }

    // Declared after `content`, so it is destroyed before the registry and library.
    Engine engine;
    // The game sees the screen the picture is taken of.
    engine.screen() = {static_cast<float>(options.size.width), static_cast<float>(options.size.height)};
    GameView* view = nullptr;
    try {
        view = &GameView::addTo(engine, WindowSettings{options.size.width, options.size.height, true, "Holdpoint"});
    } catch (const WindowError& e) {
        err << "holdpoint shot: no picture can be drawn here: " << e.what() << '\n';
        return kNoGraphics;
    }
    view->lookThrough(options.camera);

    // The runner comes before the printer, whose callback refers to it, and both exist before
    // `startGame`, so diagnostics raised while the scene starts can already be matched against the
    // script.
    PlaythroughRunner runner(engine, script);
    // What the script expects is said to be expected, as in a run.
    EventPrinter diagnostics(engine.events(), nullptr, err, [&runner](const std::string& d) { return runner.expects(d); });

    runner.useRegistry(content->registry());
    runner.usePhotographer([&view](const std::filesystem::path& file) { return view->takePicture(file); });
    // A frame number wins over seconds when both are given, and with neither the script runs to
    // its end. The 1e-9 covers rounding: frame times that add up to 1.9999999999 still count as 2
    // seconds.
    auto reached = [&] {
        if (options.atFrame) return engine.time().frame() >= *options.atFrame;
        if (options.atSeconds) return engine.time().unscaledTime() >= *options.atSeconds - 1e-9;
        return false;
    };
    runner.afterEachFrame([&] {
        if (reached()) runner.stop();
    });
    try {
        // A store in memory only: a picture never changes the player's saved game.
        startGame(engine, *content, StartSettings{options.scene, options.seed, {}, {}});
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kBadInput;
    }
    // A moment such as second 0 has already come once the scene is started; running the script
    // would play past it.
    if (!reached()) {
        if (auto failure = runner.run()) {
            err << failure->describe(script.name) << '\n';
            return 1;
        }
    }
    // The script ended before the moment: the game plays on until it comes.
    while (!reached() && (options.atFrame || options.atSeconds)) engine.frame(PlaythroughRunner::kFrame);
    if (auto why = view->takePicture(options.output)) {
        err << *why << '\n';
        return kBadInput;
    }
    return 0;
}
