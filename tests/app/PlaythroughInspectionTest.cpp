/*
 * Checks the script lines that look into a scene: reading, setting and calling component members
 * by name, and asking where objects point, stand and whether they are active. The fixture
 * registers a test component, and a runner given that registry resolves the names in a script
 * against it. Most tests are tables of a script and the exact text of its failure, or "(passed)",
 * and a new scene is built for each row so that no change carries over.
 */
#include <gtest/gtest.h>

#include "app/PlaythroughRunner.h"
#include "support/EngineFixture.h"

namespace {

/// A component with a field of every kind a script can read or write, and operations of every
/// argument kind.
class Dial : public Component {
public:
    bool on = false;
    int count = 0;
    // The defaults of these fields are what the first rows of the table expect, so changing one
    // here changes the table too.
    float speed = 1.5f;
    std::string label = "idle";
    Vec3 offset{0, 3, 0};
    Rgba tint{1, 0, 0, 1};
    Ref<SceneObject> target;
    std::vector<Ref<SceneObject>> targets;

    void Reset() { count = 0; }
    void Add(int n) { count += n; }
    void Aim(Ref<SceneObject> at) { target = at; }
    // The target is empty unless a script has set it, so require fails and the call ends in a
    // failed step.
    void Fail() { target.require(); }
};

class PlaythroughInspectionTest : public EngineFixture {
protected:
    PlaythroughInspectionTest() {
        // The strings are the names scripts use. Error messages list fields in the order
        // registered here but operations alphabetically, so adding a member alters the expected
        // texts. The check on speed returns a message to refuse a value and an empty string to
        // accept it.
        registry.add<Dial>("Dial")
            .field("on", &Dial::on)
            .field("count", &Dial::count)
            .field("speed", &Dial::speed, [](float v) { return v < 0 ? std::string("must be 0 or more") : std::string(); })
            .field("label", &Dial::label)
            .field("offset", &Dial::offset)
            .field("tint", &Dial::tint)
            .field("target", &Dial::target)
            .field("targets", &Dial::targets)
            .operation("Reset", &Dial::Reset)
            .operation("Add", &Dial::Add)
            .operation("Aim", &Dial::Aim)
            .operation("Fail", &Dial::Fail);
    }

    // Runs the script on the fixture's engine with a new runner and turns the outcome into text,
    // so passing and failing rows can be compared in the same way.
    std::string failureOf(const std::string& text) {
        Script script = parseScript(text, "t.play");
        PlaythroughRunner runner(engine, script);
        runner.useRegistry(registry);
        auto failure = runner.run();
        return failure ? failure->describe("t.play") : "(passed)";
    }

    /// A Dial on a new object, typed by its registered name as the loader types it.
    Dial& knob() {
        // The constructor has registered the type, so the lookup is dereferenced without a test.
        const ComponentType& type = *registry.find("Dial");
        SceneObject& knob = scene().createObject("Knob");
        // The cast holds because this type's factory was registered for Dial. Attaching under the
        // registered name is what lets a script find the component by the word Dial.
        return static_cast<Dial&>(knob.attach(type.make(scene().arenas()), type.name));
    }

    ComponentRegistry registry;
};

TEST_F(PlaythroughInspectionTest, ReadsWritesAndCallsThroughTheRegistry) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // A tolerance may follow the expected numbers: speed 1.5 fails against 1.6 alone but passes
    // with 0.2, and an offset y of 3 passes against 3.05 with 0.1. Calling Add without a number
    // adds 0, so the count stays 3 after the second call. The two spaces in the label collapse to
    // one when it is set.
    const Case cases[] = {
        {"expect field Knob Dial speed 1.5\nexpect field Knob Dial on false\nexpect field Knob Dial label idle", "(passed)"},
        {"expect field Knob Dial offset 0 3.05 0 0.1\nexpect field Knob Dial tint 1 0 0 1\nexpect field Knob Dial target none",
         "(passed)"},
        {"expect field Knob Dial speed 1.6", "t.play:1: expect field Knob Dial speed 1.6: Dial.speed on 'Knob' is 1.5"},
        {"expect field Knob Dial speed 1.6 0.2", "(passed)"},
        {"expect field Knob Dial offset 0 3", "t.play:1: expect field Knob Dial offset 0 3: a vector field takes 3 numbers and a tolerance may follow, not '0 3'"},
        {"expect field Knob Dial on yes", "t.play:1: expect field Knob Dial on yes: expected true or false, not 'yes'"},
        {"expect field Knob Dial targets none", "t.play:1: expect field Knob Dial targets none: Dial.targets on 'Knob' is a object list field, which a script cannot read"},
        {"expect field Knob Dial sped 1", "t.play:1: expect field Knob Dial sped 1: Dial has no field 'sped' (its fields: on count speed label offset tint target targets)"},
        {"expect field Knob Dail speed 1", "t.play:1: expect field Knob Dail speed 1: no component type 'Dail'"},
        {"expect field Bare Dial speed 1", "t.play:1: expect field Bare Dial speed 1: 'Bare' has no Dial"},
        {"set Knob Dial label Look  up\nexpect field Knob Dial label Look up", "(passed)"},
        {"set Knob Dial speed 4\nset Knob Dial offset 1 2 3\nexpect field Knob Dial speed 4\nexpect field Knob Dial offset 1 2 3", "(passed)"},
        {"set Knob Dial target Bare\nexpect field Knob Dial target Bare\nset Knob Dial target none\nexpect field Knob Dial target none", "(passed)"},
        {"set Knob Dial speed -1", "t.play:1: set Knob Dial speed -1: Dial.speed: must be 0 or more"},
        {"set Knob Dial count 1.5", "t.play:1: set Knob Dial count 1.5: Dial.count: '1.5' is not a whole number"},
        {"set Knob Dial tint 2 0 0", "t.play:1: set Knob Dial tint 2 0 0: Dial.tint: colour channels are 0 to 1"},
        {"set Knob Dial target Ghost", "t.play:1: set Knob Dial target Ghost: Dial.target: no object named 'Ghost' in scene -1"},
        {"call Knob Dial.Add 3\ncall Knob Dial.Add\nexpect field Knob Dial count 3\ncall Knob Dial.Reset\nexpect field Knob Dial count 0", "(passed)"},
        {"call Knob Dial.Aim Bare\nexpect field Knob Dial target Bare", "(passed)"},
        {"call Knob Dial.Reset now", "t.play:1: call Knob Dial.Reset now: Dial.Reset takes no argument"},
        {"call Knob Dial.Add three", "t.play:1: call Knob Dial.Add three: Dial.Add takes a whole number, not 'three'"},
        {"call Knob Dial.Spin", "t.play:1: call Knob Dial.Spin: Dial has no operation 'Spin' (its operations: Add Aim Fail Reset)"},
    };
    for (const Case& c : cases) {
        emptyScene();
        knob();
        // Has no Dial, so it serves both as the object where a lookup must fail and as a target
        // for references.
        scene().createObject("Bare");
        EXPECT_EQ(failureOf(c.script), c.failure) << c.script;
    }
}

