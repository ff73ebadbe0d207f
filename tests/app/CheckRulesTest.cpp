/*
 * Breaks copies of the bundled scenes in small ways and checks what the `check` command says about
 * them. The helpers at the top find an object or component in a scene's JSON and return it by
 * reference, so a test's lambda changes the document in place. `edit` applies such a lambda to a
 * fresh parse of the bundled scene and writes the result into the fixture's own folder, and
 * `check` then runs the command on that folder for one build index. Exit status 0 means passed, 1
 * means findings that fail the check, and 2 means a value the loader refuses; findings are read
 * from `out`, refusals from `err`.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/CommandLine.h"
#include "support/TemporaryFolder.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// The object called `name` anywhere in `objects`.
json* find(json& objects, const std::string& name) {
    // Searches depth first in document order: an object is compared before its children, and its
    // whole subtree before its next sibling, so the first of several equal names wins. The pointer
    // leads into the document itself and stays good only until the arrays holding the object are
    // changed.
    for (json& o : objects) {
        // An object without a name compares as "" and so does not match a real name.
        if (o.value("name", "") == name) return &o;
        if (auto children = o.find("children"); children != o.end())
            if (json* found = find(*children, name)) return found;
    }
    // Null lets the recursion go on with the next sibling; `object` turns a null from the
    // outermost call into an exception.
    return nullptr;
}

// The object called `name`, or at the path "Parent/Child".
json& object(json& scene, const std::string& name) {
    json* found = nullptr;
    json* objects = &scene["objects"];
    // Takes the path one part at a time. For "Wheel 1/Digit", 13 characters long, the first pass
    // finds the slash at 7 and looks up "Wheel 1"; `from` becomes 8, and the second pass takes
    // "Digit" up to the end. `from` is then 14 and the loop stops. A name without a slash needs
    // one pass.
    for (std::size_t from = 0; from <= name.size();) {
        const std::size_t slash = std::min(name.find('/', from), name.size());
        // Each part is searched at any depth below the one before it, so a path may leave out
        // levels in between.
        found = find(*objects, name.substr(from, slash - from));
        // Throwing makes a test fail when the bundled scene no longer has the object, instead of
        // leaving the level unchanged and the lambda without effect.
        if (!found) throw std::runtime_error("no object " + name);
        from = slash + 1;
        // Only done when another part follows. An object without children gets a null "children"
        // entry here, which the next search walks as empty, ending in the exception above.
        if (from <= name.size()) objects = &(*found)["children"];
    }
    return *found;
}

json& component(json& scene, const std::string& objectName, const std::string& type) {
    // Returns the first component of the type, by reference: callers assign to its fields or erase
    // them, and the change lands in the scene.
    for (json& c : object(scene, objectName)["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error(objectName + " has no " + type);
}

void drop(json& scene, const std::string& objectName, const std::string& type) {
    json& components = object(scene, objectName)["components"];
    for (auto it = components.begin(); it != components.end(); ++it)
        if ((*it)["type"] == type) {
            // Erasing from the array invalidates the iterator, so the function returns at once.
            // Only the first component of the type goes; a second one of the same type would stay.
            components.erase(it);
            return;
        }
    throw std::runtime_error(objectName + " has no " + type);
}

// The bundled content copied to a folder of the test's own, one scene changed at a time.
class CheckRulesTest : public testing::Test {
protected:
    // `folder` is a member and so exists before this body runs. Working on a copy leaves the
    // bundled files unchanged for the other tests.
    CheckRulesTest() { fs::copy(HOLDPOINT_CONTENT_DIR, folder.path(), fs::copy_options::recursive); }

    void edit(const std::string& scene, const std::function<void(json&)>& change) {
        const fs::path file = folder / "scenes" / scene;
        // Reads the bundled scene, not the copy in the folder, so edits never add up: a second
        // edit of the same scene replaces the first. Changes that must hold together belong in one
        // lambda.
        json document = json::parse(std::ifstream(original(scene)));
        change(document);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a check reads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << document.dump(1);
    }
    static fs::path original(const std::string& scene) { return fs::path(HOLDPOINT_CONTENT_DIR) / "scenes" / scene; }
    // Overwriting has to be asked for, as copy_file otherwise fails on the scene file that is
    // already there.
    void restore(const std::string& scene) { fs::copy_file(original(scene), folder / "scenes" / scene, fs::copy_options::overwrite_existing); }

    int check(int scene, bool strict = false) {
        // The first entry stands for the program name, as in a real argv.
        std::vector<std::string> args{"holdpoint", "check", "--content", folder.path().string(), "--scene", std::to_string(scene)};
        if (strict) args.push_back("--strict");
        // Filled only once `args` is complete: adding another string could move the earlier ones
        // and leave these pointers dangling.
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        // Both streams are emptied first, so that a text found after the call comes from this run
        // and not from an earlier one.
        out.str({});
        err.str({});
        return runHoldpoint(static_cast<int>(argv.size()), argv.data(), out, err);
    }

    TemporaryFolder folder;
    std::ostringstream out, err;
};

// One row of the rule table. `fault` only labels failure messages, and `finding` is a piece of
// text that must occur in the output. `scene` and `buildIndex` must mean the same level, since the
// file is edited by name but checked by index; if they disagreed, the check would look at an
// unedited level. Rows that leave `warning` out expect an error.
struct Case {
    const char* fault;
    const char* scene;
    int buildIndex;
    std::function<void(json&)> change;
    const char* finding;
    bool warning = false;
};

// One broken level per rule, each a mistake a designer made: errors fail the check, warnings
// only under --strict; either way the line says where and what to do.
TEST_F(CheckRulesTest, EachRuleFindsItsMistakeInAnOtherwiseCleanLevel) {
    // Several warning rows use a sensible value in the wrong unit. A door of 1500 ms takes 1.5 s,
    // but read as seconds it takes 25 minutes, over the five-minute limit; 1.05 radians is about
    // 60 degrees, but read as degrees it is a keyhole; {-200, 15, -1600} in centimetres is {-2,
    // 0.15, -16} in metres. Some findings stop inside a number, such as "lies 1", so the remaining
    // digits are not fixed by the test. The row for a doubled name adds one "MovingWood" to the
    // level's own, which gives the 2 in its text.
    const Case cases[] = {
        {"a remote without its pick-up", "level3.json", 4, [](json& s) { drop(s, "Remote", "PickUpController"); },
         "object 'Remote': is tagged 'Remot', so a tap on it asks for its PickUpController, and it has none"},
        {"a remote box without a renderer", "level3.json", 4,
         [](json& s) { object(s, "Box1")["components"] = json::parse(R"([{"type": "BoxCollider"}, {"type": "AudioSource"}])"); },
         "object 'Box1': is a 'Box1' box of the remote's chain, which turns it green, sounds it: add a MeshRenderer"},
        {"a remote box without the child it lights", "level3.json", 4, [](json& s) { object(s, "Box")["children"] = json::array(); },
         "object 'Box': is a 'Box' box of the remote's chain, which turns it green, sounds it and lights its first child: add a "
         "first child to light"},
        {"a pane without a mesh holder", "glass.json", 5, [](json& s) { drop(s, "Pane (wide)", "MeshHolder"); },
         "object 'Pane (wide)', component 'BreakableWindow': needs a MeshHolder"},
        {"a zero-gravity state without a reference", "zerog.json", 7,
         [](json& s) { component(s, "Player", "MovementController").erase("reference"); },
         "component 'ZeroGravity': its MovementController has no 'reference'"},
        {"an unknown controller state", "level1.json", 2,
         [](json& s) { component(s, "Player", "MovementController")["initialState"] = "Flying"; },
         "component 'MovementController', field 'initialState': names no state of its object ('Flying'; its states: WalkingState)"},
        {"a character with no state", "level1.json", 2, [](json& s) { drop(s, "Player", "WalkingState"); },
         "component 'MovementController': has no movement state on its object"},
        {"a dynamic body on the player", "level1.json", 2,
         [](json& s) { object(s, "Player")["components"].push_back({{"type", "RigidBody"}}); },
         "object 'Player', component 'CharacterMotor': shares its object with a RigidBody that is not kinematic"},
        {"the remote without its opener", "level3.json", 4, [](json& s) { drop(s, "Remote", "Remot"); },
         "object 'Remote', component 'PickUpController': needs a Remot on its own object"},
        {"a chain box without its tag", "level3.json", 4, [](json& s) { object(s, "Box1").erase("tag"); },
         "object 'Box1', field 'tag': is on layer 9, which the remote reaches (its 'BoxOpen'), but carries no box tag"},
        {"a finish that is not a trigger", "level1.json", 2,
         [](json& s) { component(s, "Finish", "BoxCollider")["isTrigger"] = false; },
         "object 'Finish': is tagged 'Finish' but has no BoxCollider with isTrigger: true"},
        {"an agent that cannot walk", "level4.json", 6, [](json& s) { component(s, "Hall Enemy", "NavAgent")["speed"] = 0; },
         "object 'Hall Enemy', component 'NavAgent', field 'speed': is 0: the agent never moves"},
        {"an enemy without its tag", "level4.json", 6, [](json& s) { object(s, "Hall Enemy").erase("tag"); },
         "component 'EnemyAiTutorial': needs the tag 'Enemy' on its own object"},
        {"an enemy with no ground", "level4.json", 6,
         [](json& s) { component(s, "Hall Enemy", "EnemyAiTutorial")["whatIsGround"] = 0; },
         "component 'EnemyAiTutorial', field 'whatIsGround': is 0, no layer"},
        {"a remote on the layer taps skip", "level3.json", 4, [](json& s) { object(s, "Remote")["layer"] = 2; },
         "object 'Remote', field 'layer': is 2, which taps skip"},
        {"a zero-gravity room without its tag", "zerog.json", 7, [](json& s) { object(s, "Weightless Room").erase("tag"); },
         "component 'ZeroGravity', field 'triggerTag': no trigger volume is tagged 'ZeroGravity'"},
        {"a zero-gravity state without a trigger tag", "zerog.json", 7,
         [](json& s) { component(s, "Player", "ZeroGravity").erase("triggerTag"); },
         "field 'triggerTag': is empty, and the controller starts in WalkingState: the state never becomes current"},
        {"a name a lookup uses, twice", "level3.json", 4,
         [](json& s) { s["objects"].push_back({{"name", "MovingWood"}, {"position", {8, 0.5, -3}}}); },
         "looks up the object named 'MovingWood' (the obstacle a 'Box3' box starts), but 2 active objects have that name"},
        {"a wheel whose label is no digit", "level2.json", 3,
         [](json& s) { component(s, "Wheel 1/Digit", "TextLabel3D")["text"] = "seven"; },
         "component 'buttonLock1', field 'M_text': its label's text \"seven\" is not a whole number"},
        {"a door's duration in milliseconds", "level3.json", 4,
         [](json& s) { component(s, "BigDoor (1)", "AnimatedMotion")["seconds"] = 1500; },
         "warning: scenes/level3.json: object 'BigDoor (1)', component 'AnimatedMotion', field 'seconds': is 1500 seconds, over "
         "five minutes",
         true},
        {"a camera turned in radians", "level1.json", 2, [](json& s) { object(s, "Main Camera")["rotation"] = {0.6, 0, 0}; },
         "object 'Main Camera', field 'rotation': every angle is under a whole turn in radians", true},
        {"a field of view in radians", "level1.json", 2, [](json& s) { component(s, "Main Camera", "Camera")["fieldOfView"] = 1.05; },
         "component 'Camera', field 'fieldOfView': is 1.05 degrees, a keyhole", true},
        {"a remote placed in centimetres", "level3.json", 4, [](json& s) { object(s, "Remote")["position"] = {-200, 15, -1600}; },
         "object 'Remote', field 'position': lies 1", true},
        {"a ball of hundreds of kilograms", "glass.json", 5, [](json& s) { component(s, "Ball", "RigidBody")["mass"] = 500; },
         "object 'Ball', component 'RigidBody', field 'mass': is 500 kg", true},
        {"splinters on layer 0", "glass.json", 5, [](json& s) { component(s, "Pane (wide)", "BreakableWindow").erase("layer"); },
         "component 'BreakableWindow', field 'layer': is 0: the break stops every object on layer 0 colliding", true},
        {"a jump over every wall", "level1.json", 2, [](json& s) { component(s, "Player", "WalkingState")["jumpSpeed"] = 20; },
         "object 'Player', component 'WalkingState', field 'jumpSpeed': makes a jump rise 20.", true},
        {"a pane turned about x", "glass.json", 5, [](json& s) { object(s, "Pane (wide)")["rotation"] = {20, 0, 0}; },
         "object 'Pane (wide)', field 'rotation': is turned about x or z", true},
    };
    for (const Case& c : cases) {
        edit(c.scene, c.change);
        // Kept in a variable because the expected status depends on the kind of row, while the
        // finding must be printed in both.
        const int status = check(c.buildIndex);
        EXPECT_NE(out.str().find(c.finding), std::string::npos) << c.fault << ":\n" << out.str() << err.str();
        // A warning has to show both sides: the same edited level passes by default and fails
        // under --strict.
        if (c.warning) {
            EXPECT_EQ(status, 0) << c.fault << ": a warning alone passes\n" << out.str();
            EXPECT_NE(out.str().find("no errors"), std::string::npos) << c.fault << ":\n" << out.str();
            // Must come last in this branch: this second run empties `out`, which the expectations
            // above still read.
            EXPECT_EQ(check(c.buildIndex, true), 1) << c.fault << ": --strict fails on a warning";
        } else {
            EXPECT_EQ(status, 1) << c.fault << ":\n" << out.str() << err.str();
        }
        // Puts the bundled scene back, so that no more than one scene differs from the bundle
        // while a row is checked. The expectations above do not stop the test when they fail, so
        // this also runs after a failed row.
        restore(c.scene);
    }
}

// Values that send a character out of any level are refused as the loader refuses any value out
// of its field's range: exit 2, the file, object, field and range named.
TEST_F(CheckRulesTest, WalkingValuesThatLeaveTheLevelAreRefusedWithTheirRange) {
    // The values lie outside the ranges on either side: 1e6 is over each maximum, -1 is under the
    // 0 of `jumpSpeed`, and 0 is under the 2 of `gravity`. The message has to print 1e6 in full,
    // as 1000000.
    const struct {
        const char* field;
        double value;
        const char* refusal;
    } cases[] = {
        {"speed", 1e6, "field 'speed': must be from 0 to 30, not 1000000"},
        {"jumpSpeed", 1e6, "field 'jumpSpeed': must be from 0 to 30, not 1000000"},
        {"jumpSpeed", -1, "field 'jumpSpeed': must be from 0 to 30, not -1"},
        {"gravity", 1e6, "field 'gravity': must be from 2 to 100, not 1000000"},
        {"gravity", 0, "field 'gravity': must be from 2 to 100, not 0"},
    };
    for (const auto& c : cases) {
        edit("level1.json", [&](json& s) { component(s, "Player", "WalkingState")[c.field] = c.value; });
        // Status 2 tells a refused value from a finding, which gives 1, and the text is therefore
        // looked for in `err` and not in `out`.
        EXPECT_EQ(check(2), 2) << c.field << " " << c.value;
        EXPECT_NE(err.str().find("scenes/level1.json: object 'Player', component 'WalkingState', " + std::string(c.refusal)),
                  std::string::npos)
            << err.str();
    }
    // Once after the loop is enough, as each edit starts again from the bundled scene and replaces
    // the value set before it.
    restore("level1.json");
}

// What a pane needs depends on how it breaks: a collision breaks one with useCollision on, so it
// needs no drone; without a breaking sound it needs no audio source.
TEST_F(CheckRulesTest, APaneIsAskedOnlyForWhatItsWayOfBreakingNeeds) {
    // All the changes are made in one edit, because a second call would start from the bundled
    // scene and undo the first. The wide pane loses its breaking sound together with its audio
    // source, the side pane is set to break by collision, and the drone loses its tag.
    edit("glass.json", [](json& s) {
        component(s, "Pane (wide)", "BreakableWindow").erase("breakingSound");
        drop(s, "Pane (wide)", "AudioSource");
        component(s, "Pane (side)", "BreakableWindow")["useCollision"] = true;
        object(s, "Drone100").erase("tag");
        for (const char* pane : {"Pane (wide)", "Pane (side)", "Pane (small)", "Pane (strong)"}) {
            json& components = object(s, pane)["components"];
            // Removes the trigger boxes while walking the array: erase returns the element after
            // the removed one, otherwise the iterator steps on by one, and end() is read anew
            // because erasing moves it. A box without "isTrigger" counts as solid and stays.
            for (auto it = components.begin(); it != components.end();)
                it = (*it)["type"] == "BoxCollider" && it->value("isTrigger", false) ? components.erase(it) : it + 1;
        }
    });
    // Strict, so that a mere warning about one of the removed parts fails the test as well.
    EXPECT_EQ(check(5, true), 0) << out.str() << err.str();
}

// Checks the bundled folder itself, without the copy and without --scene, which the `check` helper
// would add. The tests above depend on this result: a level with an error of its own would not
// return 0 in the warning rows.
TEST_F(CheckRulesTest, TheBundledContentHasNoFindingAndNoWarning) {
    std::vector<const char*> argv{"holdpoint", "check", "--strict", "--content", HOLDPOINT_CONTENT_DIR};
    EXPECT_EQ(runHoldpoint(static_cast<int>(argv.size()), argv.data(), out, err), 0) << out.str() << err.str();
    // Looks for the word as well as the status, so a warning that is printed but does not affect
    // the exit status is still caught.
    EXPECT_EQ(out.str().find("warning:"), std::string::npos) << out.str();
}

}  // namespace
