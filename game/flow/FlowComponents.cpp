/*
 * Fills the registry with the components that guide a player through levels and menus: goals,
 * hints, panels, the key card on a replay, level progress and sound. Each chain ties a type to a
 * registered name, then its members to named fields and operations, and where needed states its
 * dependencies: needsOwn names companion components, needsField a reference that has to be set.
 * Companions are named by string, so a changed registered name must be changed in those strings
 * too; the compiler does not check them.
 */
#include "game/flow/FlowComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/flow/GoalLine.h"
#include "game/flow/GoalStep.h"
#include "game/flow/HintBox.h"
#include "game/flow/HudGuard.h"
#include "game/flow/KeyCardRecount.h"
#include "game/flow/LastLevelWin.h"
#include "game/flow/LevelProgress.h"
#include "game/flow/LoadingStatus.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/ShowAfterUse.h"
#include "game/flow/SoundSwitch.h"

void registerFlowComponents(ComponentRegistry& registry) {
    // Progress runs from the last goal met, not from the first one unmet: with steps 1 and 3 met
    // and step 2 not, the line shows step 4. The order of the steps therefore matters.
    registry.add<GoalLine>("GoalLine").describe("the level's goal line: the level's title for a moment, then the goal the player is at (the first step after the last one met)")
        .field("title", &GoalLine::title).about("the level's name, shown when it opens")
        .field("titleSeconds", &GoalLine::titleSeconds).about("real seconds the title is shown (3)")
        .field("newColor", &GoalLine::newColor).about("the colour of a goal that has just changed")
        .field("newSeconds", &GoalLine::newSeconds).about("real seconds a changed goal keeps that colour (2.5)")
        .needsOwn({has::component("TextLabel"), has::component("GoalStep")}, "the label it writes and the steps it reads");
    // Goal line and goal step each require the other, so neither is complete alone. No single
    // condition is marked as required, since a step uses whichever of them fits its goal.
    registry.add<GoalStep>("GoalStep").describe("one goal of the goal line: its text and what must have happened to meet it")
        .field("text", &GoalStep::text).about("the goal as the HUD shows it; \"{count}\" shows the eggs so far")
        .field("eggs", &GoalStep::eggs).about("met once this many eggs lie in the holders (0: no egg condition); on a replay after the key card's once-a-game reveal, the eggs of this play")
        .field("shown", &GoalStep::shown).about("met once this object is active")
        .field("used", &GoalStep::used).about("met once this object was seen active and then inactive or gone")
        .field("green", &GoalStep::green).about("met once this object shows a green material (a finished box)")
        .field("broken", &GoalStep::broken).about("met once the BreakableWindow on this object is broken")
        .field("log", &GoalStep::log).about("met once the game log writes this line")
        .needsOwn({has::component("GoalLine")}, "the goal line that shows it");
    // Close is registered as an operation, so it can be reached by name as well as from C++.
    registry.add<HintBox>("HintBox").describe("the hint box: a tap on it puts it away and brings back the Hint button")
        .field("button", &HintBox::button).about("the Hint button, shown again when the box closes")
        .operation("Close", &HintBox::Close)
        .needsField("button", {}, "the Hint button it brings back");
    // Only the HUD reference is required; the list of panels carries no such demand.
    registry.add<HudGuard>("HudGuard").describe("hides the HUD while any of its panels is up")
        .field("hud", &HudGuard::hud).about("the HUD it hides")
        .field("panels", &HudGuard::panels).about("the panels over which the HUD hides")
        .needsField("hud", {}, "the HUD it hides");
    // EggsThisPlay holds the counting rule for a replay. A play that opens at a run count of 7
    // takes 7 as its base, which is above six, so two more eggs give 9 - 7 = 2. A play that opens
    // at 4 keeps the run's count, and the holders' own completion still lies ahead.
    registry.add<KeyCardRecount>("KeyCardRecount").describe("a replay in the same run: once the holders' key card has come up (it does once a game), counts the eggs of this play and brings the key card up itself")
        .field("keyCard", &KeyCardRecount::keyCard).about("the key card it brings up")
        .field("eggs", &KeyCardRecount::eggs).about("the eggs of this play that bring it up (6)")
        .needsField("keyCard", {}, "the key card it brings up");
    // Both references are required because the last level swaps one for the other.
    registry.add<LastLevelWin>("LastLevelWin").describe("on the win panel: the last level offers no next level and says the game is finished")
        .field("next", &LastLevelWin::next).about("the next-level control, hidden on the last level")
        .field("finished", &LastLevelWin::finished).about("what the last level shows instead")
        .needsField("next", {}, "the next-level control it hides on the last level")
        .needsField("finished", {}, "what it shows on the last level instead");
    // Reaching a level is recorded at two moments, its opening and the win before it, so a level
    // opened by another route still counts as reached.
    registry.add<LevelProgress>("LevelProgress").describe("keeps the levels reached in the store: this one when it opens, the next once it is won")
        .field("winPanel", &LevelProgress::winPanel).about("the win panel: up, the next level is reached")
        .needsField("winPanel", {}, "up when the level is won, which reaches the next level");
    // The offset of 2 ties the list's order to the build order: element 0 opens build index 2 and
    // element 3 opens build index 5. Inserting a button in the middle shifts the level of every
    // button after it.
    registry.add<LevelSelect>("LevelSelect").describe("the menu's Continue and level select of the levels reached")
        .field("continueButton", &LevelSelect::continueButton).about("shown once any level has been reached")
        .field("levelButtons", &LevelSelect::levelButtons).about("element i opens build index 2 + i, shown once that level is reached")
        .operation("Continue", &LevelSelect::Continue)
        .operation("Open", &LevelSelect::Open);
    // The label has to be a companion component, while the bar is a reference and may sit on
    // another object.
    registry.add<LoadingStatus>("LoadingStatus").describe("the loading screen's status line: the seconds until the menu, lit up by a tap")
        .field("bar", &LoadingStatus::bar).about("the loading bar it reads")
        .field("text", &LoadingStatus::text).about("the line while loading; \"{seconds}\" shows the seconds left")
        .field("readyText", &LoadingStatus::readyText).about("the line once the bar is full")
        .field("tapColor", &LoadingStatus::tapColor).about("the line's colour for a moment after a tap")
        .field("tapSeconds", &LoadingStatus::tapSeconds).about("real seconds a tap keeps that colour (1.5)")
        .needsOwn({has::component("TextLabel")}, "the label it writes")
        .needsField("bar", {}, "the loading bar it reads");
    // The watched object must first be seen active, so one that starts out inactive does not bring
    // the other up at once. The goal step's used condition is described by the same rule.
    registry.add<ShowAfterUse>("ShowAfterUse").describe("brings an object up once another, having been active, has gone (a card its reader took)")
        .field("used", &ShowAfterUse::used).about("the object watched: seen active, then inactive or gone")
        .field("show", &ShowAfterUse::show).about("the object it then activates")
        .needsField("used", {}, "the object whose use it waits for")
        .needsField("show", {}, "the object it brings up");
    registry.add<SoundSwitch>("SoundSwitch").describe("the sound on/off switch: kept in the store, shown on its button")
        .operation("Toggle", &SoundSwitch::Toggle)
        .needsOwn({has::component("Button")}, "the button that toggles it and shows its state");
}
