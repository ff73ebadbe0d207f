/*
 * Checks the JSON lines that TraceWriter makes from engine events. One group of tests hands
 * hand-built events straight to the static line(), so no engine is needed; the other connects a
 * writer to an Engine's event source and reads what reaches a string stream. In the second group
 * the writer lives in an inner block, declared after the engine and the stream, so it is destroyed
 * before both of them and before the output is compared.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/TraceWriter.h"
#include "engine/Engine.h"

namespace {

TEST(TraceWriter, WritesEachKindWithItsOwnFields) {
    // Pairs an event with the exact text expected for it, so key order, spacing and number format
    // all count.
    struct Case {
        EngineEvent event;
        const char* line;
    };
    // The event's strings change type on the way out. The scene's "2" becomes the number 2, the
    // tap's "640 360.5" splits into x 640.0 and y 360.5, and "hidden" becomes shown false. An
    // animator's "true" is written bare, while the text value is quoted with its inner quotes
    // escaped. The loss has an empty subject and so gets no object key. In the log row, 12 *
    // double(1.0f / 60) is slightly above 0.2, yet 0.2 must be printed.
    const Case cases[] = {
        {{EventKind::SceneActivated, "2", "scenes/level1.json", "", 0, 0, 0},
         R"({"frame":0,"time":0.0,"scaledTime":0.0,"event":"scene","index":2,"name":"scenes/level1.json"})"},
        {{EventKind::Log, "compleet", "", "", 12, 12 * double(1.0f / 60), 0.1},
         R"({"frame":12,"time":0.2,"scaledTime":0.1,"event":"log","text":"compleet"})"},
        {{EventKind::Warning, "Warning: tilt", "", "", 1, 0, 0},
         R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"warning","text":"Warning: tilt"})"},
        {{EventKind::Diagnostic, "Player/x.onStart: step failed", "", "", 1, 0, 0},
         R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"diagnostic","text":"Player/x.onStart: step failed"})"},
        {{EventKind::AdRequest, "interstitial", "not ready", "", 1, 0, 0},
         R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"ad","request":"interstitial","outcome":"not ready"})"},
        {{EventKind::AudioPlay, "Room/Speaker", "click", "", 1, 0, 0},
         R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"audio","object":"Room/Speaker","clip":"click"})"},
        {{EventKind::AnimatorParameter, "Player/Model", "kick", "true", 1, 0, 0},
         R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"animator","object":"Player/Model","parameter":"kick","value":true})"},
        {{EventKind::AnimatorParameter, "Door", "state", "open \"wide\"", 1, 0, 0},
         R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"animator","object":"Door","parameter":"state","value":"open \"wide\""})"},
        {{EventKind::TimeScale, "", "", "0.5", 1, 0, 0},
         R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"timescale","scale":0.5})"},
        {{EventKind::Win, "Finish", "", "", 1, 0, 0}, R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"win","object":"Finish"})"},
        {{EventKind::Loss, "", "", "", 1, 0, 0}, R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"loss"})"},
        {{EventKind::Panel, "Canvas/WinPanel", "", "hidden", 1, 0, 0},
         R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"panel","object":"Canvas/WinPanel","shown":false})"},
        {{EventKind::Command, "press Next", "12", "", 1, 0, 0},
         R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"command","line":12,"command":"press Next"})"},
        {{EventKind::Tap, "Egg 1", "640 360.5", "Egg 1", 1, 0, 0},
         R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"tap","x":640.0,"y":360.5,"target":"Egg 1","hit":"Egg 1"})"},
        {{EventKind::Teleport, "Player", "Pads/Teleporter", "Pads/Exit", 1, 0, 0},
         R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"teleport","object":"Player","teleporter":"Pads/Teleporter","to":"Pads/Exit"})"},
        {{EventKind::PaneBroken, "Glass/Pane", "", "", 1, 0, 0},
         R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"break","object":"Glass/Pane"})"},
        {{EventKind::EnemyState, "Enemy", "chase", "", 1, 0, 0},
         R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"enemy","object":"Enemy","state":"chase"})"},
        {{EventKind::Result, "failed", "4", "'Panel' is inactive", 1, 0, 0},
         R"({"frame":1,"time":0.0,"scaledTime":0.0,"event":"result","result":"failed","line":4,"seen":"'Panel' is inactive"})"},
    };
    // line() returns the object without a line break; the "\n" seen in the stream tests is added
    // when the line is written out.
    for (const Case& c : cases) EXPECT_EQ(TraceWriter::line(c.event), c.line);
}

TEST(TraceWriter, MarksTheDiagnosticsItIsToldAreExpected) {
    Engine engine;
    std::ostringstream out;
    {
        TraceWriter trace(engine.events(), out);
        // The predicate receives the diagnostic's text and must be set before the diagnostics it
        // is to mark are raised.
        trace.markExpected([](const std::string& d) { return d.find("refused") != std::string::npos; });
        engine.diagnostic("load refused");
        engine.diagnostic("step failed");
    }
    // The unmatched diagnostic has no "expected" key at all, rather than a false one. Frame and
    // times stay 0 because no engine frame has run.
    EXPECT_EQ(out.str(),
              "{\"frame\":0,\"time\":0.0,\"scaledTime\":0.0,\"event\":\"diagnostic\",\"text\":\"load refused\",\"expected\":true}\n"
              "{\"frame\":0,\"time\":0.0,\"scaledTime\":0.0,\"event\":\"diagnostic\",\"text\":\"step failed\"}\n");
}

TEST(TraceWriter, SurvivesTextThatIsNotUtf8) {
    // In UTF-8 the byte e9 opens a three-byte sequence, but the text ends there. The writer must
    // put the replacement character U+FFFD (bytes ef bf bd) in its place and still give a complete
    // line.
    EngineEvent event{EventKind::Log, "caf\xe9", "", "", 0, 0, 0};
    EXPECT_EQ(TraceWriter::line(event), "{\"frame\":0,\"time\":0.0,\"scaledTime\":0.0,\"event\":\"log\",\"text\":\"caf\xef\xbf\xbd\"}");
}

TEST(TraceWriter, WritesOneLinePerEventInOrderUntilItIsGone) {
    Engine engine;
    std::ostringstream out;
    {
        TraceWriter trace(engine.events(), out);
        engine.log("one");
        // A change of scale reports itself as an event, and the 0 is written as 0.0, as a
        // floating-point number.
        engine.time().setScale(0);
    }
    // The writer is gone by now, so this log must add nothing to the stream, nor may the engine
    // call into the destroyed writer.
    engine.log("after");
    EXPECT_EQ(out.str(),
              "{\"frame\":0,\"time\":0.0,\"scaledTime\":0.0,\"event\":\"log\",\"text\":\"one\"}\n"
              "{\"frame\":0,\"time\":0.0,\"scaledTime\":0.0,\"event\":\"timescale\",\"scale\":0.0}\n");
}

}  // namespace
