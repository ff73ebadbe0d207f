/*
 * Drives components through creation, start and frame hooks and checks when each one runs and what
 * happens when one fails. HookProbe stamps its hooks with the frame number, so an expected log is
 * a timeline of the calls. FailingHook throws from one chosen hook while Neighbour counts frames
 * on the same object, which shows whether the rest carries on. The fixture's engine and recorder
 * are shared within a test, so loops over cases clear the recorder first.
 */
#include <gmock/gmock.h>

#include "engine/core/Ref.h"
#include "support/EngineFixture.h"

using testing::ElementsAre;

namespace {

// Logs each hook as "<hook>@<frame>".
struct HookProbe : Component {
    // Work done before the first frame is stamped 0, and the first frame is 1, so "create@0" means
    // creation did not wait for a frame.
    void note(const std::string& hook) { engine().log(hook + "@" + std::to_string(engine().time().frame())); }
    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
};

struct Neighbour : Component {
    int frameCalls = 0;
    void onFrame() override { ++frameCalls; }
};

// Runs `step` inside the hook named `hook`, between two log lines.
struct FailingHook : Component {
    std::string hook;
    std::function<void(Component&)> step;
    FailingHook(std::string h, std::function<void(Component&)> s) : hook(std::move(h)), step(std::move(s)) {}
    // Each hook passes its own name, and only the chosen one does anything. When step throws, the
    // "after" line is not reached, so its absence from the log proves that the hook ended at the
    // failure.
    void run(const char* name) {
        if (hook != name) return;
        engine().log(std::string("before ") + name);
        step(*this);
        engine().log(std::string("after ") + name);
    }
    void onCreate() override { run("onCreate"); }
    void onStart() override { run("onStart"); }
    void onFrame() override { run("onFrame"); }
};

using HookTest = EngineFixture;

// Counts whole lines that are equal, so "create@0" does not match "create@01" or a longer text.
long countOf(const std::vector<std::string>& lines, const std::string& line) {
    return std::count(lines.begin(), lines.end(), line);
}

TEST_F(HookTest, CreationHooksRunWhenTheObjectIsFirstActiveInTheHierarchy) {
    struct Case {
        std::string name;
        std::function<void(Engine&)> arrange;  // leaves an object "Probe" with a HookProbe
        bool createdBeforeActivation;
    };
    auto rootWithProbe = [](Scene& s) { s.createObject("Probe").add<HookProbe>(); };
    const Case cases[] = {
        {"active at load", [&](Engine& e) { e.activate(rootWithProbe); }, true},
        {"switched off at load",
         [](Engine& e) { e.activate([](Scene& s) { s.createObject("Probe").add<HookProbe>().setEnabled(false); }); },
         true},
        {"inactive at load",
         [&](Engine& e) {
             // The object is switched off while the scene is still being built, before creation
             // hooks are due. Switching it off after activate has returned would be too late to
             // hold back the hook.
             e.activate([&](Scene& s) {
                 rootWithProbe(s);
                 s.findAnywhere("Probe")->setActive(false);
             });
         },
         false},
        {"under an inactive parent at load",
         [](Engine& e) {
             e.activate([](Scene& s) {
                 SceneObject& parent = s.createObject("Parent");
                 parent.setActive(false);
                 s.createObject("Probe", &parent).add<HookProbe>();
             });
         },
         false},
        {"added at run time to an active object",
         [](Engine& e) { e.activate([](Scene& s) { s.createObject("Probe"); }).require("Probe").add<HookProbe>(); },
         true},
        {"added at run time to an object made inactive after load",
         [](Engine& e) {
             // Here the object was active at load, but the probe is added after it is switched
             // off. What counts is the state of the object when the component is added.
             SceneObject& o = e.activate([](Scene& s) { s.createObject("Probe"); }).require("Probe");
             o.setActive(false);
             o.add<HookProbe>();
         },
         false},
        {"made at run time under an inactive parent",
         [](Engine& e) {
             Scene& s = e.activate([](Scene&) {});
             SceneObject& parent = s.createObject("Parent");
             parent.setActive(false);
             s.createObject("Probe", &parent).add<HookProbe>();
         },
         false},
    };
    for (const Case& c : cases) {
        recorder.clear();
        c.arrange(engine);
        // findAnywhere is needed because the object is inactive in several cases.
        SceneObject& probe = *scene().findAnywhere("Probe");
        EXPECT_EQ(countOf(recorder.log(), "create@0"), c.createdBeforeActivation ? 1 : 0) << c.name;
        // Activation by the object itself or by its parent.
        for (SceneObject* o = &probe; o; o = o->parent()) o->setActive(true);
        // Counts the whole log since the case began, so a probe created during arrange must not be
        // created again by the walk up through its parents.
        EXPECT_EQ(countOf(recorder.log(), "create@0"), 1) << c.name;
        // Switching off and on again must not bring back the creation hook.
        probe.setActive(false);
        probe.setActive(true);
        EXPECT_EQ(countOf(recorder.log(), "create@0"), 1) << c.name << ": creation runs once";
    }
}

TEST_F(HookTest, AnObjectMovedUnderAnActiveParentIsCreatedThen) {
    Scene& s = emptyScene();
    SceneObject& hidden = s.createObject("Hidden");
    hidden.setActive(false);
    SceneObject& probe = s.createObject("Probe", &hidden);
    probe.add<HookProbe>();
    EXPECT_TRUE(recorder.log().empty());
    // The new parent is active, so moving the probe makes it active in the hierarchy. The hook
    // runs inside this call, with no frame in between.
    probe.setParent(&s.createObject("Shown"));
    EXPECT_THAT(recorder.log(), ElementsAre("create@0"));
}

TEST_F(HookTest, TheStartHookRunsOnceBeforeTheFirstFrameHookInTheSameFrame) {
    engine.activate([](Scene& s) { s.createObject("Probe").add<HookProbe>(); });
    // Creation belongs to activation, at frame 0. Frame 1 runs the start hook and then the frame
    // hook, and frame 2 the frame hook alone.
    frames(2);
    EXPECT_THAT(recorder.log(), ElementsAre("create@0", "start@1", "frame@1", "frame@2"));
}

TEST_F(HookTest, AComponentSwitchedOffHasNoStartOrFrameHooksUntilItIsSwitchedOn) {
    HookProbe& probe = engine.activate([](Scene& s) { s.createObject("Probe").add<HookProbe>().setEnabled(false); })
                           .require("Probe")
                           .get<HookProbe>();
    // Being switched off does not hold back creation, which depends on the object being active;
    // only start and frame wait. Frames 1 to 3 pass without them, frame 4 runs both, 5 and 6 are
    // skipped, and frame 7 runs the frame hook without a second start.
    frames(3);
    EXPECT_THAT(recorder.log(), ElementsAre("create@0"));
    probe.setEnabled(true);
    frames(1);
    probe.setEnabled(false);
    frames(2);
    probe.setEnabled(true);
    frames(1);
    EXPECT_THAT(recorder.log(), ElementsAre("create@0", "start@4", "frame@4", "frame@7"));
}

TEST_F(HookTest, AnInactiveObjectsComponentsStartWhenItBecomesActive) {
    SceneObject& probe = *engine
                              .activate([](Scene& s) {
                                  SceneObject& o = s.createObject("Probe");
                                  o.add<HookProbe>();
                                  o.setActive(false);
                              })
                              .findAnywhere("Probe");
    frames(2);
    EXPECT_TRUE(recorder.log().empty());
    // Two frames have passed, so creation is stamped 2 as soon as the object is switched on, while
    // start waits for frame 3. Frame 4 adds nothing because the object is inactive again.
    probe.setActive(true);
    frames(1);
    probe.setActive(false);
    frames(1);
    EXPECT_THAT(recorder.log(), ElementsAre("create@2", "start@3", "frame@3"));
}

TEST_F(HookTest, AFailedStepEndsItsHookWhichIsReportedAndEverythingElseRunsOn) {
    struct Step {
        std::string name;
        std::function<void(Component&)> fail;
        std::string message;
    };
    // Box has one Neighbour, so index 1 asks for a second one, and the message counts from one:
    // "#2". The child's index is reported as it was passed, counting from zero.
    const Step steps[] = {
        {"lookup that finds nothing", [](Component& c) { c.scene().require("Door"); }, "no active object named 'Door'"},
        {"missing component", [](Component& c) { c.object().get<Neighbour>(1); },
         "'Box' has no component #2 of type (anonymous namespace)::Neighbour"},
        {"empty reference", [](Component&) { Ref<SceneObject>{}->setActive(true); }, "empty reference"},
        {"missing child", [](Component& c) { c.object().child(2); }, "'Box' has no child 2 (it has 0)"},
    };
    for (const char* hook : {"onCreate", "onStart", "onFrame"}) {
        for (const Step& step : steps) {
            recorder.clear();
            // Each pairing of hook and step gets a fresh scene, so a start hook that has already
            // run can't hide the next case. Neighbour is added after FailingHook and comes later
            // in the frame, where a failure that stopped the walk would be noticed.
            Scene& s = engine.activate([&](Scene& sc) {
                SceneObject& box = sc.createObject("Box");
                box.add<FailingHook>(hook, step.fail);
                box.add<Neighbour>();
            });
            Neighbour& neighbour = s.require("Box").get<Neighbour>();
            frames(2);
            const std::string where = std::string(hook) + ", " + step.name;
            const std::string prefix = "scene: Box/(anonymous namespace)::FailingHook." + std::string(hook) + ": step failed: ";
            // Creation and start are not tried again after a failure, but a failing frame hook is
            // called again in the next frame, so two frames give two attempts.
            const int times = std::string(hook) == "onFrame" ? 2 : 1;
            EXPECT_EQ(countOf(recorder.log(), std::string("before ") + hook), times) << where;
            EXPECT_EQ(countOf(recorder.log(), std::string("after ") + hook), 0) << where;
            // A failure repeated every frame is written once, and its count when it stops.
            EXPECT_EQ(recorder.diagnostics(), std::vector<std::string>{prefix + step.message}) << where;
            EXPECT_EQ(neighbour.frameCalls, 2) << where;
            // Ends the run of repeated failures, which is when the count is written. Before this
            // call the second failure in onFrame has left no line of its own.
            engine.events().closeRepeats();
            if (times == 2) EXPECT_EQ(recorder.diagnostics().back(), prefix + step.message + " (repeated 2 times)") << where;
        }
    }
}

TEST_F(HookTest, AHookThatThrowsAnythingElseIsReportedAsAnError) {
    Scene& s = emptyScene();
    // A standard exception is reported with its own text after "error: ", without the words "step
    // failed" that a failed lookup gets. The thrown 42 carries no text, so it becomes "unknown
    // error". B is reached in the same frame, so A's exception did not end the walk.
    s.createObject("A").add<FailingHook>("onFrame", [](Component&) { throw std::runtime_error("bad field"); });
    s.createObject("B").add<FailingHook>("onFrame", [](Component&) { throw 42; });
    frames(1);
    EXPECT_THAT(recorder.diagnostics(), ElementsAre("scene: A/(anonymous namespace)::FailingHook.onFrame: error: bad field",
                                                    "scene: B/(anonymous namespace)::FailingHook.onFrame: unknown error"));
}

}  // namespace
