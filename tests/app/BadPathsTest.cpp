/*
 * Runs the command with unusable or clashing paths and checks three things: exit status 2, a
 * message naming the culprits, and an unchanged folder. The fixture fills a temporary folder with
 * small valid files, links and special files, and `snapshot` turns that folder into a map that can
 * be compared with ==. A test finishes its own writes first, takes the snapshot and then runs
 * commands, so whatever a command creates, empties or retargets shows up as a difference.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/CommandLine.h"
#include "support/RunHoldpoint.h"
#include "support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// Every option that names a file to read or write, given something that is no such file, or the
// file of another option: the command refuses (exit 2) naming it, and nothing on disk changes.
class BadPathsTest : public testing::Test {
protected:
    BadPathsTest() {
        write("content/build.json", R"({"scenes": ["scenes/room.json"]})");
        write("content/scenes/room.json", R"({"name": "Room", "objects": [{"name": "Chair"}]})");
        write("s.play", "frames 1\n");
        write("shoots.play", "frames 1\nshot " + path("pic.png") + "\n");
        // The files that a command might overwrite start with recognisable text, so that
        // truncating one changes the snapshot even if nothing is written afterwards.
        write("pic.png", "the last picture");
        write("r.rec", "# holdpoint recording: scene 0 seed 1\nstep 0.016667\n# end of recording\n");
        write("store.json", R"({"kept": 1})");
        write("trace.jsonl", "the last trace\n");
        fs::create_directory(folder / "dir");
        fs::create_directory_symlink(folder / "dir", folder / "dirlink");
        fs::create_symlink(folder / "nothing", folder / "dangling");
        fs::create_symlink(folder / "store.json", folder / "storelink");
        // A hard link is a second name for the same file: resolving links still leaves two
        // different paths, so only comparing the files' identity reveals this clash.
        fs::create_hard_link(folder / "s.play", folder / "s-hard.play");
        ::mkfifo((folder / "fifo").c_str(), 0600);
    }

    void write(const std::string& name, const std::string& text) {
        // Creates the missing folders of a nested name such as "content/scenes/room.json"; for a
        // plain name the parent is the temporary folder itself and nothing happens.
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    // What the folder holds: each entry's kind, a file's bytes, a link's target.
    std::map<fs::path, std::string> snapshot() const {
        std::map<fs::path, std::string> seen;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            // Relative names keep the keys independent of where the temporary folder lies.
            const fs::path name = entry.path().lexically_relative(folder);
            // Links must be tested first, because is_regular_file follows them: "storelink" would
            // otherwise be recorded as a copy of store.json, and a changed target could go unseen.
            // The iterator does not descend into linked folders either, so "dirlink" is one entry.
            if (entry.is_symlink()) seen[name] = "link to " + fs::read_symlink(entry.path()).string();
            else if (entry.is_regular_file()) {
                std::stringstream text;
                text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
                // Other kinds, such as folders and the fifo, are recorded by type number alone.
                // The fifo must not be opened here, since reading one that has no writer blocks.
                seen[name] = "file " + text.str();
            } else seen[name] = "kind " + std::to_string(static_cast<int>(entry.status().type()));
        }
        return seen;
    }

    int holdpoint(std::vector<std::string> args) {
        return runHoldpointCommand(std::move(args), out, err);
    }

    // Declared before `folder`, which copies its path: members are initialised in this order, and
    // both are ready when the constructor's body starts writing.
    TemporaryFolder temporary;
    const fs::path folder = temporary.path();
    std::ostringstream out, err;
};

TEST_F(BadPathsTest, EachBadPathIsRefusedByNameAndNothingIsTouched) {
    struct Case {
        std::vector<std::string> args;  // after the command and --content
        std::vector<std::string> named;  // what the message must name
    };
    const std::string content = path("content");
    // In order: a folder, a link to one, a link to nothing, a pipe, a device whose writes fail for
    // lack of space, and a path that treats a regular file as a folder.
    const std::vector<std::string> kinds = {"dir", "dirlink", "dangling", "fifo", "/dev/full", "s.play/x"};
    std::vector<Case> cases;
    // "/dev/full" is absolute and stays as it is; the other kinds are placed in the temporary
    // folder.
    auto at = [&](const std::string& kind) { return kind.front() == '/' ? kind : path(kind); };
    // Six kinds in ten commands give 60 cases. The other paths in a command are usable, so the
    // refusal has to come from `bad`.
    for (const std::string& kind : kinds) {
        const std::string bad = at(kind);
        cases.push_back({{"run", "--script", bad, "--store", path("store.json")}, {bad}});
        cases.push_back({{"run", "--replay", bad}, {bad}});
        cases.push_back({{"run", "--script", path("s.play"), "--store", path("store.json"), "--trace", bad}, {bad}});
        cases.push_back({{"shot", "--script", bad, path("out.png")}, {bad}});
        cases.push_back({{"shot", "--script", path("s.play"), bad}, {bad}});
        cases.push_back({{"window", "--script", path("s.play"), "--store", path("store.json"), "--record", bad}, {bad}});
        cases.push_back({{"window", "--script", path("s.play"), "--store", path("store.json"), "--trace", bad}, {bad}});
        cases.push_back({{"run", "--script", path("s.play"), "--store", bad}, {bad}});
        cases.push_back({{"window", "--script", path("s.play"), "--store", bad}, {bad}});
        cases.push_back({{"map", "--scene", "0", bad}, {bad}});
    }
    // One file named by two options, directly, through a link or a hard link, or inside the content.
    const std::vector<Case> clashes = {
        {{"run", "--store", path("store.json"), "--trace", path("store.json")}, {"--store", "--trace"}},
        {{"run", "--store", path("store.json"), "--trace", path("storelink")}, {"--store", "--trace"}},
        {{"run", "--script", path("s.play"), "--store", path("store.json"), "--trace", path("s.play")}, {"--script", "--trace"}},
        {{"run", "--script", path("s.play"), "--store", path("store.json"), "--trace", path("s-hard.play")},
         {"--script", "--trace"}},
        {{"run", "--script", path("s.play"), "--store", path("s.play")}, {"--script", "--store"}},
        {{"run", "--replay", path("r.rec"), "--trace", path("r.rec")}, {"--replay", "--trace"}},
        {{"run", "--script", path("s.play"), "--store", path("store.json"), "--trace", path("content/build.json")},
         {"--trace", "--content"}},
        {{"run", "--script", path("shoots.play"), "--store", path("store.json"), "--trace", path("pic.png")},
         {"--trace", "shoots.play:2 shot"}},
        {{"shot", "--script", path("shoots.play"), path("pic.png")}, {"OUT.png", "shoots.play:2 shot"}},
        {{"shot", "--script", path("s.play"), path("s.play")}, {"--script", "OUT.png"}},
        {{"map", "--scene", "0", path("content/scenes/room.json")}, {"OUT.png", "--content"}},
        {{"window", "--script", path("s.play"), "--store", path("store.json"), "--record", path("s.play")},
         {"--script", "--record"}},
        {{"window", "--script", path("s.play"), "--store", path("store.json"), "--trace", path("store.json")},
         {"--store", "--trace"}},
        {{"window", "--script", path("s.play"), "--store", path("store.json"), "--record", path("trace.jsonl"), "--trace",
          path("trace.jsonl")},
         {"--trace", "--record"}},
    };
    cases.insert(cases.end(), clashes.begin(), clashes.end());

    // Taken once for all cases: since no command may change anything, the same snapshot holds for
    // the whole loop, and a change made by one case also fails those after it.
    const auto before = snapshot();
    for (Case c : cases) {
        // Goes in behind the command word: {"run", "--replay", x} becomes {"run", "--content",
        // content, "--replay", x}. The loop variable is a copy, so `cases` keeps its short form.
        c.args.insert(c.args.begin() + 1, {"--content", content});
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(holdpoint(c.args), 2) << line << "\n" << err.str();
        for (const std::string& name : c.named) EXPECT_NE(err.str().find(name), std::string::npos) << line << "\n" << err.str();
        EXPECT_EQ(snapshot(), before) << line;
    }
}

// The first scene is checked against the content before the trace is opened, which would empty it.
TEST_F(BadPathsTest, AFirstSceneTheContentLacksIsRefusedBeforeTheTraceIsTouched) {
    // The content lists one scene, so index 0 is the only valid one and 3 is out of range. The
    // file is written before the snapshot and so belongs to the expected state.
    write("far.rec", "# holdpoint recording: scene 3 seed 1\nstep 0.016667\n# end of recording\n");
    const std::string content = path("content"), trace = path("trace.jsonl");
    const auto before = snapshot();
    EXPECT_EQ(holdpoint({"run", "--content", content, "--replay", path("far.rec"), "--trace", trace}), 2);
    // The scene number stands in the recording's first line, hence the ":1:" after the file name.
    EXPECT_NE(err.str().find(path("far.rec") + ":1: scene: build index 3 is not in the build list (it has 1 scenes)"),
              std::string::npos)
        << err.str();
    // The same check for an index given as an option: 1 is the first value past the end of a
    // one-scene list. The message then names --scene instead of a file.
    EXPECT_EQ(holdpoint({"run", "--content", content, "--scene", "1", "--script", path("s.play"), "--store",
                         path("store.json"), "--trace", trace}),
              2);
    EXPECT_NE(err.str().find("--scene: build index 1 is not in the build list"), std::string::npos) << err.str();
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
