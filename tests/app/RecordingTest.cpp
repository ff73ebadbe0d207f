/*
 * Checks parseRecording with one whole recording, read back as its scene, seed and script lines,
 * and with a table of damaged ones that must each raise ScriptError. The texts are joined from the
 * same three constants, so the line numbers expected follow from how many lines each piece holds.
 * Changing a line in a constant therefore moves the numbers in both tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Recording.h"

namespace {

const std::string kHeader = "# holdpoint recording: scene 2 seed 7\n";
const std::string kBody = "# Replay: holdpoint run --replay FILE.\nstep 0.016667\ntap Egg 7\n";
const std::string kEnd = "# end of recording\n";

TEST(Recording, AWholeRecordingGivesItsSceneSeedAndLines) {
    // The extra newline leaves a blank line after the end line, and the recording still counts as
    // whole.
    const Recording recording = parseRecording(kHeader + kBody + kEnd + "\n", "r.rec");
    EXPECT_EQ(recording.scene, 2);
    EXPECT_EQ(recording.seed, 7u);
    ASSERT_EQ(recording.script.lines.size(), 2u);
    // Numbers count every line of the text: the header is 1, the '# Replay' comment 2, 'step' 3
    // and 'tap' 4, though only the last two are kept in the script.
    EXPECT_EQ(recording.script.lines[1].number, 4);
    EXPECT_EQ(recording.script.name, "r.rec");
}

// Each is refused with the file and the line where it goes wrong, never played as it stands.
TEST(Recording, ADamagedRecordingIsRefusedWithItsFileAndLine) {
    const std::string whole = kHeader + kBody + kEnd;
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "r.rec:1: the recording is empty"},
        {"cut mid-line", whole.substr(0, whole.find("Egg") + 2), "r.rec:4: the recording stops in the middle of this line"},
        {"cut mid end line", whole.substr(0, whole.size() - 4), "r.rec:5: the recording stops in the middle of this line"},
        {"cut at a line end", kHeader + kBody, "r.rec:4: the recording stops after this line without its end line"},
        {"end line not last", kHeader + kEnd + "tap Egg 7\n", "r.rec:3: the recording stops after this line"},
        {"no header", kBody + kEnd, "r.rec:1: expected the recording's header '# holdpoint recording: scene N seed N'"},
        {"header without seed", "# holdpoint recording: scene 2\n" + kEnd, "r.rec:1: expected the recording's header"},
        {"scene too large", "# holdpoint recording: scene 2147483648 seed 1\n" + kEnd,
         "r.rec:1: scene: expected a build index, a whole number from 0 to 2147483647, not '2147483648'"},
        {"scene in exponent form", "# holdpoint recording: scene 1e3 seed 1\n" + kEnd, "r.rec:1: scene: expected a build index"},
        {"negative scene", "# holdpoint recording: scene -1 seed 1\n" + kEnd, "r.rec:1: scene: expected a build index"},
        {"seed too large", "# holdpoint recording: scene 0 seed 4294967296\n" + kEnd,
         "r.rec:1: seed: expected a seed, a whole number from 0 to 4294967295, not '4294967296'"},
        {"seed not a number", "# holdpoint recording: scene 0 seed x\n" + kEnd, "r.rec:1: seed: expected a seed"},
        {"bad script line", kHeader + "tap\n" + kEnd, "r.rec:2: tap"},
    };
    for (const Case& c : cases) {
        try {
            parseRecording(c.text, "r.rec");
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const ScriptError& e) {
            // Searching backwards from position 0 can match only there, so the message must begin
            // with the expected text and may go on after it.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
