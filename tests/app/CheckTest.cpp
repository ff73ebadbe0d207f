/*
 * Runs the `check` command in process through `runHoldpoint` and compares its exit code and text
 * with what small JSON content folders should give. The fixture writes a build list, an asset list
 * and one level that pass; a test then overwrites a file to bring in a fault and calls `check()`
 * again. Exit code 0 means nothing to report, 1 means findings, and 2 means that the command line
 * or the content could not be read. Findings go to `out` and load errors to `err`, and `check()`
 * empties both before it runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "support/TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

// A small level that meets every need its components declare.
const char* kLevel = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider"},
    {"type": "characterControls", "player": "Player/Model", "Winpanel": "Canvas/WinPanel", "Gameoverpanel": "Canvas/GameOverPanel",
     "RewardedVideoPanel": "Canvas/VideoPanel", "PasuePanel": "Canvas/PausePanel", "Hint_btn": "Canvas/HintButton"}],
   "children": [{"name": "Model", "components": [{"type": "Animator"}]}, {"name": "HoldPoint"}]},
  {"name": "Finish", "tag": "Finish", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Egg 1", "tag": "Egg", "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}, {"type": "BoxCollider"},
    {"type": "AudioSource"}, {"type": "MeshRenderer", "material": "prop"}, {"type": "PickUpEgg", "theDest": "Player/HoldPoint"}]},
  {"name": "Egg Holder", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "EggHolder"}],
   "children": [{"name": "Lid", "components": [{"type": "Animator"}, {"type": "AnimatedMotion", "parameter": "play"}]}]},
  {"name": "KeyCard", "children": [{"name": "Pedestal"}, {"name": "Key Card", "active": false}]},
  {"name": "Lock Zone", "components": [{"type": "BoxCollider", "isTrigger": true},
    {"type": "codepuzzlecam", "cam": "Lock Camera", "camMain": "Main Camera"}]},
  {"name": "Lock Camera", "active": false, "components": [{"type": "Camera"}]},
  {"name": "Canvas", "children": [{"name": "WinPanel"}, {"name": "GameOverPanel"}, {"name": "VideoPanel"},
    {"name": "PausePanel", "children": [{"name": "ResumeButton", "components": [
      {"type": "Button", "onClick": {"object": "Player", "component": "characterControls", "operation": "Resume"}}]}]},
    {"name": "HintButton"}]}
]})";

class CheckTest : public testing::Test {
protected:
    CheckTest() {
        write("build.json", R"({"scenes": ["scenes/level.json"], "assets": "assets.json"})");
        write("assets.json", R"({"materials": {"prop": {"color": [1, 1, 1, 1]}}})");
        write("scenes/level.json", kLevel);
    }

    // Replaces the file if it exists. Parent folders are made first because `ofstream` does not
    // create them. The stream is a temporary, so it is closed at the end of the statement and a
    // following `check()` reads the full text.
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // Puts `extra` after the usual arguments, for example `--scene` and `0`. Returns the exit code
    // and leaves the printed text of this one run in `out` and `err`, so callers can compare them
    // as a whole.
    int check(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"holdpoint", "check", "--content", folder.path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        // These pointers lead into the strings of `args`, so `args` must be complete before the
        // loop: a later insertion could move the strings and leave the pointers dangling.
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        out.str({});
        err.str({});
        return runHoldpoint(static_cast<int>(argv.size()), argv.data(), out, err);
    }

    TemporaryFolder folder;
    std::ostringstream out, err;
};

TEST_F(CheckTest, TheFixtureLevelAndTheBundledContentCheckClean) {
    EXPECT_EQ(check(), 0) << out.str() << err.str();
    EXPECT_EQ(out.str(), "check: clean (1 scene)\n");
    // `check()` is tied to the fixture folder, so the bundled content needs its own argument list.
    // The streams are not emptied here, so a failure message also shows the first summary.
    const std::string bundled = HOLDPOINT_CONTENT_DIR;
    std::vector<const char*> argv{"holdpoint", "check", "--content", bundled.c_str()};
    EXPECT_EQ(runHoldpoint(static_cast<int>(argv.size()), argv.data(), out, err), 0) << out.str() << err.str();
}

// Each case breaks the clean level in one place, as a designer might.
TEST_F(CheckTest, NamesTheFileObjectComponentAndFieldOfEachUnmetNeedAndWhatToDo) {
    // `from` must match a piece of `kLevel` character for character, and `to` takes its place.
    // `finding` needs to be just a part of the output, so some rows leave out the file name or the
    // advice.
    struct Case {
        const char* fault;
        const char* from;
        const char* to;
        const char* finding;
    };
    // Where `from` spans two rows of the level, its raw string carries the same line break and
    // indentation as `kLevel`, as for the lock zone. Reformatting the level means changing these
    // rows too.
    const Case cases[] = {
        {"a player without its rigid body", R"({"type": "RigidBody", "isKinematic": true}, )", "",
         "scenes/level.json: object 'Player', component 'characterControls': needs a CharacterMotor (or a RigidBody with "
         "isKinematic: true) on its own object"},
        {"a player without its tag", R"("name": "Player", "tag": "Player")", R"("name": "Player")",
         "object 'Player', component 'characterControls': needs the tag 'Player' on its own object"},
        {"an egg tagged \"egg\"", R"("tag": "Egg")", R"("tag": "egg")",
         "object 'Egg Holder', component 'EggHolder': no object is tagged 'Egg': this EggHolder can never fill"},
        {"a receptacle that is not a trigger", R"({"type": "BoxCollider", "isTrigger": true}, {"type": "EggHolder"})",
         R"({"type": "BoxCollider"}, {"type": "EggHolder"})",
         "object 'Egg Holder', component 'EggHolder': needs a BoxCollider with isTrigger: true on its own object (eggs are "
         "dropped in when they enter it): add a BoxCollider with isTrigger: true to 'Egg Holder'"},
        {"a lock zone that is not a trigger", R"({"type": "BoxCollider", "isTrigger": true},
    {"type": "codepuzzlecam")", R"({"type": "BoxCollider"}, {"type": "codepuzzlecam")",
         "object 'Lock Zone', component 'codepuzzlecam': needs a BoxCollider with isTrigger: true"},
        {"a finish volume without its tag", R"("name": "Finish", "tag": "Finish")", R"("name": "Finish")",
         "no object is tagged 'Finish': this characterControls can never win the level"},
        {"an egg with one box collider", R"({"type": "BoxCollider"}, {"type": "BoxCollider"},
    {"type": "AudioSource"})", R"({"type": "BoxCollider"}, {"type": "AudioSource"})",
         "object 'Egg 1', component 'PickUpEgg': needs 2 BoxColliders on its own object"},
        {"a lid without its animator", R"({"type": "Animator"}, {"type": "AnimatedMotion")", R"({"type": "AnimatedMotion")",
         "object 'Egg Holder', component 'EggHolder': needs an Animator and an AnimatedMotion with parameter: \"play\" on its "
         "child 0 'Egg Holder/Lid'"},
        {"a lid moved by another parameter", R"("parameter": "play")", R"("parameter": "Play")",
         "component 'EggHolder': needs an Animator and an AnimatedMotion with parameter: \"play\""},
        {"a holder without its lid", R"("children": [{"name": "Lid", "components": [{"type": "Animator"}, {"type": "AnimatedMotion", "parameter": "play"}]}])",
         R"("children": [])", "component 'EggHolder': needs a child 0 (the lid it opens with the trigger 'play'), but 'Egg Holder' has 0 children"},
        {"a button bound to nothing", R"({"type": "Button", "onClick": {"object": "Player", "component": "characterControls", "operation": "Resume"}})",
         R"({"type": "Button"})", "object 'Canvas/PausePanel/ResumeButton', component 'Button': needs its 'onClick' bound to an operation"},
        {"an empty panel field", R"("PasuePanel": "Canvas/PausePanel", )", "",
         "object 'Player', component 'characterControls', field 'PasuePanel': is empty (shown on a pause): set it"},
        {"a level without a camera", R"({"name": "Main Camera", "components": [{"type": "Camera"}]},)", R"({"name": "Main Camera"},)",
         "object 'Player', component 'characterControls': needs an active object with a Camera in the scene (the main camera "
         "the player's taps are cast from): add one"},
        {"a named object missing", R"("name": "KeyCard")", R"("name": "Key Cards")",
         "component 'EggHolder': needs an object named 'KeyCard'"},
    };
    for (const Case& c : cases) {
        // Starting from the intact level keeps the faults apart; otherwise the second case would
        // run on a level that already lacks the rigid body.
        std::string level = kLevel;
        // Only the first match is replaced, so `from` needs enough context to pick the right
        // object. The holder's trigger is matched together with `EggHolder` because the finish
        // volume has the same `BoxCollider` text earlier in the level. The assertion names the row
        // if an edit of `kLevel` has left it without a match.
        const auto at = level.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.fault;
        level.replace(at, std::string(c.from).size(), c.to);
        write("scenes/level.json", level);
        EXPECT_EQ(check(), 1) << c.fault << ": " << out.str() << err.str();
        EXPECT_NE(out.str().find(c.finding), std::string::npos) << c.fault << ":\n" << out.str();
        EXPECT_NE(out.str().find("check: "), std::string::npos) << c.fault;
    }
}

// The names a remote needs depend on the tags of the boxes present. The level written here has a
// single tagged box, `Switch`, so the reported names belong to that tag alone.
TEST_F(CheckTest, TheRemoteNeedsTheNamedObjectsOfTheChainOnlyForTheBoxesTheLevelHas) {
    const std::string remote = R"({"objects": [
  {"name": "Remote", "components": [{"type": "Remot", "Animation1": "Sight", "Animation2": "Reach"}]},
  {"name": "Sight", "components": [{"type": "Animator"}, {"type": "AnimatedMotion", "parameter": "play"}]},
  {"name": "Reach", "components": [{"type": "Animator"}, {"type": "AnimatedMotion", "parameter": "play"}]},
  {"name": "Switch", "tag": "TAG", "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "material": "prop"}]}
]})";
    // Puts the tag in place of the marker `TAG`, whose length is the 3 given to `replace`. The
    // search is case-sensitive, so it passes over the key `tag`. Working on a copy keeps the
    // marker in `remote` for the next call.
    auto level = [&](const char* tag) {
        std::string text = remote;
        text.replace(text.find("TAG"), 3, tag);
        write("scenes/level.json", text);
    };
    // A box needs what its own row names and what the rows it hands its role on to name.
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases{
        {"Untagged", {}},
        {"Box", {"BigDoor (1)"}},
        {"Box1", {"BigDoor (1)", "Part779", "Door"}},
        {"Box2", {"Part779", "Door"}},
        {"Box3", {"MovingWood"}},
        {"Box4", {"Part428", "Part550", "sansors", "Drone100 (2)"}},
        {"Box5", {"Part550", "sansors", "Drone100 (2)"}},
        {"Box6", {"Part550", "sansors", "Drone100 (2)"}},
    };
    for (const auto& [tag, names] : cases) {
        level(tag);
        EXPECT_EQ(check(), names.empty() ? 0 : 1) << tag << ": " << out.str();
        // Collects the quoted names in printed order. For `needs an object named 'Part779'`, `at`
        // moves past the opening quote to the `P`, and the 7 characters up to the next quote are
        // kept. The next search starts from that name, so the loop advances until `find` gives
        // `npos`.
        std::vector<std::string> needed;
        for (std::size_t at = 0; (at = out.str().find("needs an object named '", at)) != std::string::npos;) {
            at += std::string("needs an object named '").size();
            needed.push_back(out.str().substr(at, out.str().find('\'', at) - at));
        }
        // Comparing whole vectors checks order and count as well, so a name reported twice, or one
        // the tag does not need, fails the test.
        EXPECT_EQ(needed, names) << tag << ": " << out.str();
    }
    // The loop left the output of `Box6` behind, so the level is written and checked again before
    // its wording is examined.
    level("Box3");
    check();
    EXPECT_NE(out.str().find("component 'Remot': needs an object named 'MovingWood' (the obstacle a 'Box3' box starts)"),
              std::string::npos) << out.str();
    level("Box1");
    check();
    EXPECT_NE(out.str().find("'Part779' (the box a 'Box1' box marks as the next one)"), std::string::npos) << out.str();
}

// Separates findings, which give 1, from input that cannot be loaded, which gives 2. The steps
// build on one another: `build.json` lists the missing scene to the end of the test, and 2
// outranks the 1 it would cause.
TEST_F(CheckTest, ListsUnusedAssetsAndMissingScenesAndRefusesWhatCannotBeRead) {
    write("assets.json", R"({"materials": {"prop": {"color": [1, 1, 1, 1]}, "spare": {"color": [0, 0, 0, 1]}}})");
    write("build.json", R"({"scenes": ["scenes/level.json", "scenes/gone.json"], "assets": "assets.json"})");
    EXPECT_EQ(check(), 1);
    // The whole text is compared, so this also fixes the order, with the build list before the
    // asset list, and the totals.
    EXPECT_EQ(out.str(),
              "build.json: scene 1 'scenes/gone.json' does not exist: create it, or remove it from 'scenes'\n"
              "assets.json, field 'materials.spare': no scene uses this asset: use it, or remove it\n"
              "check: 2 findings in 2 files\n");
    EXPECT_EQ(check({"--scene", "0"}), 1) << "a missing build entry stops `run` whatever the scene: " << out.str();
    EXPECT_EQ(out.str(),
              "build.json: scene 1 'scenes/gone.json' does not exist: create it, or remove it from 'scenes'\n"
              "check: 1 finding in 1 file\n")
        << "one scene says nothing of assets the others may use";

    write("assets.json", R"({"materials": {"prop": {"color": [1, 1, 1, 1]}, "spare": {"colour": [0, 0, 0, 1]}}})");
    EXPECT_EQ(check(), 2) << "a typo in an unused material is a load error";
    EXPECT_NE(err.str().find("unknown key 'colour' in a material (did you mean 'color'?"), std::string::npos) << err.str();

    // Brings back a valid asset list, so that the next error can come from the level, whose JSON
    // breaks off inside the array.
    write("assets.json", R"({"materials": {"prop": {"color": [1, 1, 1, 1]}}})");
    write("scenes/level.json", R"({"objects": [)");
    EXPECT_EQ(check(), 2);
    EXPECT_NE(err.str().find("level.json"), std::string::npos) << err.str();
    EXPECT_EQ(check({"--scene", "7"}), 2);
    EXPECT_EQ(check({"--scene", "x"}), 2);
    EXPECT_NE(err.str().find("--scene: expected a build index, a whole number from 0, not 'x'"), std::string::npos) << err.str();
}

}  // namespace
