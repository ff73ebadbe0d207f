/*
 * Drives the `holdpoint` commands, mostly in process through `runHoldpointCommand`, and checks
 * exit codes, printed text and the files left behind. The fixture writes a content folder with two
 * scenes; a test adds play scripts, runs them through `run` or `demo`, then looks at `out`, `err`,
 * the trace or the store. Exit code 0 means that the expectations held, 1 that something failed
 * during play, and 2 that the command line, a script, the content or the store was refused. The
 * last tests need no fixture: they call the ad option parser and the default folder directly and
 * start the built binary.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Demo.h"
#include "app/Startup.h"
#include "support/RunHoldpoint.h"

namespace fs = std::filesystem;

namespace {

const char* kBuild = R"({"scenes": ["scenes/menu.json", "scenes/room.json"]})";

// A camera, a hidden panel a button shows, a button bound to nothing and a speaker.
const char* kMenu = R"({
  "name": "Menu",
  "objects": [
    {"name": "Main Camera", "position": [0, 1, -10], "components": [{"type": "Camera"}]},
    {"name": "Panel", "active": false, "components": [{"type": "ActiveSwitch"}]},
    {"name": "Show Panel", "components": [
      {"type": "Button", "onClick": {"object": "Panel", "component": "ActiveSwitch", "operation": "Show"}}]},
    {"name": "Dead Button", "components": [{"type": "Button"}]},
    {"name": "Speaker", "components": [{"type": "AudioSource", "playOnStart": true}]}
  ]
})";

// `Chair` exists in this scene alone, so `expect active Chair` tells scene 1 from the menu.
const char* kRoom = R"({"name": "Room", "objects": [{"name": "Chair"}]})";

class CommandLineTest : public testing::Test {
protected:
    CommandLineTest() {
        std::random_device entropy;
        // `create_directory` returns false when the folder already exists, so the loop draws
        // another number until it has made a folder of its own. Tests running at the same time
        // thus do not share files, and the destructor can remove the whole tree.
        do folder = fs::temp_directory_path() / ("holdpoint-cli-test-" + std::to_string(entropy()));
        while (!fs::create_directory(folder));
        write("content/build.json", kBuild);
        write("content/scenes/menu.json", kMenu);
        write("content/scenes/room.json", kRoom);
    }
    ~CommandLineTest() override { fs::remove_all(folder); }

    fs::path write(const std::string& name, const std::string& text) {
        fs::path file = folder / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    static std::string read(const fs::path& file) {
        std::stringstream buffer;
        buffer << std::ifstream(file).rdbuf();
        return buffer.str();
    }

    // Some tests compare `out` or `err` as a whole after a second run, so they rely on the helper
    // to start each run with both streams empty.
    int holdpoint(std::vector<std::string> args) {
        return runHoldpointCommand(std::move(args), out, err);
    }
    /// `holdpoint run` on the fixture content with `script` and a store of its own.
    int runScript(const std::string& script, std::vector<std::string> extra = {}) {
        // `extra` goes last, to add options such as `--scene` or `--trace`. The store path is the
        // same for each call, so two runs in one test use the same store file, while a new fixture
        // folder keeps tests apart.
        std::vector<std::string> args{"run", "--content", content().string(), "--script", scriptFile(script).string(),
                                      "--store", (folder / "store.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return holdpoint(args);
    }
    fs::path scriptFile(const std::string& text) { return write("t.play", text); }
    fs::path content() const { return folder / "content"; }

    fs::path folder;
    std::ostringstream out, err;
};

TEST_F(CommandLineTest, PrintsTheUsageAndExitsZeroForHelp) {
    EXPECT_EQ(holdpoint({"--help"}), 0);
    EXPECT_NE(out.str().find("run"), std::string::npos);
    EXPECT_NE(out.str().find("demo"), std::string::npos);
    EXPECT_EQ(holdpoint({"run", "--help"}), 0);
    for (const char* option : {"--content", "--scene", "--script", "--seed", "--store", "--ads", "--trace"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
}

TEST_F(CommandLineTest, ExitsTwoWithTheReasonForABadCommandLine) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Several rows sit just outside a range: 4294967296 is 2^32, one more than a 32-bit unsigned
    // seed can hold, and build index 2 is the first past a list of 2 scenes. The limits of
    // `--frame` and `--at` agree: 3600 s at 60 frames a second are 216000 frames.
    const Case cases[] = {
        {{"fly"}, "fly"},
        {{"run", "--bogus"}, "--bogus"},
        {{"run", "--scene", "-1"}, "--scene: expected a build index, a whole number from 0, not '-1'"},
        {{"run", "--scene", "two"}, "--scene: expected a build index, a whole number from 0, not 'two'"},
        {{"run", "--scene", "2.5"}, "--scene: expected a build index, a whole number from 0, not '2.5'"},
        {{"run", "--seed", "x"}, "--seed: expected a seed, a whole number from 0 to 4294967295, not 'x'"},
        {{"shot", "--frame", "1.5", "x.png"}, "--frame: expected a frame number, a whole number from 0 to 216000, not '1.5'"},
        {{"shot", "--at", "-1", "x.png"}, "--at: expected a moment in seconds, a number from 0 to 3600, not '-1'"},
        {{"check", "--scene", "two"}, "--scene: expected a build index, a whole number from 0, not 'two'"},
        {{"run", "--seed", "4294967296"}, "--seed: expected a seed, a whole number from 0 to 4294967295, not '4294967296'"},
        {{"run", "--content", "/nonexistent/content"}, "/nonexistent/content"},
        {{"run", "--ads", "interstitial=maybe"}, "expected interstitial=on|off or rewarded=on|off|skip|fail, not 'interstitial=maybe'"},
        {{"run", "--script", "/nonexistent/x.play"}, "/nonexistent/x.play: cannot read the script"},
        {{"run", "--content", content().string(), "--scene", "2", "--store", (folder / "s.json").string()},
         "--scene: build index 2 is not in the build list (it has 2 scenes)"},
        {{"run", "--content", content().string(), "--trace", "/nonexistent/dir/trace.jsonl"},
         "/nonexistent/dir/trace.jsonl: cannot write the trace"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(holdpoint(c.args), 2) << c.args.back();
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
    }
}

TEST_F(CommandLineTest, ExitsZeroWhenEveryExpectationHolds) {
    EXPECT_EQ(runScript("frames 1\nexpect played Speaker\npress Show Panel\nexpect active Panel\n"), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(runScript("expect scene 1\nexpect active Chair", {"--scene", "1"}), 0) << err.str();
}

TEST_F(CommandLineTest, ExitsOneNamingTheFailingLineAndWhatWasSeen) {
    fs::path script = scriptFile("frames 1\n# the panel starts hidden\nexpect active Panel\nframes 100\n");
    EXPECT_EQ(holdpoint({"run", "--content", content().string(), "--script", script.string(), "--store",
                         (folder / "s.json").string()}),
              1);
    EXPECT_EQ(err.str(), script.string() + ":3: expect active Panel: 'Panel' is inactive\n");
}

TEST_F(CommandLineTest, ExitsTwoForABadScriptBeforeRunningAnything) {
    // The first script line is valid, so a run that parsed as it played would have finished a
    // frame and begun a trace. The absent file shows that the script is parsed before the trace is
    // opened.
    fs::path trace = folder / "trace.jsonl";
    fs::path script = scriptFile("frames 1\nexpect colour Panel red\n");
    EXPECT_EQ(runScript("frames 1\nexpect colour Panel red\n", {"--trace", trace.string()}), 2);
    EXPECT_EQ(err.str(), script.string() + ":2: unknown expectation 'colour'\n");
    EXPECT_FALSE(fs::exists(trace));
}

TEST_F(CommandLineTest, ExitsTwoForBadContentNamingTheFile) {
    // The run starts in the menu and its script does not load the room, yet the unknown component
    // there ends it with 2: a bad scene in the build list is found without being played.
    write("content/scenes/room.json", R"({"name": "Room", "objects": [{"name": "Chair", "components": [{"type": "Sofa"}]}]})");
    EXPECT_EQ(runScript("frames 1"), 2);
    EXPECT_NE(err.str().find("room.json"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Sofa"), std::string::npos) << err.str();
}

TEST_F(CommandLineTest, KeepsAnUnreadableStoreAsideAndPlaysOnWithAnEmptyOne) {
    // The JSON breaks off inside a key. The stored 7 must not be taken over, so the script expects
    // 0, and the damaged text must be found unchanged under the `.unreadable-1` name, where it can
    // still be recovered by hand.
    const std::string truncated = R"({"ints": {"buttonlock1": 7}, "texts": {"unlockbt)";
    write("store.json", truncated);
    EXPECT_EQ(runScript("expect store buttonlock1 0\nframes 1"), 0) << err.str();
    EXPECT_NE(err.str().find("unreadable"), std::string::npos) << err.str();
    EXPECT_EQ(read(folder / "store.json.unreadable-1"), truncated);
}

TEST_F(CommandLineTest, ExitsTwoForAStorePathThatIsAFolderAndMovesNothing) {
    // The letter and the old trace show what a refused run leaves alone. The store has to be
    // checked before the trace is opened for writing, since opening it would empty it.
    write("documents/letter.txt", "dear");
    const fs::path documents = folder / "documents";
    const fs::path trace = write("last-run.jsonl", "{\"kind\":\"log\"}\n");
    EXPECT_EQ(holdpoint({"run", "--content", content().string(), "--script", scriptFile("frames 1").string(), "--store",
                         documents.string(), "--trace", trace.string()}),
              2);
    EXPECT_NE(err.str().find("store " + documents.string() + " is a directory"), std::string::npos) << err.str();
    EXPECT_EQ(read(documents / "letter.txt"), "dear");
    EXPECT_FALSE(fs::exists(folder / "documents.unreadable-1"));
    EXPECT_EQ(read(trace), "{\"kind\":\"log\"}\n") << "the refused run must not empty the last run's trace";
}

TEST_F(CommandLineTest, LoadsALaterSceneOnlyFromTheBuildList) {
    EXPECT_EQ(runScript("load 1\nframes 1\nexpect scene 1\nexpect active Chair"), 0) << err.str();
    // This gives 1 because the script is valid and fails while playing; the same index given as
    // `--scene` is refused at the start with 2.
    EXPECT_EQ(runScript("load 2"), 1);
    EXPECT_NE(err.str().find("build index 2 is outside the build list"), std::string::npos) << err.str();
}

TEST_F(CommandLineTest, PrintsDiagnosticsWithoutFailingTheRun) {
    EXPECT_EQ(runScript("press Dead Button"), 0);
    // `rfind` with position 0 can match only at the start of the text, so this is a prefix test.
    EXPECT_EQ(err.str().rfind("diagnostic: ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find("no operation is bound"), std::string::npos) << err.str();
}

TEST_F(CommandLineTest, TracesEveryEventAsAJsonLineWithNoPathOfTheMachineAndTheResultLast) {
    fs::path trace = folder / "trace.jsonl";
    EXPECT_EQ(runScript("frames 2\npress Dead Button\ntap-screen 1 2\npress Show Panel", {"--trace", trace.string()}), 0);
    // A frame lasts 1/60 s and times are rounded to six decimals: frame 1 is at 0.016667, frame 2
    // at 0.033333 and frame 3 at 0.05.
    const std::string stamp1 = R"({"frame":1,"time":0.016667,"scaledTime":0.016667,)";
    const std::string stamp2 = R"({"frame":2,"time":0.033333,"scaledTime":0.033333,)";
    // A command is traced before its effects. `frames 2` is logged at frame 0 and leads to frame
    // 2, where the refused press and the tap happen; the tap then takes a frame, so the last press
    // falls in frame 3. Hence the 4 lines in 3 frames of the summary.
    EXPECT_EQ(read(trace),
              R"({"frame":0,"time":0.0,"scaledTime":0.0,"event":"scene","index":0,"name":"scenes/menu.json"})" "\n"
              R"({"frame":0,"time":0.0,"scaledTime":0.0,"event":"command","line":1,"command":"frames 2"})" "\n" +
                  stamp1 + R"("event":"audio","object":"Speaker","clip":""})" "\n" +
                  stamp2 + R"("event":"command","line":2,"command":"press Dead Button"})" "\n" +
                  stamp2 + R"("event":"diagnostic","text":"scenes/menu.json: Dead Button/Button.press: step failed: no operation is bound"})" "\n" +
                  stamp2 + R"("event":"command","line":3,"command":"tap-screen 1 2"})" "\n" +
                  stamp2 + R"("event":"tap","x":1.0,"y":2.0,"hit":null})" "\n"
                  R"({"frame":3,"time":0.05,"scaledTime":0.05,"event":"command","line":4,"command":"press Show Panel"})" "\n"
                  R"({"frame":3,"time":0.05,"scaledTime":0.05,"event":"panel","object":"Panel","shown":true})" "\n"
                  R"({"frame":3,"time":0.05,"scaledTime":0.05,"event":"result","result":"passed"})" "\n");
    // Writing the same script again is a way to get its path, which the summary prints and the
    // trace leaves out.
    EXPECT_EQ(out.str(), scriptFile("frames 2\npress Dead Button\ntap-screen 1 2\npress Show Panel").string() +
                             ": passed, 4 lines in 3 frames (0.050 s)\n");

    EXPECT_EQ(runScript("frames 1\nexpect active Panel", {"--trace", trace.string()}), 1);
    std::string text = read(trace);
    EXPECT_EQ(text.find(folder.string()), std::string::npos) << text;
    // The result object has no nested braces, so the last `{` opens the final line.
    EXPECT_EQ(text.substr(text.rfind('{')),
              R"({"frame":1,"time":0.016667,"scaledTime":0.016667,"event":"result","result":"failed","line":2,"seen":"'Panel' is inactive"})" "\n");
    EXPECT_EQ(out.str(), "");
}

TEST_F(CommandLineTest, RunsTheDemoListInOrderEachOnAFreshEngine) {
    // `show.play` leaves the panel active, so `hidden.play` passes only if it starts from a newly
    // loaded scene. The list also holds a comment line, a blank line and a comment after a name;
    // none may be taken for a playthrough, so the total is 2.
    write("content/playthroughs/show.play", "frames 1\npress Show Panel\nexpect active Panel\n");
    write("content/playthroughs/hidden.play", "expect inactive Panel\n");
    write("content/playthroughs/demo.txt", "# order matters\nshow.play\n\nhidden.play  # a fresh engine\n");
    EXPECT_EQ(holdpoint({"demo", "--content", content().string()}), 0) << err.str();
    std::string text = out.str();
    auto show = text.find("== show.play ==");
    auto hidden = text.find("== hidden.play ==");
    ASSERT_NE(show, std::string::npos) << text;
    EXPECT_LT(show, hidden);
    EXPECT_NE(text.find("audio: Speaker plays no clip", show), std::string::npos) << text;
    EXPECT_NE(text.find("== show.play ==\n frame       time     scaled  event\n"), std::string::npos) << text;
    EXPECT_NE(text.find("line 2: press Show Panel", show), std::string::npos) << text;
    EXPECT_NE(text.find("demo: 2 of 2 playthroughs passed"), std::string::npos) << text;
}

TEST_F(CommandLineTest, PrintsARefusalThatAPlaythroughExpectsAsExpected) {
    write("content/playthroughs/demo.txt", "refused.play\n");
    // In a script without such an expectation the same press prints a `diagnostic: ` line to
    // `err`. Here the second line claims it, so it goes to `out` as `expected: ` and `err` stays
    // empty.
    write("content/playthroughs/refused.play", "press Dead Button\nexpect diagnostic no operation is bound\n");
    EXPECT_EQ(holdpoint({"demo", "--content", content().string()}), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_NE(out.str().find("expected: scenes/menu.json: Dead Button/Button.press: step failed: no operation is bound"),
              std::string::npos)
        << out.str();
}

TEST_F(CommandLineTest, ReportsEachDemoFailureAndExitsWithTheWorstOutcome) {
    // `a.play` fails and `b.play` still runs, as the count of 1 of 2 shows. Once `c.play` is
    // added, the 2 for its bad script outranks the 1 from `a.play`.
    write("content/playthroughs/a.play", "expect active Panel\n");
    write("content/playthroughs/b.play", "frames 1\n");
    EXPECT_EQ(holdpoint({"demo", "--content", content().string()}), 1);
    EXPECT_EQ(err.str(), "a.play:1: expect active Panel: 'Panel' is inactive\n");
    EXPECT_NE(out.str().find("demo: 1 of 2 playthroughs passed"), std::string::npos) << out.str();

    write("content/playthroughs/c.play", "fly away\n");
    EXPECT_EQ(holdpoint({"demo", "--content", content().string()}), 2);
    EXPECT_NE(err.str().find("c.play:1: unknown command 'fly'"), std::string::npos) << err.str();

    fs::remove_all(content() / "playthroughs");
    EXPECT_EQ(holdpoint({"demo", "--content", content().string()}), 2);
    EXPECT_NE(err.str().find("no playthroughs to run"), std::string::npos) << err.str();
}

TEST_F(CommandLineTest, FindsPlaythroughsByNameWithoutADemoList) {
    // `b.play` is written before `a.play`, so the expected order is that of the names and not of
    // creation. `notes.txt` is left out by its extension.
    write("content/playthroughs/b.play", "");
    write("content/playthroughs/a.play", "");
    write("content/playthroughs/notes.txt", "");
    EXPECT_EQ(demoPlaythroughs(content()),
              (std::vector<fs::path>{content() / "playthroughs/a.play", content() / "playthroughs/b.play"}));
}

TEST(AdSettings, ReadsEitherPartInAnyOrder) {
    AdSettings both = parseAdSettings("rewarded=off,interstitial=off");
    EXPECT_FALSE(both.interstitial);
    EXPECT_FALSE(both.rewarded);
    AdSettings one = parseAdSettings("rewarded=off");
    EXPECT_TRUE(one.interstitial);
    EXPECT_FALSE(one.rewarded);
    EXPECT_TRUE(parseAdSettings("").interstitial);
    // `skip` and `fail` leave rewarded ads available and change only how they end; `off` is the
    // value that removes them.
    for (auto [text, end] : {std::pair{"rewarded=skip", AdService::RewardedEnd::Skipped},
                             std::pair{"rewarded=fail", AdService::RewardedEnd::Failed},
                             std::pair{"rewarded=on", AdService::RewardedEnd::Watched}}) {
        EXPECT_TRUE(parseAdSettings(text).rewarded) << text;
        EXPECT_EQ(parseAdSettings(text).rewardedEnd, end) << text;
    }
    // Values are case-sensitive, and `skip` belongs to rewarded ads alone, so `interstitial=skip`
    // is refused.
    for (const char* bad : {"banner=on", "rewarded", "rewarded=", "rewarded=On", "interstitial=skip"})
        EXPECT_THROW(parseAdSettings(bad), StartupError) << bad;
}

TEST(DefaultContent, IsTheBundledContentOfTheSourceTree) {
    // `equivalent` compares the folders the paths lead to, so another spelling of the same path
    // still passes.
    EXPECT_TRUE(fs::equivalent(defaultContentFolder(), HOLDPOINT_CONTENT_DIR));
}

TEST(HoldpointBinary, ExitsWithTheDocumentedCodes) {
    struct Case {
        std::string args;
        int code;
    };
    const Case cases[] = {{"--help", 0}, {"run --scene nine", 2}, {"run --ads off", 2}};
    for (const Case& c : cases) {
        std::string command = std::string(HOLDPOINT_BINARY) + " " + c.args + " >/dev/null 2>&1";
        // `system` returns a wait status and not the exit code: on Linux, exit code 2 arrives as
        // 512. `WEXITSTATUS` has a meaning only when `WIFEXITED` holds, which is why that is
        // asserted first.
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), c.code) << c.args;
    }
}

}  // namespace
