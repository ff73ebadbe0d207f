/*
 * Checks the path of a run's trace from events to text and on to its two reports.
 * TraceWriter::line and readTraceLine are tried against each other, and readTrace must name the
 * place of a bad line. The summary and plot tests skip the text form: at() builds events,
 * entries() wraps them, and summarizeTrace or plotTrace turns them into output compared with exact
 * strings. Changing the layout of either report therefore means working out the expected numbers
 * again.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/TraceFile.h"
#include "app/TracePlot.h"
#include "app/TraceSummary.h"
#include "app/TraceWriter.h"

namespace {

// Builds an event at a time in seconds, as if the run drew 60 frames a second. Both time members
// get the same value, so scaled time does not slow down after a TimeScale event made here.
EngineEvent at(double time, EventKind kind, std::string subject = {}, std::string detail = {}, std::string value = {}) {
    // Adding 0.5 before the cast rounds to the nearest frame: 0.2 s gives 12. A plain cast would
    // lose a frame whenever the product fell slightly below a whole number. This holds for times
    // from 0 up.
    return {kind, std::move(subject), std::move(detail), std::move(value), static_cast<std::int64_t>(time * 60 + 0.5), time, time};
}

// Every kind read back writes the same line again, so the readers of a trace see what was written.
TEST(TraceFile, ReadsBackEveryKindOfLineTheWriterWrites) {
    // Kinds whose lines differ by content appear more than once: a tap with and without an object,
    // a panel shown and hidden, a result with and without a failure.
    const EngineEvent events[] = {
        at(0, EventKind::SceneActivated, "2", "scenes/level1.json"),
        at(0.2, EventKind::Log, "compleet"),
        at(0.2, EventKind::Warning, "Warning: tilt"),
        at(0.2, EventKind::Diagnostic, "Player/x.onStart: step failed"),
        at(0.2, EventKind::AdRequest, "interstitial", "not ready"),
        at(0.2, EventKind::AudioPlay, "Room/Speaker", ""),
        at(0.2, EventKind::AnimatorParameter, "Player/Model", "kick", "true"),
        at(0.2, EventKind::AnimatorParameter, "Door", "state", "open"),
        at(0.2, EventKind::TimeScale, "", "", "0.5"),
        at(0.2, EventKind::Win, "Finish"),
        at(0.2, EventKind::Loss, ""),
        at(0.2, EventKind::Panel, "Canvas/WinPanel", "", "shown"),
        at(0.2, EventKind::Panel, "Canvas/HUD", "", "hidden"),
        at(0.2, EventKind::Command, "press Next", "12"),
        at(0.2, EventKind::Tap, "", "640 360.5", ""),
        at(0.2, EventKind::Tap, "Egg 1", "1.25 2", "Egg 1"),
        at(0.2, EventKind::Teleport, "Player", "Pads/Teleporter", "Pads/Exit"),
        at(0.2, EventKind::PaneBroken, "Glass/Pane"),
        at(0.2, EventKind::EnemyState, "Enemy", "chase"),
        at(0.2, EventKind::Result, "passed"),
        at(0.2, EventKind::Result, "failed", "4", "'Panel' is inactive"),
    };
    for (const EngineEvent& e : events) {
        const std::string line = TraceWriter::line(e);
        TraceEntry read = readTraceLine(line);
        // The lines are compared, not the events, so a member that the writer leaves out for some
        // kind would go unnoticed here.
        EXPECT_EQ(TraceWriter::line(read.event), line);
        EXPECT_FALSE(read.expected);
    }
    // Index 3 is the Diagnostic, so a row added above it shifts this choice. The expected mark
    // belongs to the TraceEntry and not to the event, which is why it is passed to the writer
    // again below.
    const std::string expected = TraceWriter::line(events[3], true);
    EXPECT_TRUE(readTraceLine(expected).expected);
    EXPECT_EQ(TraceWriter::line(readTraceLine(expected).event, true), expected);
}

TEST(TraceFile, NamesTheFileAndLineOfWhatIsNotATraceLine) {
    const std::string good = TraceWriter::line(at(0, EventKind::Log, "a"));
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"not json", "run.jsonl:3: not a trace line: not a JSON object"},
        {R"({"frame":0,"time":0,"scaledTime":0,"event":"jump"})", "run.jsonl:3: not a trace line: unknown event 'jump'"},
        {R"({"frame":0,"time":0,"scaledTime":0,"event":"log"})", "run.jsonl:3: not a trace line: no field 'text'"},
        {R"({"frame":"0","time":0,"scaledTime":0,"event":"log","text":"a"})",
         "run.jsonl:3: not a trace line: 'frame', 'time' and 'scaledTime' must be numbers"},
    };
    for (const auto& c : cases) {
        // A good line and a blank one come first, so the bad line is the third. The 3 in the
        // messages shows that blank lines are skipped but still counted.
        std::istringstream in(good + "\n\n" + c.line + "\n");
        try {
            readTrace(in, "run.jsonl");
            // A nonfatal failure, so the remaining cases still run.
            ADD_FAILURE() << c.line;
        } catch (const TraceError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Wraps events as entries not marked as expected; a test that needs a marked one adds it itself.
std::vector<TraceEntry> entries(const std::vector<EngineEvent>& events) {
    std::vector<TraceEntry> out;
    for (const EngineEvent& e : events) out.push_back({e, false});
    return out;
}

TEST(TraceSummary, OneLineAMomentUnderTheScriptLineThatRanFoldingRepeatedFrames) {
    std::vector<EngineEvent> events{at(0, EventKind::SceneActivated, "2", "scenes/level1.json"),
                                    at(0, EventKind::Command, "wait 1", "3")};
    for (int f = 6; f < 12; ++f) {
        events.push_back(at(f / 60.0, EventKind::Log, "Box"));
        events.push_back(at(f / 60.0, EventKind::Log, "Opened"));
        if (f == 8) events.push_back(at(f / 60.0, EventKind::Command, "expect log Box", "4"));
    }
    events.push_back(at(0.5, EventKind::Command, "tap Egg", "5"));
    events.push_back(at(0.5, EventKind::Log, "Egg"));
    events.push_back(at(0.5, EventKind::Log, "Egg"));
    events.push_back(at(0.5, EventKind::Result, "passed"));
    std::vector<TraceEntry> trace = entries(events);
    // Position 3 lies between the two logs of frame 6. That makes this frame differ from the next
    // ones, so it gets its own row and the fold covers frames 7 to 11: x5, from 0.117 s to 0.183
    // s.
    trace.insert(trace.begin() + 3, TraceEntry{at(0.1, EventKind::Diagnostic, "no Drone"), true});
    // The 20 events are 2 at the start, 12 logs in the loop, its 1 command, 4 at the end and the
    // inserted diagnostic. The 30 frames are 0.5 s at 60 a second. Equal logs within one moment
    // are counted in place, as in Egg (x2).
    EXPECT_EQ(summarizeTrace(trace, "run.jsonl"),
              "run.jsonl: 20 events, 30 frames, 0.500 s; scenes 2; passed\n"
              "       time  line  what happened\n"
              "    0.000 s        scene 2 activated (scenes/level1.json)\n"
              "    0.100 s     3  log: Box; expected diagnostic: no Drone; log: Opened\n"
              "    0.117 s     3  log: Box; log: Opened   (x5, until 0.183 s)\n"
              "    0.500 s     5  log: Egg (x2); passed\n");
}

// Without a Result event the heading says so in place of the outcome. The line column stays blank
// because no Command came before.
TEST(TraceSummary, SaysWhenTheRunNeverEnded) {
    EXPECT_EQ(summarizeTrace(entries({at(0, EventKind::SceneActivated, "0", "scenes/loading.json")}), "t"),
              "t: 1 events, 0 frames, 0.000 s; scenes 0; no result (the run did not end)\n"
              "       time  line  what happened\n"
              "    0.000 s        scene 0 activated (scenes/loading.json)\n");
}

// The parts of the picture a test can find: each drawn element carries its class.
int count(const std::string& svg, const std::string& text) {
    int n = 0;
    // The search resumes one character after the last match, so overlapping matches would count
    // too.
    for (std::size_t at = svg.find(text); at != std::string::npos; at = svg.find(text, at + 1)) ++n;
    return n;
}

TEST(TracePlot, DrawsScenesTheTimeScalePanelsAndEventsOverTime) {
    std::vector<TraceEntry> trace = entries({
        at(0, EventKind::SceneActivated, "1", "scenes/menu.json"),
        at(2, EventKind::SceneActivated, "2", "scenes/level1.json"),
        at(3, EventKind::Tap, "Egg 1", "10 20", "Egg 1"),
        at(4, EventKind::Panel, "Canvas/PausePanel", "", "shown"),
        at(4, EventKind::TimeScale, "", "", "0"),
        at(6, EventKind::Panel, "Canvas/PausePanel", "", "hidden"),
        at(6, EventKind::TimeScale, "", "", "1"),
        at(7, EventKind::PaneBroken, "Glass/Pane"),
        at(8, EventKind::Panel, "Canvas/HUD", "", "hidden"),
        at(10, EventKind::Result, "passed"),
    });
    // Appended after the result at 10 s although it happened at 9 s, so the entries are not in
    // time order. The angle brackets in its text must come out escaped, or they would be read as
    // SVG markup.
    trace.push_back({at(9, EventKind::Diagnostic, "step failed <here>"), false});
    const std::string svg = plotTrace(trace, "run.jsonl");
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_EQ(count(svg, "<g class=\"scene\">"), 2);
    EXPECT_NE(svg.find("<title>scene 2 (scenes/level1.json)</title>"), std::string::npos);
    // Time runs from x 190 (0 s) to 1370 (10 s): 118 pixels a second.
    EXPECT_NE(svg.find("points=\"190.00,72.00 662.00,72.00 662.00,92.00 898.00,92.00 898.00,72.00 1370.00,72.00\""),
              std::string::npos);
    // The pause panel from 4 s to 6 s; the HUD from its scene's start at 2 s to 8 s.
    EXPECT_NE(svg.find("<title>Canvas/PausePanel shown</title><rect x=\"662.00\" y=\"211.00\" width=\"236.00\""), std::string::npos);
    // The HUD has no shown event, so its bar starts with the scene: 190 + 2 * 118 = 426, and 6 s
    // make it 708 wide. Its row lies 28 pixels below that of the pause panel.
    EXPECT_NE(svg.find("<title>Canvas/HUD shown</title><rect x=\"426.00\" y=\"239.00\" width=\"708.00\""), std::string::npos);
    EXPECT_EQ(count(svg, "class=\"event tap\""), 1);
    EXPECT_EQ(count(svg, "class=\"event break\""), 1);
    EXPECT_NE(svg.find("<title>9.00 s: diagnostic: step failed &lt;here&gt;</title>"), std::string::npos);
}

}  // namespace
