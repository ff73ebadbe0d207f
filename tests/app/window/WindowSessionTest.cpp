#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Runs holdpoint in a folder of its own; the window on SDL's offscreen driver, so no display is
// needed, and its sound into a file through SDL's disk audio driver.
class WindowSessionTest : public testing::Test {
protected:
    WindowSessionTest() {
        std::random_device entropy;
        do folder = fs::temp_directory_path() / ("holdpoint-window-test-" + std::to_string(entropy()));
        while (!fs::create_directory(folder));
        std::ofstream(folder / "pause.play") << "frames 2\npress PauseButton\nexpect active PausePanel\nwait 0.2\n"
                                                "press ResumeButton\ntap Egg 7\nwalk Player 2 1 -8 4\nframes 10\n"
                                                "expect parent \"Egg 7\" HoldPoint\n";
    }
    ~WindowSessionTest() override { fs::remove_all(folder); }

    /// `onX` runs the window on a virtual X server instead (xvfb-run), where the window gets the
    /// pointer events a desktop sends.
    int holdpoint(const std::string& arguments, const std::string& name, bool onX = false) {
        // Mesa's drivers are unloaded before the child's leak check could name them (this test's
        // own process keeps them loaded): the child's leaks are checked by the headless tests.
        const std::string video = onX ? "xvfb-run -a env SDL_VIDEODRIVER=x11 " : "SDL_VIDEODRIVER=offscreen ";
        const std::string line = "cd \"" + folder.string() + "\" && ASAN_OPTIONS=detect_leaks=0 " + video + "SDL_AUDIODRIVER=disk " +
                                 "SDL_DISKAUDIOFILE=" + name + ".raw \"" HOLDPOINT_BINARY "\" " + arguments +
                                 " --trace " + name + " 2>" + name + ".err";
        return std::system(line.c_str());
    }
    std::string read(const std::string& name) const {
        std::stringstream text;
        text << std::ifstream(folder / name).rdbuf();
        return text.str();
    }
    /// The trace without its `command` lines: a script's lines and the recording's differ.
    std::string withoutCommands(const std::string& name) const {
        std::istringstream in(read(name));
        std::string out, line;
        while (std::getline(in, line))
            if (line.find("\"event\":\"command\"") == std::string::npos) out += line + "\n";
        return out;
    }
    bool noWindow(const std::string& name) const { return read(name + ".err").find("no window can be opened") != std::string::npos; }

    fs::path folder;
};

// The window and the headless runner play a script on the same frame: their traces match.
TEST_F(WindowSessionTest, AScriptPlayedInTheWindowGivesTheHeadlessTrace) {
    const int window = holdpoint("window --scene 2 --script pause.play --store w.store", "window.jsonl");
    if (window != 0 && noWindow("window.jsonl")) GTEST_SKIP() << "no window can be made here: " << read("window.jsonl.err");
    if (window != 0 && read("window.jsonl.err").find("no window can be opened") != std::string::npos)
        GTEST_SKIP() << "no window can be made here: " << read("window.jsonl.err");
    ASSERT_EQ(window, 0) << read("window.jsonl.err");
    ASSERT_EQ(holdpoint("run --scene 2 --script pause.play --store h.store", "headless.jsonl"), 0) << read("headless.jsonl.err");
    const std::string windowTrace = read("window.jsonl");
    EXPECT_NE(windowTrace.find("\"Egg 7\""), std::string::npos);
    EXPECT_EQ(windowTrace, read("headless.jsonl"));
    // The egg's pickup clip was heard: the sound written holds more than silence.
    const std::string sound = read("window.jsonl.raw");
    EXPECT_TRUE(std::any_of(sound.begin(), sound.end(), [](char c) { return c != 0; }));
}

// A recorded session plays back headless to the same game, and is itself a playthrough script
// that can be kept as a test: the replay's trace is that script's, command lines and result too.
TEST_F(WindowSessionTest, ARecordedSessionReplaysToTheSameTrace) {
    const int window = holdpoint("window --scene 2 --script pause.play --record session.rec", "recorded.jsonl");
    if (window != 0 && noWindow("recorded.jsonl")) GTEST_SKIP() << "no window can be made here: " << read("recorded.jsonl.err");
    ASSERT_EQ(window, 0) << read("recorded.jsonl.err");
    ASSERT_EQ(holdpoint("run --replay session.rec", "replayed.jsonl"), 0) << read("replayed.jsonl.err");
    const std::string recorded = withoutCommands("recorded.jsonl");
    EXPECT_NE(recorded.find("\"text\":\"Egg 7\""), std::string::npos);
    EXPECT_EQ(withoutCommands("replayed.jsonl"), recorded);
    ASSERT_EQ(holdpoint("run --scene 2 --script session.rec --store s.store", "as-script.jsonl"), 0) << read("as-script.jsonl.err");
    EXPECT_NE(read("replayed.jsonl").find("\"command\":\"step 0.01666666753590107\""), std::string::npos);
    EXPECT_EQ(read("replayed.jsonl"), read("as-script.jsonl"));
}

// A script that taps before anything else happens plays in the window as it does headless:
// the window's own pointer does not move the game's while a script plays.
TEST_F(WindowSessionTest, AScriptThatStartsWithATapPlaysAsItDoesHeadless) {
    if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "no xvfb-run here";
    std::ofstream(folder / "tap.play") << "tap Usb\nexpect log Usb\n";
    const int window = holdpoint("window --scene 2 --script tap.play --store w.store", "window.jsonl", true);
    if (window != 0 && noWindow("window.jsonl")) GTEST_SKIP() << "no window can be made here: " << read("window.jsonl.err");
    ASSERT_EQ(window, 0) << read("window.jsonl.err");
    ASSERT_EQ(holdpoint("run --scene 2 --script tap.play --store h.store", "headless.jsonl"), 0) << read("headless.jsonl.err");
    EXPECT_EQ(read("window.jsonl"), read("headless.jsonl"));
}

// The remote's routine for a box without doors looks up an empty name, as the content means it
// to; a script that expects it sees it marked expected in the window and in a picture's run alike.
TEST_F(WindowSessionTest, DiagnosticsTheScriptExpectsAreMarkedExpected) {
    std::ofstream(folder / "doorless.play") << "frames 1\ntap Remote\nmove Player -1.5 1 3.6\nframes 1\nwait 1\n"
                                               "move Player 0 1 7\nwait 2\nexpect diagnostic no active object named ''\n";
    const int window = holdpoint("window --scene 4 --script doorless.play --store w.store", "doorless.jsonl");
    if (window != 0 && noWindow("doorless.jsonl")) GTEST_SKIP() << "no window can be made here: " << read("doorless.jsonl.err");
    ASSERT_EQ(window, 0) << read("doorless.jsonl.err");
    const std::string said = read("doorless.jsonl.err");
    EXPECT_NE(said.find("diagnostic (expected): scenes/level3.json: "), std::string::npos) << said;
    EXPECT_EQ(said.find("diagnostic: "), std::string::npos) << said;
    const std::string line = "cd \"" + folder.string() + "\" && ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen \"" HOLDPOINT_BINARY
                             "\" shot --scene 4 --script doorless.play doorless.png 2>shot.err";
    ASSERT_EQ(std::system(line.c_str()), 0) << read("shot.err");
    EXPECT_NE(read("shot.err").find("diagnostic (expected): "), std::string::npos) << read("shot.err");
    EXPECT_EQ(read("shot.err").find("diagnostic: "), std::string::npos) << read("shot.err");
}

}  // namespace
