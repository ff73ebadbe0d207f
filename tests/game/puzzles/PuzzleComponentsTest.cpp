/*
 * Loads a small lock level from JSON text and checks that the configured fields of the puzzle
 * components end up holding the object, component or asset named for them. The fixture registers
 * the component types in its constructor, before a test loads the scene, because the loader has to
 * know a type name to create the component.
 */
#include "game/puzzles/PuzzleComponents.h"

#include "support/ContentFixture.h"

#include "engine/media/AudioSource.h"
#include "engine/media/Material.h"
#include "engine/media/TextLabel3D.h"
#include "game/puzzles/ButtonLockManager.h"
#include "game/puzzles/buttonLock1.h"
#include "game/puzzles/buttonLock2.h"
#include "game/puzzles/buttonLock3.h"
#include "game/puzzles/codepuzzlecam.h"

namespace {

// Field keys match the C++ member names exactly, capitals included. An object name resolves to
// what the field holds: "anim": "Door" gives the Animator on Door, while "greenbtn": "Indicator"
// gives the object itself. The lock's audioSource names its own object.
constexpr const char* kScene = R"({
  "materials": {"gris": {"color": [0.5, 0.5, 0.5]}, "green": {"color": [0, 1, 0]}},
  "clips": {"unlock": {"length": 1}},
  "objects": [
    {"name": "Label", "components": [{"type": "TextLabel3D", "text": "4"}]},
    {"name": "Wheel1", "components": [{"type": "buttonLock1", "M_text": "Label", "grisMaterial": "gris"}]},
    {"name": "Wheel2", "components": [{"type": "buttonLock2", "M_text": "Label", "grisMaterial": "gris"}]},
    {"name": "Wheel3", "components": [{"type": "buttonLock3", "M_text": "Label", "grisMaterial": "gris"}]},
    {"name": "Door", "components": [{"type": "Animator"}]},
    {"name": "Main"}, {"name": "Close"}, {"name": "Coins"}, {"name": "Detector"}, {"name": "Indicator"},
    {"name": "Lock", "components": [
      {"type": "AudioSource"},
      {"type": "ButtonLockManager", "greenMaterial": "green", "greenbtn": "Indicator", "unlockSound": "unlock",
       "audioSource": "Lock", "anim": "Door", "puzzlecodeDetec": "Detector", "Maincam": "Main",
       "codePuzzlecam": "Close", "coins": "Coins"},
      {"type": "codepuzzlecam", "cam": "Close", "camMain": "Main"}
    ]}
  ]
})";

class PuzzleComponents : public ContentFixture {
protected:
    PuzzleComponents() { registerPuzzleComponents(registry); }
};

TEST_F(PuzzleComponents, LevelContentSetsEveryConfiguredFieldByItsName) {
    Scene& s = loadScene(kScene, "lock.json");
    auto object = [&](const char* name) { return s.findAnywhere(name); };

    const TextLabel3D* label = &object("Label")->get<TextLabel3D>();
    // The wheel types are read through their common base, where both fields live. They share one
    // label in the text, so the same pointer is expected from each.
    for (const DigitWheel* wheel : std::initializer_list<const DigitWheel*>{
             &object("Wheel1")->get<buttonLock1>(), &object("Wheel2")->get<buttonLock2>(), &object("Wheel3")->get<buttonLock3>()}) {
        EXPECT_EQ(wheel->M_text.get(), label);
        ASSERT_TRUE(wheel->grisMaterial);
        EXPECT_EQ(wheel->grisMaterial->name(), "gris");
    }

    const auto& checker = object("Lock")->get<ButtonLockManager>();
    // Both are asserted before their names are read, since reading through an unset one would
    // crash the test instead of failing it.
    ASSERT_TRUE(checker.greenMaterial && checker.unlockSound);
    EXPECT_EQ(checker.greenMaterial->name(), "green");
    EXPECT_EQ(checker.unlockSound->name, "unlock");
    EXPECT_EQ(checker.greenbtn.get(), object("Indicator"));
    EXPECT_EQ(checker.audioSource.get(), &object("Lock")->get<AudioSource>());
    EXPECT_EQ(checker.anim.get(), &object("Door")->get<Animator>());
    EXPECT_EQ(checker.puzzlecodeDetec.get(), object("Detector"));
    EXPECT_EQ(checker.Maincam.get(), object("Main"));
    EXPECT_EQ(checker.codePuzzlecam.get(), object("Close"));
    EXPECT_EQ(checker.coins.get(), object("Coins"));

    const auto& zone = object("Lock")->get<codepuzzlecam>();
    EXPECT_EQ(zone.cam.get(), object("Close"));
    EXPECT_EQ(zone.camMain.get(), object("Main"));
}

}  // namespace
