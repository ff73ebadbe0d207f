/*
 * Loads small content folders through ContentLibrary and checks both what reaches the running
 * scene and what a mistake is reported as. The fixture writes a build file and an assets file, and
 * a test adds the scene text before it calls load. For good content the library is then installed
 * into an Engine and a scene is activated by its index, after which the live objects are
 * inspected. For bad content load itself throws a ContentError, whose text must lead an author to
 * the file, object and field. Probe supplies fields and operations for both sides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentJson.h"
#include "engine/content/ContentLibrary.h"
#include "engine/EngineComponents.h"
#include "engine/media/Animator.h"
#include "engine/media/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/TriggerRelay.h"
#include "support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// A component with one field of every kind the loader reads.
class Probe : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 2;
    std::string label;
    Vec3 offset;
    Ref<SceneObject> target;
    Ref<Animator> animator;
    std::vector<Ref<SceneObject>> targets;
    std::shared_ptr<Material> material;
    Curve curve;
    int even = 0;
    int pokes = 0;
    std::vector<int> stepsTaken;
    void Poke() { ++pokes; }
    void Step(int by) { stepsTaken.push_back(by); }
    // Reaches through the reference that `label` names.
    void Reach() {
        // The result of name() is not used: what matters is going through the reference, which
        // fails with a message when it is empty or its target has been removed.
        if (label == "target") target->name();
        if (label == "animator") animator->enabled();
        if (label == "targets") targets.at(0)->name();
    }
};

// The constructor runs anew for each test, so registrations and files don't carry over. It leaves
// scenes/a.json unwritten although build.json lists it, so a test must write that scene before it
// loads the folder.
class ContentLibraryTest : public testing::Test {
protected:
    ContentLibraryTest() {
        registerEngineComponents(registry);
        // The names given here are the ones the JSON uses. The extra function on "even" returns
        // the complaint as text, which the loader puts after the field's name: 3 is reported as
        // "field 'even': must be even".
        registry.add<Probe>("Probe")
            .field("flag", &Probe::flag)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("offset", &Probe::offset)
            .field("target", &Probe::target)
            .field("animator", &Probe::animator)
            .field("targets", &Probe::targets)
            .field("material", &Probe::material)
            .field("curve", &Probe::curve)
            .field("even", &Probe::even, [](int v) { return v % 2 == 0 ? "" : std::string("must be even"); })
            .operation("Poke", &Probe::Poke)
            .operation("Step", &Probe::Step)
            .operation("Reach", &Probe::Reach);
        // The folder has to exist before a scene is written, since an ofstream does not create
        // missing directories.
        fs::create_directories(folder / "scenes");
        write("build.json", R"({"scenes": ["scenes/a.json"], "assets": "assets.json"})");
        write("assets.json", R"({"materials": {"red": {"color": [1, 0, 0, 1]}}})");
    }
    // Replaces the file if it exists. The stream is a temporary, so it is flushed and closed at
    // the end of the statement and a following load reads the whole text.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    /// The scene file holds one object "Holder" with the given component JSON and a few others.
    void sceneWith(const std::string& component) {
        // The component text is pasted into the list as it is, so a caller can pass several
        // components separated by commas. Door has an Animator and Panel below it for references
        // to point at, and Holder is listed after them.
        write("scenes/a.json", R"({"objects": [
            {"name": "Door", "components": [{"type": "Animator"}], "children": [{"name": "Panel"}]},
            {"name": "Holder", "components": [)" + component + R"(]}
        ]})");
    }

    // Loads without installing, so a message returned here comes from reading and checking the
    // content alone. "no error" then fails the caller's search for the expected text.
    std::string errorOf(const std::string& component) {
        sceneWith(component);
        try {
            ContentLibrary::load(folder.path(), registry);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "no error";
    }

    ComponentRegistry registry;
    TemporaryFolder folder;
};

TEST_F(ContentLibraryTest, FieldsOfEveryKindAreReadAndReferencesResolved) {
    // The references take three forms: a path ("Door/Panel"), a bare name ("Door") and "." for the
    // object that holds the component. The curve lists its keys out of order and leaves the
    // tangents out of one, so that sorting and defaults show in the result.
    sceneWith(R"({"type": "Probe", "flag": true, "count": 3, "speed": 0.5, "label": "hi", "offset": [1, 2, 3],
                 "target": "Door/Panel", "animator": "Door", "targets": ["Door", "."], "material": "red",
                 "curve": [[1, 0.5], [0, 0, 2, 3]], "even": 4},
                {"type": "Button", "onClick": {"object": "Holder", "component": "Probe", "operation": "Poke"}},
                {"type": "TriggerRelay", "onEnter": {"object": "Holder", "component": "Probe", "operation": "Step", "argument": -3}})");
    auto library = ContentLibrary::load(folder.path(), registry);
    Engine engine;
    library->installInto(engine);
    // Scenes are activated by their place in the build file's list; 0 is scenes/a.json. Holder can
    // be looked up only after this.
    engine.activate(0);
    auto& probe = engine.scene().require("Holder").get<Probe>();
    EXPECT_TRUE(probe.flag);
    EXPECT_EQ(probe.count, 3);
    EXPECT_EQ(probe.speed, 0.5f);
    EXPECT_EQ(probe.label, "hi");
    EXPECT_EQ(probe.offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(probe.target->path(), "Door/Panel");
    EXPECT_EQ(&probe.animator->object(), engine.scene().find("Door"));
    ASSERT_EQ(probe.targets.size(), 2u);
    // Compares addresses, so "." must lead to this very Holder and not to an equal copy.
    EXPECT_EQ(probe.targets[1].get(), &probe.object());
    EXPECT_EQ(probe.material->color(), (Rgba{1, 0, 0, 1}));
    EXPECT_EQ(probe.curve, Curve({{0, 0, 2, 3}, {1, 0.5f, 0, 0}})) << "keys sorted, tangents 0 unless given";
    EXPECT_EQ(probe.even, 4);
    engine.scene().require("Holder").get<Button>().press();
    EXPECT_EQ(probe.pokes, 1);
    BoundCall& step = engine.scene().require("Holder").get<TriggerRelay>().onEnter;
    // The bound call is run directly, without a trigger being entered. Its second argument is
    // null, yet Step receives -3, so the configured number is already part of the operation.
    step.operation(*step.target, nullptr);
    EXPECT_EQ(probe.stepsTaken, std::vector<int>{-3}) << "a control passes its whole-number argument";
}

TEST_F(ContentLibraryTest, MistakesNameTheFileObjectComponentAndField) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // Each case has one mistake. The count 4294967297 is 2^32 + 1, which would turn into 1 if it
    // were cut to 32 bits before the range check, and 1e39 is more than a float can hold. The Step
    // and Poke cases put a Probe beside the Button, because the argument is checked only once the
    // operation has been found.
    const Case cases[] = {
        {R"({"type": "Probe", "sped": 1})", "object 'Holder', component 'Probe', field 'sped': unknown field"},
        {R"({"type": "Probe", "target": "Dor"})", "field 'target': refers to an object 'Dor' that does not exist"},
        {R"({"type": "Probe", "speed": "fast"})", "field 'speed': must be a number, not text"},
        {R"({"type": "Probe", "count": 1.5})", "field 'count': must be a whole number, not a number"},
        {R"({"type": "Probe", "animator": "Holder"})", "field 'animator': object 'Holder' has no Animator"},
        {R"({"type": "Probe", "material": "blue"})", "field 'material': refers to an asset 'blue'"},
        {R"({"type": "Prob"})", "object 'Holder', component 'Prob': unknown component type"},
        {R"({"type": "Probe", "count": 4294967297})", "field 'count': must be a whole number from -2147483648 to 2147483647"},
        {R"({"type": "Probe", "speed": 1e39})", "field 'speed': is 1e+39, beyond the ±1000000 a number in content may be"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "field 'direction': must be from 0 to 2, not 3"},
        {R"({"type": "Probe", "curve": 0.5})", "field 'curve': must be a list of keys, each [time, value] or"},
        {R"({"type": "Probe", "curve": [[0, 1, 2]]})", "field 'curve': must be a list of keys"},
        {R"({"type": "Probe", "curve": [[0, "a"]]})", "field 'curve': must be a list of keys"},
        {R"({"type": "Probe", "even": 3})", "component 'Probe', field 'even': must be even"},
        {R"({"type": "Button", "onClick": {"object": "Holder", "component": "Probe", "operation": "Poke"}})",
         "field 'onClick': object 'Holder' has no component 'Probe'"},
        {R"({"type": "Button", "onClick": {"object": "Door", "component": "Animator", "operation": "Open"}})",
         "field 'onClick': 'Animator' has no operation 'Open'"},
        {R"({"type": "Probe"}, {"type": "Button", "onClick": {"object": "Holder", "component": "Probe", "operation": "Step", "argument": "Door"}})",
         "field 'onClick': 'Probe.Step' takes a whole number as its 'argument', not text"},
        {R"({"type": "Probe"}, {"type": "Button", "onClick": {"object": "Holder", "component": "Probe", "operation": "Step", "argument": 1.5}})",
         "field 'onClick': 'Probe.Step' takes a whole number as its 'argument', not a number"},
        {R"({"type": "Probe"}, {"type": "Button", "onClick": {"object": "Holder", "component": "Probe", "operation": "Poke", "argument": 2}})",
         "field 'onClick': 'Probe.Poke' takes no argument; leave 'argument' out"},
    };
    for (const Case& c : cases) {
        std::string error = errorOf(c.component);
        // The file is looked for by its full path, apart from the rest of the message, because the
        // temporary folder's name is not known in advance.
        EXPECT_NE(error.find((folder / "scenes/a.json").string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(ContentLibraryTest, AFailedStepThroughAConfiguredReferenceNamesItsComponentObjectAndField) {
    struct Case {
        const char* fields;
        const char* failure;
    };
    // The three cases are a reference configured as null, one to a component of Door, and one
    // inside a list. The first fails from the start; the other two are valid at load and fail only
    // after Door is gone. The list case must also give the element's index.
    const Case cases[] = {
        {R"("label": "target", "target": null)", "field 'target' of Probe on Holder is empty"},
        {R"("label": "animator", "animator": "Door")", "field 'animator' of Probe on Holder refers to a removed target"},
        {R"("label": "targets", "targets": ["Door"])", "element 0 of field 'targets' of Probe on Holder refers to a removed target"},
    };
    for (const Case& c : cases) {
        sceneWith(std::string(R"({"type": "Probe", )") + c.fields + R"(},
                  {"type": "Button", "onClick": {"object": "Holder", "component": "Probe", "operation": "Reach"}})");
        auto library = ContentLibrary::load(folder.path(), registry);
        Engine engine;
        library->installInto(engine);
        engine.activate(0);
        std::vector<std::string> diagnostics;
        // Subscribed after activation, so the list holds only what is reported from here on: the
        // failure that the press below causes.
        engine.events().subscribe([&](const EngineEvent& e) {
            if (e.kind == EventKind::Diagnostic) diagnostics.push_back(e.subject);
        });
        // Destroying marks the object, and it is gone at the end of a frame. The frame that
        // follows is therefore needed before the press, or the references would still find their
        // target.
        engine.scene().require("Door").destroy();
        engine.frame(1.0f / 60);
        // The press must return normally: the failed step inside Reach comes out as a diagnostic,
        // not as an exception that would end the test.
        engine.scene().require("Holder").get<Button>().press();
        // Stops the test here if the count is wrong, because the next line reads element 0.
        ASSERT_EQ(diagnostics.size(), 1u) << c.fields;
        EXPECT_EQ(diagnostics[0], std::string("scenes/a.json: Holder/Button.press: step failed: ") + c.failure);
    }
}

TEST_F(ContentLibraryTest, UnknownNamesListTheKnownOnesNearestFirstAndObjectsAreNamedByTheirPath) {
    struct Case {
        const char* objects;
        const char* expected;
    };
    // Unlike the cases for sceneWith, these are whole objects. A child without a name can't be put
    // in a path by name, so it is given by its index from 0: the second child of Canvas is
    // "Canvas/children[1]".
    const Case cases[] = {
        {R"({"name": "Egg", "posiiton": [0, 0, 0]})",
         "object 'Egg': unknown key 'posiiton' in an object (did you mean 'position'? known keys, nearest first: position,"},
        {R"({"name": "Canvas", "children": [{"name": "Panel"}, {"tag": "x"}]})",
         "object 'Canvas/children[1]': every object needs a 'name' as text"},
        {R"({"name": "Egg", "components": [{"type": "BoxColider"}]})",
         "object 'Egg', component 'BoxColider': unknown component type (did you mean 'BoxCollider'? known component types, "
         "nearest first: BoxCollider,"},
        {R"({"name": "Egg", "components": [{"type": "Probe", "sped": 1}]})",
         "field 'sped': unknown field (did you mean 'speed'? known fields, nearest first: speed,"},
        {R"({"name": "Egg", "components": [{"type": "Probe", "material": "rde"}]})",
         "refers to an asset 'rde' that no assets file or scene defines (did you mean 'red'? known materials, nearest first: red)"},
        {R"({"name": "Egg 2", "template": "egg"})",
         "object 'Egg 2': no template named 'egg' (did you mean 'Egg'? known templates, nearest first: Egg)"},
        {R"({"name": "Egg", "components": [{"type": "Button", "onClick": {"object": "Egg", "component": "Animatr", "operation": "x"}}]})",
         "calls an unknown component type 'Animatr' (did you mean 'Animator'?"},
    };
    // Replaces the fixture's assets with a single material and a single template, so the list of
    // known names in those messages is complete and can be matched up to its closing bracket.
    write("assets.json", R"({"materials": {"red": {"color": [1, 0, 0, 1]}}, "templates": {"Egg": {"name": "Egg"}}})");
    for (const Case& c : cases) {
        write("scenes/a.json", std::string(R"({"objects": [)") + c.objects + "]}");
        std::string error = "no error";
        try {
            ContentLibrary::load(folder.path(), registry);
        } catch (const ContentError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Guards against a message that prints '?' where a name belongs.
        EXPECT_EQ(error.find("'?'"), std::string::npos) << error;
    }
}

TEST_F(ContentLibraryTest, BrokenFilesAreReportedWithTheirName) {
    write("scenes/a.json", R"({"objects": [ {"name": "A", )");
    try {
        ContentLibrary::load(folder.path(), registry);
        FAIL() << "a truncated scene loaded";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("a.json: not valid JSON"), std::string::npos) << e.what();
    }
    // The scene is listed but was not written, so this load must fail on the missing file. The
    // assets entry is left out here.
    write("build.json", R"({"scenes": ["scenes/missing.json"]})");
    EXPECT_THROW(ContentLibrary::load(folder.path(), registry), ContentError);
}

TEST_F(ContentLibraryTest, TheFirstLevelIsReadFromTheBuildFileAndMustBeOneOfItsScenes) {
    sceneWith(R"({"type": "Probe"})");
    write("scenes/b.json", R"({"objects": []})");
    // The fixture's build file has no "firstLevel", and the result is 2 although only one scene is
    // listed. The range check therefore applies to a value the file states, not to this default.
    EXPECT_EQ(ContentLibrary::load(folder.path(), registry)->firstLevel(), 2);  // as the menus have always assumed
    write("build.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"], "firstLevel": 1})");
    Engine engine;
    ContentLibrary::load(folder.path(), registry)->installInto(engine);
    EXPECT_EQ(engine.scenes().firstLevel(), 1);

    // With two scenes the valid values are 0 and 1. These are one past the end, below zero, not
    // whole, and a digit given as text.
    const char* const wrong[] = {R"(2)", R"(-1)", R"(1.5)", R"("1")"};
    for (const char* value : wrong) {
        // The value is pasted in without quotes of its own, so "1" reaches the loader as text and
        // 2 as a number.
        write("build.json", std::string(R"({"scenes": ["scenes/a.json", "scenes/b.json"], "firstLevel": )") + value + "}");
        try {
            ContentLibrary::load(folder.path(), registry);
            ADD_FAILURE() << value << " was taken";
        } catch (const ContentError& e) {
            const std::string error = e.what();
            EXPECT_NE(error.find((folder / "build.json").string() + ": field 'firstLevel': must be a whole number"), std::string::npos) << error;
        }
    }
}

TEST_F(ContentLibraryTest, TemplatesGiveCopiesWhoseOwnKeysWin) {
    // Both objects start from the same template. Egg 1 replaces the name alone, while Egg 2 also
    // replaces the position, [0, 1, 0] by [5, 1, 0]; the tag and the Animator must still come from
    // the template.
    write("scenes/a.json", R"({
        "templates": {"Egg": {"name": "Egg", "tag": "Egg", "position": [0, 1, 0], "components": [{"type": "Animator"}]}},
        "objects": [{"template": "Egg", "name": "Egg 1"}, {"template": "Egg", "name": "Egg 2", "position": [5, 1, 0]}]})");
    auto library = ContentLibrary::load(folder.path(), registry);
    Engine engine;
    library->installInto(engine);
    engine.activate(0);
    SceneObject& second = engine.scene().require("Egg 2");
    EXPECT_EQ(second.tag(), "Egg");
    EXPECT_EQ(second.position(), (Vec3{5, 1, 0}));
    EXPECT_NE(engine.scene().require("Egg 1").find<Animator>(), nullptr);
}

TEST_F(ContentLibraryTest, EachSceneLoadGetsItsOwnMaterialsAndInactiveObjectsWaitForActivation) {
    write("scenes/a.json", R"({"objects": [
        {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "red"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Animator"}]}]})");
    auto library = ContentLibrary::load(folder.path(), registry);
    Engine engine;
    library->installInto(engine);
    engine.activate(0);
    auto& renderer = engine.scene().require("Box").get<MeshRenderer>();
    // Turns this scene's red material blue. If the library handed the same material to each
    // activation, the scene activated again below would show blue instead of the red in the assets
    // file.
    renderer.material->setColor({0, 0, 1, 1});
    // find passes over inactive objects, so Hidden is there but is not returned.
    EXPECT_EQ(engine.scene().find("Hidden"), nullptr);
    engine.activate(0);
    // Looked up again, since the second activation builds a new scene and the earlier reference
    // belongs to the old one.
    EXPECT_EQ(engine.scene().require("Box").get<MeshRenderer>().material->color(), (Rgba{1, 0, 0, 1}));
}

// A chain of objects each the only child of the one before.
std::string chainOfObjects(int depth) {
    // The first loop opens an object and its list of children per level, and the second closes as
    // many. Depth 2 gives L0 holding L1, whose list of children is empty.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

TEST_F(ContentLibraryTest, ObjectsNestUpToTheLimitAndDeeperIsRefusedWithThePathWhereItHappened) {
    write("scenes/a.json", chainOfObjects(ContentLimits::kObjectDepth));
    auto library = ContentLibrary::load(folder.path(), registry);
    Engine engine;
    library->installInto(engine);
    engine.activate(0);
    EXPECT_NE(engine.scene().findAnywhere("L0/L1/L2"), nullptr);

    write("scenes/a.json", chainOfObjects(ContentLimits::kObjectDepth + 1));
    // Builds the path of the deepest object still allowed. With a limit of 256 it runs from L0 to
    // L255, and the error is reported there because L256, its child, is one level too many.
    std::string path = "L0";
    for (int i = 1; i < ContentLimits::kObjectDepth; ++i) path += "/L" + std::to_string(i);
    try {
        ContentLibrary::load(folder.path(), registry);
        FAIL() << "too deep a scene loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), (folder / "scenes/a.json").string() + ": object '" + path +
                                             "': objects nest deeper than 256 levels here");
    }
}

TEST_F(ContentLibraryTest, TemplatesThatMultiplyAreStoppedBeforeTheyFillMemory) {
    // Each template holds ten of the next: ten to the eighth objects if nothing stopped it.
    std::string templates;
    for (int level = 0; level < 8; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i) children += std::string(i ? ", " : "") + R"({"template": "T)" + std::to_string(level + 1) + R"("})";
        templates += R"("T)" + std::to_string(level) + R"(": {"name": "n", "children": [)" + (level < 7 ? children : "") + "]}, ";
    }
    // Each entry built above ends in a comma, so T8 has to come last to keep the JSON valid. A
    // single use of T0 in "objects" sets off the whole expansion.
    write("scenes/a.json", R"({"templates": {)" + templates + R"("T8": {"name": "leaf"}}, "objects": [{"template": "T0"}]})");
    try {
        ContentLibrary::load(folder.path(), registry);
        FAIL() << "the scene loaded";
    } catch (const ContentError& e) {
        // Only the file and the start of an object's path are checked, so the test does not depend
        // on which object the loader has reached when it stops.
        EXPECT_NE(std::string(e.what()).find((folder / "scenes/a.json").string() + ": object '"), std::string::npos) << e.what();
    }
}

TEST_F(ContentLibraryTest, ShapesScaledToNothingAndReferencesThatMatchTwoObjectsAreRefused) {
    // Shelf has no shape itself; its zero height matters because Box below it has a collider.
    // './Lid' is looked up among Chest's own children and fits two of them. In the last case only
    // one Door has an Animator, but that does not settle which is meant: the name alone must be
    // unique.
    const std::pair<std::string, std::string> cases[] = {
        {R"([{"name": "Shelf", "scale": [1, 0, 1], "children": [{"name": "Box", "components": [{"type": "BoxCollider"}]}]}])",
         "object 'Shelf', field 'scale': a zero scale above 'Shelf/Box', which has a collider or a body"},
        {R"([{"name": "Chest", "children": [{"name": "Lid"}, {"name": "Lid"}],
              "components": [{"type": "Probe", "target": "./Lid"}]}])",
         "field 'target': './Lid': 'Chest' has 2 children named 'Lid'; give them different names"},
        {R"([{"name": "Door", "components": [{"type": "Animator"}]}, {"name": "Door"},
             {"name": "Holder", "components": [{"type": "Probe", "animator": "Door"}]}])",
         "field 'animator': 'Door' names 2 objects; use its path"},
    };
    for (const auto& [objects, expected] : cases) {
        write("scenes/a.json", R"({"objects": )" + objects + "}");
        try {
            ContentLibrary::load(folder.path(), registry);
            ADD_FAILURE() << objects << " loaded";
        } catch (const ContentError& e) {
            // Position 0 means the message begins with the file, so nothing may be put in front of
            // it.
            EXPECT_EQ(std::string(e.what()).find((folder / "scenes/a.json").string() + ": object '"), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
