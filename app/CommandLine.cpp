/*
 * Declares the command line with CLI11, then hands the parsed options to the code behind the
 * chosen command. The `run` command is carried out here: it settles script, scene, seed and files
 * first, then loads the content, opens the trace, wires the observers to an engine and plays the
 * script. Input is refused before an output is opened where possible, so a mistyped option does
 * not empty a file. Results travel back as exit codes, and the outermost function has the last
 * word, as it also checks that standard output took what was written.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include "app/Check.h"
#include "engine/content/ContentSchema.h"
#include "app/Demo.h"
#include "app/FileChecks.h"
#include "app/OutputFile.h"
#include "app/Recording.h"
#include "app/EventPrinter.h"
#include "app/window/MapCommand.h"
#include "app/PlaythroughRunner.h"
#include "app/Script.h"
#include "app/ShotCommand.h"
#include "app/Startup.h"
#include "app/TraceCommand.h"
#include "app/TraceWriter.h"
#include "app/window/GameView.h"
#include "app/window/WindowSession.h"
#include "engine/Engine.h"
#include "engine/content/ContentError.h"

namespace fs = std::filesystem;

namespace {

// Kept apart from 1, which `run` returns when a script was played and failed.
constexpr int kBadInput = 2;
// An output that could not be written: the run did not do what it was asked.
constexpr int kBadOutput = 2;

// Whole-number options are read as text and converted here, so a mistake is named in the game's
// own words rather than CLI11's.
std::uint32_t wholeNumber(const std::string& option, const std::string& text, const std::string& expected,
                          std::uint32_t most) {
    // Parsing stops at the first character that is no digit, so '5x' leaves `end` short of the
    // text and is refused; '-1' and ' 5' do not parse. The 64-bit value lets 4294967296 be read in
    // full and then fail against `most`, instead of wrapping.
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value > most)
        throw StartupError(option + ": expected " + expected + ", not '" + text + "'");
    return static_cast<std::uint32_t>(value);
}

// The same words as a check for CLI11 options that keep their number type: CLI11 prefixes the
// option's name.
std::function<std::string(const std::string&)> wholeNumberCheck(std::string expected, std::uint32_t most) {
    // CLI11 reads an empty string as accepted and other text as the error message. The exception's
    // own text is dropped because it starts with the option name, which would be empty here.
    return [expected = std::move(expected), most](const std::string& text) -> std::string {
        try {
            wholeNumber("", text, expected, most);
            return {};
        } catch (const StartupError&) {
            return "expected " + expected + ", not '" + text + "'";
        }
    };
}

// Both ends are included: with `most` at 3600, '3600' passes and '3600.5' does not. 'nan' parses
// as a number but fails the comparison with 0. The message shows `most` cut to a whole number, so
// pass a whole limit.
std::function<std::string(const std::string&)> secondsCheck(double most) {
    return [most](const std::string& text) -> std::string {
        double value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (!text.empty() && ec == std::errc{} && end == text.data() + text.size() && value >= 0 && value <= most) return {};
        return "expected a moment in seconds, a number from 0 to " + std::to_string(static_cast<int>(most)) + ", not '" + text + "'";
    };
}

// These complete the sentence "expected ..., not '...'", so they are noun phrases without a full
// stop. The limit itself is passed separately and must agree with the words.
const char* const kBuildIndex = "a build index, a whole number from 0";
const char* const kSeed = "a seed, a whole number from 0 to 4294967295";

// The limit INT32_MAX keeps the later cast from unsigned to int from changing the value.
int sceneIndex(const std::string& text) {
    return static_cast<int>(wholeNumber("--scene", text, kBuildIndex, INT32_MAX));
}

// Scene and seed stay text until run() converts them, so their errors use the wording above. Their
// defaults look the same as typed values, so the two flags record whether the option was given; a
// recording's values give way only to typed ones. An empty content or store path means the
// default.
struct RunOptions {
    fs::path content;
    std::string scene = "0";
    std::optional<fs::path> script;
    std::string seed = "1";
    fs::path store;
    std::string ads;
    std::optional<fs::path> trace;
    std::optional<fs::path> replay;
    bool sceneGiven = false, seedGiven = false;
};

// Returns 0 for a pass, 1 for a script that failed and 2 for bad input or a trace that could not
// be written. The stages are ordered so that what can be refused cheaply comes before what has
// effects: settings and paths, then content and start scene, then the trace file, then the engine.
int run(RunOptions options, std::ostream& out, std::ostream& err) {
    Script script;
    StartSettings settings;
    try {
        std::optional<Recording> recording;
        if (options.replay) {
            recording = readRecording(*options.replay);
            // Moves out the script alone; the recording's scene and seed are still read when the
            // settings are built.
            script = std::move(recording->script);
        } else {
            // Without a script the scene plays for a while: long enough to see the menu come up.
            script = options.script ? readScriptFile(*options.script) : parseScript("wait 10", "(no script)");
        }
        // A recording names the scene and seed it began with, unless the command line does.
        settings = {recording && !options.sceneGiven ? recording->scene : sceneIndex(options.scene),
                    recording && !options.seedGiven ? recording->seed : wholeNumber("--seed", options.seed, kSeed, UINT32_MAX),
                    // A replay starts from an empty store, as its recording did.
                    options.store.empty() && !options.replay ? KeyValueStore::defaultFile() : options.store,
                    parseAdSettings(options.ads)};
        // Refused before the trace file is opened, which would empty it.
        if (!settings.store.empty()) KeyValueStore::checkPath(settings.store);
        // Registers the paths under the option names the user knows, inputs and outputs together,
        // before check() looks at them. A new option that reads or writes a file belongs in this
        // list, ahead of that call. A refusal is thrown and ends in the catch below.
        RunFiles files;
        if (options.script) files.reads("--script", *options.script);
        if (options.replay) files.reads("--replay", *options.replay);
        files.readsFolder("--content", options.content.empty() ? defaultContentFolder() : options.content);
        files.writes(options.store.empty() ? "the store" : "--store", settings.store);
        if (options.trace) files.writes("--trace", *options.trace);
        files.writesPicturesOf(script);
        files.check();
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kBadInput;
    }

    std::optional<GameContent> content;
    try {
        content = GameContent::load(options.content.empty() ? defaultContentFolder() : options.content);
        // Before the trace is opened: a scene the content lacks is refused with nothing written.
        const bool fromRecording = options.replay && !options.sceneGiven;
        // The last argument says where the scene number came from. One taken from a recording is
        // blamed on its first line, as in 'walk.rec:1: scene', or '<stdin>:1: scene' when the
        // recording is '-'; a typed or default one is blamed on --scene.
        checkStartScene(*content, settings.scene,
                        fromRecording ? (*options.replay == "-" ? "<stdin>" : options.replay->string()) + ":1: scene" : "--scene");
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kBadInput;
    }

    // Declared before the engine and the writer, so it is destroyed after them. The writer puts
    // out its last lines when it ends, which also happens on an early return, and needs the stream
    // to exist then.
    OutputFile traceFile;
    if (!traceFile.open(options.trace, out, err, "the trace")) return kBadInput;
    std::ostream* traceOut = traceFile.stream();

    Engine engine;
    // Optional for two reasons: there may be no trace, and the writer must be ended by hand before
    // the final flush further down.
    std::optional<TraceWriter> trace;
    if (traceOut) trace.emplace(engine.events(), *traceOut);
    PlaythroughRunner runner(engine, script);
    runner.useRegistry(content->registry());
    // With no event stream this prints diagnostics alone. The lambda holds the runner by
    // reference, so the runner has to be declared first. It lets a diagnostic the script expects
    // be marked as such.
    EventPrinter diagnostics(engine.events(), nullptr, err, [&runner](const std::string& d) { return runner.expects(d); });
    // A trace that cannot be written ends the run: it could not report what it did.
    if (trace) {
        // Gives the writer the same test for expected diagnostics as the printer, so the two
        // agree.
        trace->markExpected([&runner](const std::string& d) { return runner.expects(d); });
        runner.afterEachFrame([&] {
            if (!traceFile.flush()) runner.stop();
        });
    }
    // A script that takes pictures draws them offscreen, on the rendering system of the run.
    GameView* view = nullptr;
    // Holds the reason why drawing failed. The run goes on without a view, and the reason is given
    // when a script line asks for a picture.
    std::string noPictures;
    const bool takesPictures = std::any_of(script.lines.begin(), script.lines.end(), [](const script::Line& l) {
        return std::holds_alternative<script::Shot>(l.command);
    });
    if (takesPictures) {
        try {
            // The view takes the engine's own screen size, so pictures have the size the game is
            // played at.
            const ScreenSize& screen = engine.screen();
            view = &GameView::addTo(engine, WindowSettings{static_cast<int>(screen.width), static_cast<int>(screen.height),
                                                           true, "Holdpoint"});
        } catch (const WindowError& e) {
            noPictures = std::string("no picture can be drawn here: ") + e.what();
        }
    }
    // A returned text is the error and an empty optional means the picture was taken. The lambda
    // reads `view` and `noPictures` by reference, so both must live as long as the runner can call
    // it.
    runner.usePhotographer([&](const fs::path& file) -> std::optional<std::string> {
        if (!view) return noPictures;
        return view->takePicture(file);
    });

    try {
        // Started only after the writer, the printer and the photographer are in place; events
        // published during the start would otherwise be missed by the trace.
        startGame(engine, *content, settings);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kBadInput;
    }
    // Puts out what the start wrote before the first frame is played. A failed write is not
    // handled here; it is picked up from failure() at the end.
    if (trace) traceFile.flush();
    const std::optional<ScriptFailure> failure = runner.run();
    if (trace) {
        trace.reset();  // its last lines, the result among them
        traceFile.flush();
    }
    // A script failure is printed even when the trace failed as well, but the trace then decides
    // the exit code: both together give 2, not 1.
    if (failure) err << failure->describe(script.name) << '\n';
    if (!traceFile.failure().empty()) {
        err << traceFile.failure() << '\n';
        return kBadOutput;
    }
    if (failure) return 1;
    // One line for a pass; beside a trace on standard output it goes to the error stream instead.
    std::ostream& summary = traceOut == &out ? err : out;
    // Formatted through snprintf to get three decimals without changing the format state of the
    // caller's stream.
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", engine.time().unscaledTime());
    summary << script.name << ": passed, " << script.lines.size() << (script.lines.size() == 1 ? " line in " : " lines in ")
            << engine.time().frame() << " frames (" << time << " s)\n";
    return 0;
}

// Works in two halves: the first binds options to local variables, the second looks at which
// command was parsed and passes those variables on. CLI11 writes into the locals during parse(),
// so they must be declared in this function and not in an inner block.
int runCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Holdpoint, a 3D puzzle-adventure for touch screens. With no command, runs the bundled demo: "
                 "every playthrough of the bundled content, headless, printing what happens.",
                 "holdpoint"};
    // Allows no command at all, which falls through to the end of the function, but not two.
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", "holdpoint " HOLDPOINT_VERSION);
    app.footer("Playthrough scripts are described in docs/playthrough.md.");

    RunOptions options;
    CLI::App* runCommand = app.add_subcommand("run", "Play a scene headless, in frames of 1/60 s, driven by a script");
    runCommand->add_option("--content", options.content, "Content folder (default: the bundled content)")
        ->check(CLI::ExistingDirectory);
    // Has no check attached, unlike the same option of `shot`, `window` and `map`: the text is
    // converted in run(), and a bad one is reported from there.
    runCommand->add_option("--scene", options.scene, "Build index of the first scene (default 0)");
    runCommand->add_option("--script", options.script,
                           "Playthrough script, '-' for standard input (default: play 10 s)");
    runCommand->add_option("--seed", options.seed, "Seed of the random numbers (default 1)");
    runCommand->add_option("--store", options.store, "Store file (default: the user's store)");
    runCommand->add_option("--ads", options.ads, "Ads: interstitial=on|off,rewarded=on|off|skip|fail (default: both on, videos watched)");
    runCommand->add_option("--trace", options.trace, "Write every event as a JSON line to this file ('-': stdout)");
    runCommand->add_option("--replay", options.replay,
                           "Play back a recording of holdpoint window --record (same trace; its scene and seed unless given)")
        ->excludes("--script");

    ShotOptions shot;
    std::string shotSize = "1280x720";
    CLI::App* shotCommand = app.add_subcommand("shot", "Play headless to a moment and write that frame, drawn offscreen, as a PNG");
    shotCommand->add_option("--content", shot.content, "Content folder (default: the bundled content)")
        ->check(CLI::ExistingDirectory);
    shotCommand->add_option("--scene", shot.scene, "Build index of the first scene (default 0)")
        ->check(wholeNumberCheck(kBuildIndex, INT32_MAX));
    shotCommand->add_option("--script", shot.script, "Playthrough script to play first ('-' for standard input)");
    // Kept as a pointer so that --frame can name it as its opposite; a moment is given in seconds
    // or in frames, not both.
    auto* at = shotCommand->add_option("--at", shot.atSeconds, "The moment, in seconds of play (default: the end of the script)")
                   ->check(secondsCheck(3600));
    // The limit matches that of --at: 3600 seconds at 60 frames a second are 216000 frames.
    shotCommand->add_option("--frame", shot.atFrame, "The moment, as a frame number")
        ->check(wholeNumberCheck("a frame number, a whole number from 0 to 216000", 216000))
        ->excludes(at);
    // The check uses the same parser as the dispatch below, which dereferences its result without
    // testing it. Both the check and a default that parses are needed for that.
    shotCommand->add_option("--size", shotSize, "Picture size WxH in pixels (default 1280x720)")
        ->check([](const std::string& text) { return parsePixelSize(text) ? std::string{} : "expected WxH, as 1280x720"; });
    shotCommand->add_option("--seed", shot.seed, "Seed of the random numbers (default 1)")->check(wholeNumberCheck(kSeed, UINT32_MAX));
    // Kept as text, with empty meaning the main camera; it is parsed again after the command line
    // was accepted.
    std::string shotCamera;
    shotCommand->add_option("--camera", shotCamera, "Look from x,y,z (world units) at yaw,pitch (degrees; pitch positive looks down) instead of the main camera")
        ->check([](const std::string& text) {
            return parseCameraView(text) ? std::string{} : "expected x,y,z,yaw,pitch (five numbers, pitch from -90 to 90), as 0,12,-10,0,45";
        });
    shotCommand->add_option("OUT.png", shot.output, "The picture file to write")->required();

    CLI::App* schemaCommand = app.add_subcommand(
        "schema", "Print the JSON Schema of a content file, for an editor to complete and check it (docs/content-format.md)");
    std::string schemaFile = "scene";
    schemaCommand->add_option("FILE", schemaFile, "Which file: scene (default), build or assets")
        ->check(CLI::IsMember({"scene", "build", "assets"}));
    fs::path schemaContent;
    schemaCommand->add_option("--content", schemaContent, "Limit references and asset names to those of this content folder")
        ->check(CLI::ExistingDirectory);

    fs::path checkContent;
    // Text, so that an empty value can stand for all scenes; a number would need a special value
    // for that.
    std::string checkScene;
    CLI::App* checkCommand = app.add_subcommand(
        "check", "Load every scene without playing it and list what its components need and do not find");
    checkCommand->add_option("--content", checkContent, "Content folder (default: the bundled content)")
        ->check(CLI::ExistingDirectory);
    checkCommand->add_option("--scene", checkScene, "Check only the scene at this build index");
    bool checkStrict = false;
    checkCommand->add_flag("--strict", checkStrict, "Fail on warnings too (legal but implausible values)");

    // Also used when no command is given, where it keeps the values it starts with.
    WindowOptions window;
    std::string windowSize = "1280x720";
    CLI::App* windowCommand = app.add_subcommand(
        "window", "Play in a desktop window (the default where there is a display); with a script, watch it play");
    windowCommand->add_option("--content", window.content, "Content folder (default: the bundled content)")
        ->check(CLI::ExistingDirectory);
    windowCommand->add_option("--scene", window.scene, "Build index of the first scene (default 0)")
        ->check(wholeNumberCheck(kBuildIndex, INT32_MAX));
    windowCommand->add_option("--script", window.script, "Playthrough script to play in frames of 1/60 s");
    windowCommand->add_option("--seed", window.seed, "Seed of the random numbers (default 1)")->check(wholeNumberCheck(kSeed, UINT32_MAX));
    windowCommand->add_option("--store", window.store, "Store file (default: the user's store)");
    windowCommand->add_option("--trace", window.trace, "Write every event as a JSON line to this file ('-': stdout)");
    windowCommand->add_option("--record", window.record,
                              "Write what the player does and every frame's delta to this file, for holdpoint run --replay");
    windowCommand->add_option("--size", windowSize, "Window size WxH (default 1280x720)")
        ->check([](const std::string& text) { return parsePixelSize(text) ? std::string{} : "expected WxH, as 1280x720"; });

    MapOptions map;
    std::string mapSize = "1600x1200";
    CLI::App* mapCommand = app.add_subcommand(
        "map", "Draw a scene from above, fitted to the level: names, triggers, navigation mesh, sight rings and the player's start");
    mapCommand->add_option("--content", map.content, "Content folder (default: the bundled content)")->check(CLI::ExistingDirectory);
    mapCommand->add_option("--scene", map.scene, "Build index of the scene (default: the build list's first level)")
        ->check(wholeNumberCheck(kBuildIndex, INT32_MAX));
    mapCommand->add_option("--size", mapSize, "Picture size WxH in pixels (default 1600x1200)")
        ->check([](const std::string& text) { return parsePixelSize(text) ? std::string{} : "expected WxH, as 1600x1200"; });
    mapCommand->add_option("OUT.png", map.output, "The picture file to write")->required();

    CLI::App* traceCommand = app.add_subcommand("trace", "Read a trace that --trace wrote");
    // Makes a bare `trace` an error, so once it is parsed one of its two subcommands was chosen
    // too.
    traceCommand->require_subcommand(1);
    // Both subcommands store their FILE in the same variable, which works because they cannot be
    // given together.
    fs::path traceFile, tracePicture;
    CLI::App* summaryCommand =
        traceCommand->add_subcommand("summary", "Print its timeline, one line for each moment something happened, repeats folded");
    summaryCommand->add_option("FILE", traceFile, "The trace")->required();
    CLI::App* plotCommand = traceCommand->add_subcommand(
        "plot", "Draw its scenes, time scale, panels and events over time as an SVG picture");
    plotCommand->add_option("FILE", traceFile, "The trace")->required();
    plotCommand->add_option("OUT.svg", tracePicture, "The picture file to write")->required();

    fs::path demoContent;
    CLI::App* demoCommand = app.add_subcommand("demo", "Run every playthrough of the demo list (the default command)");
    demoCommand->add_option("--content", demoContent, "Content folder (default: the bundled content)")
        ->check(CLI::ExistingDirectory);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 codes bad command lines 100 and up; ours is 2. Help is 0.
        return app.exit(e, out, err) == 0 ? 0 : kBadInput;
    }

    // A CLI11 command converts to true once it was parsed, so these branches exclude one another
    // except for `trace`, whose subcommands are tested directly.
    if (*runCommand) {
        // count() tells a typed '--scene 0' from the default '0', which the stored text cannot.
        options.sceneGiven = runCommand->count("--scene") > 0;
        options.seedGiven = runCommand->count("--seed") > 0;
        return run(options, out, err);
    }
    if (*schemaCommand) {
        // The last case needs no test of its own, as the option's check lets only the three names
        // through.
        const SchemaOf file = schemaFile == "build" ? SchemaOf::Build : schemaFile == "assets" ? SchemaOf::Assets : SchemaOf::Scene;
        // Without a content folder the schema is built from the registered component types alone
        // and carries no scene or asset names.
        if (schemaContent.empty()) {
            ComponentRegistry registry;
            registerAllComponents(registry);
            out << contentSchema(file, registry);
            return 0;
        }
        try {
            const GameContent content = GameContent::load(schemaContent);
            // The names are passed on by pointer and limit what the schema accepts in references;
            // leaving them out gives the general schema.
            const ContentNames names = content.library().names();
            out << contentSchema(file, content.registry(), &names);
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            return kBadInput;
        }
        return 0;
    }
    if (*checkCommand) {
        std::optional<int> scene;
        try {
            // Stays empty when no index was typed, which makes the check cover the whole build
            // list.
            if (!checkScene.empty()) scene = sceneIndex(checkScene);
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            return kBadInput;
        }
        return runCheck(checkContent.empty() ? defaultContentFolder() : checkContent, scene, checkStrict, out, err);
    }
    if (*windowCommand) {
        // Parsed here and not in the option, since the size reaches WindowOptions as two separate
        // numbers.
        PixelSize size = *parsePixelSize(windowSize);
        window.width = size.width;
        window.height = size.height;
        return playInWindow(window, out, err);
    }
    if (*mapCommand) {
        map.size = *parsePixelSize(mapSize);
        return drawMap(map, err);
    }
    if (*summaryCommand) return traceSummary(traceFile, out, err);
    if (*plotCommand) return tracePlot(traceFile, tracePicture, err);
    if (*shotCommand) {
        shot.size = *parsePixelSize(shotSize);
        if (!shotCamera.empty()) shot.camera = parseCameraView(shotCamera);
        return takeShot(shot, err);
    }
    // No command was given: a window opens if there is a display, with the size WindowOptions
    // starts with, as `windowSize` is applied for the `window` command alone. Otherwise the note
    // goes to the error stream and the demo runs. An explicit `demo` skips the window even where
    // there is a display.
    if (!*demoCommand) {
        if (displayAvailable()) return playInWindow(window, out, err);
        err << "holdpoint: no display, so the headless demo runs instead (xvfb-run -a scripts/play opens the window without a screen)\n";
    }
    return runDemo(demoContent.empty() ? defaultContentFolder() : demoContent, out, err);
}

}  // namespace

// Wraps the command so that a write error on the output stream cannot end as success. The flush
// has to come before the test, because buffered text may fail only when it is written out: a code
// of 0 then becomes 2, while 1 and 2 are passed on unchanged.
int runHoldpoint(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    const int code = runCommand(argc, argv, out, err);
    // What went to standard output is part of the result: a full disk there is no success.
    out.flush();
    if (out || code != 0) return code;  // a failed run has said why already
    err << "holdpoint: cannot write to standard output\n";
    return kBadOutput;
}