TEST_F(PlaythroughInspectionTest, ACallWhoseStepFailsIsADiagnosticNotACrash) {
    emptyScene();
    knob();
    // The failed step does not end the script: the second line runs and finds the diagnostic,
    // which names the object, the component and the reason.
    EXPECT_EQ(failureOf("call Knob Dial.Fail\nexpect diagnostic Knob/Dial.call: step failed: empty reference"), "(passed)");
    // Exactly one entry, so the failure is not reported a second time on its way out.
    EXPECT_EQ(recorder.diagnostics().size(), 1u);
}

TEST_F(PlaythroughInspectionTest, ChecksWhereAnObjectPointsAndStands) {
    struct Case {
        const char* line;
        const char* failure;
    };
    // Door is turned 90 degrees about y, so its forward goes from (0, 0, 1) to (1, 0, 0). The
    // expected direction is scaled to length 1 first, which is why 5 0 0 passes too. Lid is not
    // turned: its distance from (1, 0, 0) is the square root of 2, and its up is 2 away from the
    // opposite direction. Above and below are strict, so y 2 is not above 2.
    const Case cases[] = {
        {"expect forward Door 1 0 0 0.01\nexpect forward Door 5 0 0 0.01\nexpect up Door 0 1 0 0.01", "(passed)"},
        {"expect forward Lid 1 0 0 0.1", "t.play:1: expect forward Lid 1 0 0 0.1: 'Lid' faces (0, 0, 1), 1.41421 off"},
        {"expect up Lid 0 -1 0 1", "t.play:1: expect up Lid 0 -1 0 1: 'Lid' has up (0, 1, 0), 2 off"},
        {"expect below Lid y 2.5\nexpect above Lid x -1", "(passed)"},
        {"expect above Lid y 2", "t.play:1: expect above Lid y 2: 'Lid' has y 2"},
        {"expect below Lid z 0", "t.play:1: expect below Lid z 0: 'Lid' has z 0"},
    };
    for (const Case& c : cases) {
        emptyScene();
        SceneObject& lid = scene().createObject("Lid");
        lid.setPosition({0, 2, 0});
        scene().createObject("Door").setRotation(Quat::euler({0, 90, 0}));
        EXPECT_EQ(failureOf(c.line), c.failure) << c.line;
    }
}

TEST_F(PlaythroughInspectionTest, NamesTheNthObjectOfANameInSceneOrderActiveOrNot) {
    struct Case {
        const char* line;
        const char* failure;
    };
    // Numbers start at 1 and count inactive objects as well, so the switched-off second Egg does
    // not make the third one #2. Asking for #4 fails with the number of objects that do exist.
    const Case cases[] = {
        {"expect inactive \"Egg\"#2\nexpect active \"Egg\"#3\nmove \"Egg\"#3 0 4 0\nexpect above \"Egg\"#3 y 3", "(passed)"},
        {"expect active \"Egg\"#2", "t.play:1: expect active \"Egg\"#2: 'Egg'#2 is inactive"},
        {"expect inactive \"Egg\"#1", "t.play:1: expect inactive \"Egg\"#1: 'Egg'#1 is active"},
        {"press \"Egg\"#4", "t.play:1: press \"Egg\"#4: only 3 objects named 'Egg' in scene -1"},
        {"expect position Egg 0 0 0 0\nexpect position \"Egg\"#3 0 0 0 0", "(passed)"},
    };
    for (const Case& c : cases) {
        emptyScene();
        scene().createObject("Egg");
        scene().createObject("Egg").setActive(false);
        scene().createObject("Egg").setPosition({0, 0, 0});
        EXPECT_EQ(failureOf(c.line), c.failure) << c.line;
    }
}

}  // namespace
