/*
 * Runs coroutines owned by components and checks in which frame each step happens. Starting a
 * routine runs it up to its first wait inside the call; after that the scene's scheduler resumes
 * it during later frames. Waits in seconds follow scaled time, frame waits do not. A routine ends
 * with its component, object or scene, when its owner stops it, or when a step fails. Log lines
 * carry the frame number, so most tests compare one exact list of lines.
 */
#include <gmock/gmock.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "support/EngineFixture.h"

using testing::ElementsAre;

namespace {

// Logs "<line>@<frame>" so a test can tell in which frame each step ran.
struct Stepper : Component {
    int counter = 0;

    void note(const std::string& line) { engine().log(line + "@" + std::to_string(engine().time().frame())); }

    // The name is taken by value because the coroutine keeps its own copy across the wait; a
    // reference to the caller's temporary would be dead by then.
    Routine waitSeconds(std::string name, double wait) {
        note(name + " starts");
        co_await seconds(wait);
        note(name);
    }
    // Logs before each wait, so three steps give lines in three frames, and a fourth resume ends
    // the loop.
    Routine everyFrame(std::string name, int steps) {
        for (int i = 0; i < steps; ++i) {
            note(name + " " + std::to_string(i));
            co_await nextFrame();
        }
    }
    Routine after(double wait, std::function<void()> then) {
        co_await seconds(wait);
        then();
    }
    Routine countUp(double wait) {
        co_await seconds(wait);
        ++counter;
    }
    Routine failAfter(std::string name, double wait) {
        note(name + " before");
        co_await seconds(wait);
        throw StepFailure("no active object named 'Door'");
    }
    Routine failAtOnce() {
        note("first step");
        throw StepFailure("missing child");
        // Never reached, but it makes this function a coroutine. Without it the throw would happen
        // in the plain call, before there was a routine to start.
        co_return;
    }
    Routine stopAllAndGoOn() {
        co_await seconds(0.1);
        // Called from inside a routine of the same component, which must survive its own call and
        // still be able to wait.
        stopRoutines();
        note("stopper goes on");
        co_await nextFrame();
        note("stopper ends");
    }
};

// Start routines from their start hook, the way game components do.
struct LoopsFromStartHook : Stepper {
    void onStart() override { startRoutine(everyFrame("loop", 3)); }
};
struct WaitsZeroFromStartHook : Stepper {
    void onStart() override { startRoutine(waitSeconds("zero", 0)); }
};

class RoutineTest : public EngineFixture {
protected:
    // Both pointers belong to the current scene, so a test that replaces the scene has to fetch
    // them again.
    RoutineTest() {
        emptyScene();
        object = &scene().createObject("Runner");
        stepper = &object->add<Stepper>();
    }
    SceneObject* object = nullptr;
    Stepper* stepper = nullptr;
};

TEST_F(RoutineTest, StartingOneRunsItsFirstStepInsideTheStartingCall) {
    stepper->startRoutine(stepper->waitSeconds("door", 1.0));
    // No frame has run yet, hence the 0.
    EXPECT_THAT(recorder.log(), ElementsAre("door starts@0"));
}

TEST_F(RoutineTest, ASecondsWaitEndsAfterThatMuchScaledTime) {
    struct Case {
        float scale;
        double wait;
        std::string expected;
    };
    // 60 frames a second: a wait of w seconds at scale s ends w / s * 60 frames after it began.
    for (const Case& c : {Case{1.0f, 0.5, "w@30"}, Case{0.5f, 0.5, "w@60"}, Case{2.0f, 1.0, "w@30"},
                          Case{1.0f, 1.0 / 60, "w@1"}}) {
        // A new engine for each case starts frame numbers and clocks at zero. The recorder listens
        // to that engine's events, so it is declared after it and goes away first.
        Engine fresh;
        EventRecorder log(fresh.events());
        Stepper& s = fresh.activate([](Scene& sc) { sc.createObject("Runner").add<Stepper>(); })
                         .require("Runner")
                         .get<Stepper>();
        fresh.time().setScale(c.scale);
        s.startRoutine(s.waitSeconds("w", c.wait));
        for (int i = 0; i < 200; ++i) fresh.frame(1.0f / 60);
        EXPECT_THAT(log.log(), ElementsAre("w starts@0", c.expected)) << "scale " << c.scale << ", wait " << c.wait;
    }
}

TEST_F(RoutineTest, ASecondsWaitStandsStillWhileTheTimeScaleIsZero) {
    stepper->startRoutine(stepper->waitSeconds("door", 0.5));
    frames(15);
    engine.time().setScale(0);
    // The frame counter goes on while scaled time stands still: 15 + 600 + 15 gives frame 630,
    // although only 30 frames counted towards the half second.
    frames(600);
    EXPECT_THAT(recorder.log(), ElementsAre("door starts@0"));
    engine.time().setScale(1);
    frames(15);
    EXPECT_THAT(recorder.log(), ElementsAre("door starts@0", "door@630"));
}

TEST_F(RoutineTest, AFrameWaitRunsEveryFrameWhileTheTimeScaleIsZero) {
    engine.time().setScale(0);
    stepper->startRoutine(stepper->everyFrame("tick", 3));
    frames(5);
    EXPECT_THAT(recorder.log(), ElementsAre("tick 0@0", "tick 1@1", "tick 2@2"));
}

TEST_F(RoutineTest, ARoutineStartedInAHookTakesOneStepPerFrame) {
    // The start hook runs inside frame 1, before that frame resumes routines. A wait begun there
    // must skip that pass, or "loop 1" would also carry frame 1.
    object->add<LoopsFromStartHook>();
    frames(4);
    EXPECT_THAT(recorder.log(), ElementsAre("loop 0@1", "loop 1@2", "loop 2@3"));
}

TEST_F(RoutineTest, AWaitOfZeroSecondsEndsInTheNextFrameNotInTheOneItBeganIn) {
    // The wait is already over when it begins, yet it still gives up the rest of its frame.
    object->add<WaitsZeroFromStartHook>();
    frames(3);
    EXPECT_THAT(recorder.log(), ElementsAre("zero starts@1", "zero@2"));
}

TEST_F(RoutineTest, AnyNumberPendingOnOneComponentShareItsFields) {
    // The waits run from 0 to 0.06 s, so ten frames are enough for all. Even those of zero seconds
    // count as pending until a frame has run.
    for (int i = 0; i < 500; ++i) stepper->startRoutine(stepper->countUp(0.01 * (i % 7)));
    EXPECT_EQ(scene().scheduler().pending(), 500u);
    frames(10);
    EXPECT_EQ(stepper->counter, 500);
    EXPECT_EQ(scene().scheduler().pending(), 0u);
}

TEST_F(RoutineTest, RoutinesDueInTheSameFrameResumeOldestStartFirst) {
    stepper->startRoutine(stepper->waitSeconds("a", 0.3));
    stepper->startRoutine(stepper->everyFrame("b", 2));
    stepper->startRoutine(stepper->waitSeconds("c", 0.1));
    stepper->startRoutine(stepper->waitSeconds("d", 0.2));
    recorder.clear();
    // One long frame makes every wait due at once. The order is then that of starting, not of the
    // delays: "a" waits longest and still comes first.
    engine.frame(0.5f);
    EXPECT_THAT(recorder.log(), ElementsAre("a@1", "b 1@1", "c@1", "d@1"));
}

TEST_F(RoutineTest, RoutinesDueInDifferentFramesResumeInTheOrderTheirWaitsEnd) {
    stepper->startRoutine(stepper->waitSeconds("late", 0.3));
    stepper->startRoutine(stepper->waitSeconds("early", 0.1));
    frames(30);
    // At 60 frames a second, 0.1 s ends in frame 6 and 0.3 s in frame 18.
    EXPECT_THAT(recorder.log(), ElementsAre("late starts@0", "early starts@0", "early@6", "late@18"));
}

TEST_F(RoutineTest, RoutinesDieWithTheirComponentTheirObjectAndTheirScene) {
    struct Case {
        std::string name;
        std::function<void()> end;
    };
    // The lambdas capture only this and read the pointers when called, so they act on the objects
    // made for their own case.
    const Case cases[] = {
        {"component removed", [this] { object->removeComponent(*stepper); }},
        {"object destroyed", [this] { object->destroy(); }},
        {"scene replaced", [this] { emptyScene(); }},
    };
    for (const Case& c : cases) {
        // The case before this one has removed the component, object or scene, so each starts from
        // a new set.
        emptyScene();
        object = &scene().createObject("Runner");
        stepper = &object->add<Stepper>();
        stepper->startRoutine(stepper->waitSeconds("timed", 0.2));
        stepper->startRoutine(stepper->everyFrame("framed", 100));
        stepper->callLater(0.2, [this] { engine.log("delayed"); });
        recorder.clear();
        c.end();
        // The framed routine has 100 steps, so after 30 frames an empty scheduler means that it
        // was ended, not that it ran out.
        frames(30);
        EXPECT_EQ(scene().scheduler().pending(), 0u) << c.name;
        for (const std::string& line : recorder.log())
            EXPECT_THAT(line, testing::Not(testing::AnyOf(testing::StartsWith("timed@"), "delayed"))) << c.name;
    }
}

TEST_F(RoutineTest, StoppingRoutinesFromInsideOneEndsTheOthersAndLetsThatOneGoOn) {
    stepper->startRoutine(stepper->waitSeconds("earlier", 0.1));
    stepper->startRoutine(stepper->stopAllAndGoOn());
    stepper->startRoutine(stepper->waitSeconds("later", 0.1));
    stepper->startRoutine(stepper->everyFrame("framed", 100));
    recorder.clear();
    frames(10);
    // In frame 6 "earlier" resumes before the stopper and is finished when the stop comes. "later"
    // and "framed" are next in line in that same frame and must not run any more, while the
    // stopper itself goes on into frame 7.
    EXPECT_THAT(recorder.log(), ElementsAre("framed 1@1", "framed 2@2", "framed 3@3", "framed 4@4", "framed 5@5",
                                            "earlier@6", "stopper goes on@6", "stopper ends@7"));
    EXPECT_EQ(scene().scheduler().pending(), 0u);
}

TEST_F(RoutineTest, ManyWaitsStartedOverSeveralFramesEndInTheirOwnFramesInStartOrder) {
    // Delays of k and a half frames, so that each wait has exactly one frame to end in; a
    // second owner stops its waits part way through a frame's starts.
    Stepper& other = scene().createObject("Other").add<Stepper>();
    // The standard fixes the numbers this engine gives for a seed but not those of its
    // distributions, so the remainder below keeps the test the same everywhere.
    std::mt19937 random(3);
    std::vector<std::pair<int, std::int64_t>> ended;  // (id, frame), as they end
    using EndFrames = std::map<int, std::int64_t>;
    EndFrames expected;
    std::vector<int> stopped;
    constexpr std::int64_t kStopFrame = 3;
    constexpr int kStopAt = 200;
    int id = 0;
    for (std::int64_t frame = 0; frame < 5; ++frame) {
        for (int i = 0; i < 400; ++i, ++id) {
            // Comes before start 200 of that frame: what the second owner has pending is dropped,
            // and what it starts afterwards must run normally.
            if (frame == kStopFrame && i == kStopAt) other.stopRoutines();
            const int k = static_cast<int>(random() % 40);
            const double delay = (k + 0.5) / 60;
            Stepper& owner = i % 3 == 0 ? other : *stepper;
            // The id is captured by value because the loop variable has moved on by the time the
            // wait ends.
            auto note = [this, &ended, id] { ended.emplace_back(id, engine.time().frame()); };
            if (i % 2 == 0)
                owner.callLater(delay, note);
            else
                owner.startRoutine(owner.after(delay, note));
            // With k = 0 the wait lasts half a frame, so one begun after frame 2 ends in frame 3 =
            // 2 + 0 + 1.
            const std::int64_t due = frame + k + 1;
            // At the stop, frames up to 3 have already run. A wait begun after frame 1 with k = 1
            // was due in frame 3 and has ended; with k = 2 it is due in frame 4 and gets
            // cancelled.
            const bool cancelled = &owner == &other && due > kStopFrame &&
                                   (frame < kStopFrame || (frame == kStopFrame && i < kStopAt));
            if (cancelled)
                stopped.push_back(id);
            else
                expected[id] = due;
        }
        engine.frame(1.0f / 60);
    }
    // The last possible wait is due in frame 4 + 39 + 1 = 44, well within these extra frames.
    frames(60);
    ASSERT_FALSE(stopped.empty());
    EXPECT_EQ(EndFrames(ended.begin(), ended.end()), expected);
    // The map above keeps one entry for each id, so only the size of the list can reveal a wait
    // that ended twice.
    EXPECT_EQ(ended.size(), expected.size()) << "each wait ends once";
    EXPECT_TRUE(std::is_sorted(ended.begin(), ended.end(), [](const auto& a, const auto& b) {
        // Ids rise in the order of starting, so sorting by frame and then id is the promised
        // order.
        return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    })) << "within a frame, oldest start first";
    EXPECT_EQ(scene().scheduler().pending(), 0u);
}

TEST_F(RoutineTest, ADelayedCallRunsOnceAfterItsScaledDelay) {
    int calls = 0;
    stepper->callLater(0.5, [&] { ++calls; });
    // 29 frames are just short of the 30 that half a second takes, and the frozen frames that
    // follow must not add the missing one.
    frames(29);
    EXPECT_EQ(calls, 0);
    engine.time().setScale(0);
    frames(100);
    EXPECT_EQ(calls, 0);
    engine.time().setScale(1);
    // Far more frames than needed, so a second call would show.
    frames(100);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, AFailedStepEndsOnlyItsOwnRoutineAndIsReported) {
    stepper->startRoutine(stepper->failAfter("broken", 0.1));
    stepper->startRoutine(stepper->everyFrame("healthy", 10));
    frames(10);
    EXPECT_THAT(recorder.diagnostics(),
                ElementsAre("scene: Runner/" + stepper->typeName() + ".routine: step failed: no active object named 'Door'"));
    const auto log = recorder.log();
    EXPECT_EQ(log.front(), "broken before@0");
    // The other routine reaches its last line, so the failure in between did not disturb it.
    EXPECT_EQ(log.back(), "healthy 9@9");
    EXPECT_EQ(scene().scheduler().pending(), 0u);
}

TEST_F(RoutineTest, AFirstStepThatFailsIsReportedAndTheStartingCallReturns) {
    stepper->startRoutine(stepper->failAtOnce());
    // The exception is caught inside the starting call, so the test goes on and nothing stays
    // scheduled.
    EXPECT_THAT(recorder.log(), ElementsAre("first step@0"));
    EXPECT_THAT(recorder.diagnostics(), ElementsAre(testing::EndsWith(".routine: step failed: missing child")));
    EXPECT_EQ(scene().scheduler().pending(), 0u);
}

TEST_F(RoutineTest, ADelayedCallThatFailsIsReportedLikeARoutine) {
    stepper->callLater(0.1, [] { throw StepFailure("empty reference"); });
    frames(10);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre(testing::EndsWith(".routine: step failed: empty reference")));
}

}  // namespace
