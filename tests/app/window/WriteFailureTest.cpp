#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// An output that fills up as it is written (a full disk, here a file size limit of nothing, or
// /dev/full as standard output) or that cannot be made (a folder without write permission) is an
// error naming the file, never a success.
class WriteFailureTest : public testing::Test {
protected:
    WriteFailureTest() {
        std::ofstream(folder / "s.play") << "frames 2\ntap Egg 7\nframes 2\n";
        std::ofstream(folder / "shoots.play") << "frames 2\nshot pic.png\n";
        std::ofstream(folder / "shoots-locked.play") << "frames 2\nshot locked/pic.png\n";
        // A folder no one may write in; the rest is open to the user the locked cases run as.
        fs::create_directory(folder / "locked");
        fs::permissions(folder, fs::perms::all);
        fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }

    struct Result {
        int status = -1;
        std::string err;
    };
    // Runs holdpoint in the fixture's folder after `limit` (a shell prefix such as a file size limit);
    // what it says comes back through a pipe, which the limit does not touch.
    Result holdpoint(const std::string& arguments, const std::string& limit) {
        const std::string line = "cd \"" + folder.string() + "\" && exec 2>&1 && trap '' XFSZ && " + limit +
                                 " ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \"" HOLDPOINT_BINARY
                                 "\" " + arguments;
        Result result;
        FILE* pipe = ::popen(line.c_str(), "r");
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.err.append(buffer, n);
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    TemporaryFolder temporary;
    const fs::path folder = temporary.path();
};

TEST_F(WriteFailureTest, AnOutputThatCannotBeWrittenIsNamedAndFailsTheCommand) {
    const std::string full = "ulimit -f 0 &&";
    // Root may write in any folder: the locked cases run as nobody then.
    const std::string locked = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups env" : "";
    struct Case {
        std::string arguments, limit, message;
        int status = 2;  // a picture a script line takes fails that line
    };
    const Case cases[] = {
        {"run --scene 2 --script s.play --store st.json --trace t.jsonl", full, "t.jsonl: cannot write the trace (File too large)"},
        {"run --scene 2 --script s.play --store st.json --trace - >/dev/full", "",
         "standard output: cannot write the trace (No space left on device)"},
        {"run --scene 2 --script shoots.play --store st.json", full, "pic.png: the picture cannot be written (File too large)", 1},
        {"shot --scene 2 --script s.play out.png", full, "out.png: the picture cannot be written (File too large)"},
        {"schema >/dev/full", "", "cannot write to standard output"},
        {"window --scene 2 --script s.play --record r.rec", full, "r.rec: cannot write the recording (File too large)"},
        {"window --scene 2 --script s.play --store st.json --trace t.jsonl", full,
         "t.jsonl: cannot write the trace (File too large)"},
        {"run --scene 2 --script s.play --store st.json --trace locked/t.jsonl", locked,
         "locked/t.jsonl: cannot write the trace (Permission denied)"},
        {"run --scene 2 --script shoots-locked.play --store st.json", locked,
         "locked/pic.png: the picture cannot be written (Permission denied)", 1},
        {"shot --scene 2 --script s.play locked/out.png", locked, "locked/out.png: the picture cannot be written (Permission denied)"},
        {"window --scene 2 --script s.play --record locked/r.rec", locked, "locked/r.rec: cannot write the recording (Permission denied)"},
        {"window --scene 2 --script s.play --store st.json --trace locked/t.jsonl", locked,
         "locked/t.jsonl: cannot write the trace (Permission denied)"},
    };
    for (const Case& c : cases) {
        const Result result = holdpoint(c.arguments, c.limit);
        if (result.err.find("no window can be opened") != std::string::npos) continue;  // no GL here for the window
        EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << "\n" << result.err;
    }
}

}  // namespace
