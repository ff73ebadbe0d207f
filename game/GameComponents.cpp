/*
 * Describes the game's component types to a registry: the name level content uses for each, the
 * fields and operations it may reach, and what a level must hold for the component to work. The
 * level flow types are described here, and the same registry is then handed on to one function per
 * area of the game. Two checks that scan a whole scene hang on the level controller as rules,
 * because they concern how objects fit together rather than one object. Apart from that, the carry
 * state held in static members can be put back for another run.
 */
#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/motion/MotionNeeds.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsNeeds.h"
#include "game/common/Tags.h"
#include "game/carry/CarryComponents.h"
#include "game/character/CharacterComponents.h"
#include "game/carry/EggHolder.h"
#include "game/carry/PickUpController.h"
#include "game/carry/PickUpEgg.h"
#include "game/hazards/HazardComponents.h"
#include "game/puzzles/PuzzleComponents.h"
#include "game/flow/Splash.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/StartScene.h"
#include "game/flow/characterControls.h"
#include "game/flow/sansor.h"

namespace {
// The player wins on entering a trigger tagged "Finish"; a solid one only stops it.
std::vector<RuleFinding> finishProblems(const characterControls& controls) {
    // One requirement is built and tested against each tagged object; `met` takes the component
    // that asks and the object under test, so the controller stands in as the asker.
    const Requirement trigger = has::trigger();
    std::vector<RuleFinding> found;
    for (const SceneObject* o : controls.scene().objectsInOrder())
        if (o->tag() == Tags::Finish && !trigger.met(controls, *o))
            found.push_back({"is tagged 'Finish' but has no BoxCollider with isTrigger: true: the player never enters it, so "
                             "the level can never be won; make its collider a trigger",
                             "", o});
    // Empty when each finish has its trigger, and also when the level has no finish at all. That
    // second case is left to the `needsTagged` call in the controller's registration, so the two
    // checks belong together.
    return found;
}

// A tap on a prop calls the carry controller its tag asks for.
std::vector<RuleFinding> untakenProps(const characterControls& controls) {
    // A tagged object without a collider is passed over before its controller is looked for. For
    // the rest, the table entry's `egg` flag picks the controller: an entry with it set demands a
    // PickUpEgg, one without it a PickUpController. Each finding carries its object, so one pass
    // reports all the props that lack theirs.
    std::vector<RuleFinding> found;
    for (const SceneObject* o : controls.scene().objectsInOrder()) {
        for (const TapTarget& target : kTapTargets) {
            if (o->tag() != target.tag || !o->find<Collider>()) continue;
            const char* controller = target.egg ? "PickUpEgg" : "PickUpController";
            if (!has::component(controller).met(controls, *o))
                found.push_back({"is tagged '" + std::string(target.tag) + "', so a tap on it asks for its " + controller +
                                     ", and it has none: add one, or take the tag off",
                                 "", o});
        }
    }
    return found;
}
}  // namespace

// Each `add` opens one type and the calls chained to it describe that type. The quoted names are
// separate from the member pointers beside them: renaming a C++ member leaves the content name as
// it was, while changing the string breaks levels that use it.
void registerGameComponents(ComponentRegistry& registry) {
    // The two `relies` texts are built from the constants in Splash, so the description follows
    // when a constant changes.
    registry.add<Splash>("Splash").describe("the loading screen: loads the menu behind a rising bar")
        .field("progressSlider", &Splash::progressSlider).about("the loading bar it fills")
        .operation("openScene", &Splash::openScene)
        .needsField("progressSlider", {}, "the loading bar it fills")
        .relies(numberText(Splash::kBarRate) + " a second", "the bar rises towards the menu's load progress")
        .relies(numberText(Splash::kHeldBackProgress), "the bar waits there until the menu has loaded");
    registry.add<StartScene>("StartScene").describe("the start menu: Play loads the first level").operation("Play", &StartScene::Play);
    // The first need concerns the object the controller sits on, which must be the player itself:
    // a moving body, a collider and the player's tag. The field needs pass an empty list, adding
    // no requirement of their own for what the field refers to.
    registry.add<characterControls>("characterControls").describe("the level controller on the player: panels, time scale, scene moves, the win and the loss, taps")
        .field("player", &characterControls::player).about("the player's animator, kicked at the big door")
        .field("Winpanel", &characterControls::Winpanel).about("the panel shown on a win")
        .field("Gameoverpanel", &characterControls::Gameoverpanel).about("the panel shown on a loss")
        .field("RewardedVideoPanel", &characterControls::RewardedVideoPanel).about("the panel shown when no hint video is ready")
        .field("PasuePanel", &characterControls::PasuePanel).about("the panel shown on a pause")
        .field("Hint_btn", &characterControls::Hint_btn).about("the hint control, hidden once the hint is given")
        .operation("Next", &characterControls::Next)
        .operation("Restart", &characterControls::Restart)
        .operation("Home", &characterControls::Home)
        .operation("Pause", &characterControls::Pause)
        .operation("Resume", &characterControls::Resume)
        .operation("ShowInter", &characterControls::ShowInter)
        .operation("ShowHint", &characterControls::ShowHint)
        .operation("SkipLevel", &characterControls::SkipLevel)
        .operation("gameOver", &characterControls::gameOver)
        .needsOwn({has::movingBody(), has::collider(), has::tag(std::string(Tags::Player))},
                  "the player's body meets the finish, the enemies and the zones; they know it by its tag")
        .needsField("player", {}, "the player's animator, kicked at the big door")
        .needsField("Winpanel", {}, "shown on a win")
        .needsField("Gameoverpanel", {}, "shown on a loss")
        .needsField("RewardedVideoPanel", {}, "shown when no hint video is ready")
        .needsField("PasuePanel", {}, "shown on a pause")
        .needsField("Hint_btn", {}, "hidden once the hint is given")
        .needsTagged(std::string(Tags::Finish), "can never win the level: tag the finish volume 'Finish'")
        .rule(Rule::Severity::Error, finishProblems)
        .rule(Rule::Severity::Error, untakenProps)
        .needsSomewhere({has::component("Camera")}, "the main camera the player's taps are cast from");
    // Inside `&sansor::characterControls` the name means the field of that class, not the
    // controller type registered above.
    registry.add<sansor>("sansor").describe("a sensor; its gameover operation ends the level")
        .field("characterControls", &sansor::characterControls).about("the level controller it ends the level on")
        .operation("gameover", &sansor::gameover)
        .needsField("characterControls", {}, "the level controller it ends the level on");
    // A new component belongs in its area's function; without an `add` there or here, this call
    // doesn't register it.
    registerFlowComponents(registry);
    registerCarryComponents(registry);
    registerCharacterComponents(registry);
    registerHazardComponents(registry);
    registerPuzzleComponents(registry);
}

// These values belong to the classes, not to objects, so building a new scene doesn't restore them
// by itself. With an egg count left at 4, the next run would start only two short of the six that
// reveal the key card. A new static that must not outlive a run needs its line here too.
void resetGameStatics() {
    PickUpController::check = true;
    PickUpEgg::check = true;
    EggHolder::eggCount = 0;
}
