#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The window and the headless runner play a script on the same frame: their traces match.
// The window runs on SDL's offscreen driver, so no display is needed.
TEST(WindowSessionTest, AScriptPlayedInTheWindowGivesTheHeadlessTrace) {
    std::random_device entropy;
    fs::path folder;
    do folder = fs::temp_directory_path() / ("holdpoint-window-test-" + std::to_string(entropy()));
    while (!fs::create_directory(folder));
    const fs::path script = folder / "pause.play";
    std::ofstream(script) << "frames 2\npress PauseButton\nexpect active PausePanel\nwait 0.2\npress ResumeButton\n"
                             "tap Egg 7\nframes 10\nexpect parent \"Egg 7\" HoldPoint\n";
    auto holdpoint = [&](const std::string& command, const std::string& trace) {
        // Sound goes to a file, through SDL's disk audio driver.
        const std::string line = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=\"" +
                                 (folder / (trace + ".raw")).string() + "\" \"" HOLDPOINT_BINARY "\" " + command + " --scene 2 --script \"" +
                                 script.string() + "\" --store \"" + (folder / (trace + ".store")).string() +
                                 "\" --trace \"" + (folder / trace).string() + "\" 2>\"" + (folder / (trace + ".err")).string() + "\"";
        return std::system(line.c_str());
    };
    auto read = [&](const std::string& name) {
        std::stringstream text;
        text << std::ifstream(folder / name).rdbuf();
        return text.str();
    };
    const int window = holdpoint("window", "window.jsonl");
    if (window != 0 && read("window.jsonl.err").find("no window can be opened") != std::string::npos)
        GTEST_SKIP() << "no window can be made here: " << read("window.jsonl.err");
    ASSERT_EQ(window, 0) << read("window.jsonl.err");
    ASSERT_EQ(holdpoint("run", "headless.jsonl"), 0) << read("headless.jsonl.err");
    const std::string windowTrace = read("window.jsonl");
    EXPECT_NE(windowTrace.find("\"Egg 7\""), std::string::npos);
    EXPECT_EQ(windowTrace, read("headless.jsonl"));
    // The egg's pickup clip was heard: the sound written holds more than silence.
    const std::string sound = read("window.jsonl.raw");
    EXPECT_TRUE(std::any_of(sound.begin(), sound.end(), [](char c) { return c != 0; }));
    fs::remove_all(folder);
}

}  // namespace
