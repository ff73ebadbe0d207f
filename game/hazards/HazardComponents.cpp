/*
 * Describes the hazard components to the registry: the names level content uses for them, their
 * fields with units and ranges, and the checks a level must meet. Each registration is one chain
 * of calls, in which a condition belongs to the requirement just before it. The helpers above the
 * registration supply what a plain field or component requirement cannot express: a scene-wide tag
 * search, a test for solid colliders, and rules that look at field values or the object's
 * rotation.
 */
#include "game/hazards/HazardComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsNeeds.h"
#include "game/common/Tags.h"
#include "game/hazards/BreakableWindow.h"
#include "game/hazards/Drone.h"
#include "game/hazards/EnemyAiTutorial.h"
#include "game/hazards/MovableObs.h"
#include "game/hazards/Shake.h"
#include "game/hazards/Teleporter.h"
#include "game/hazards/WallMovable.h"
#include "game/hazards/headLook.h"
#include "game/hazards/trigger.h"
#include "engine/core/FieldRange.h"

namespace {
// Bounds the splinter count: at two splinters a cell, 100 by 100 cells already make 20,000
// objects.
constexpr int kMostPartsPerSide = 100;


// Walks the scene's objects and stops at the first match, so the cost is highest when the tag is
// absent.
bool hasTagged(const Scene& scene, std::string_view tag) {
    for (const SceneObject* o : scene.objectsInOrder())
        if (o->tag() == tag) return true;
    return false;
}

// A collider that things bump into rather than pass through.
Requirement solidCollider() {
    // Pairs the wording shown for the requirement with its test. One non-trigger collider is
    // enough, so a pane may carry a trigger for drones beside it; an object with no collider
    // fails.
    return {"a collider without isTrigger", [](const Component&, const SceneObject& object) {
                for (const Collider* c : object.all<Collider>())
                    if (!c->isTrigger()) return true;
                return false;
            }};
}

// Collects both findings rather than stopping at the first, so an enemy with neither mask set gets
// two. An empty result means the rule is met. The masks are bit sets, which is why 0 selects no
// layer at all.
std::vector<RuleFinding> enemyProblems(const EnemyAiTutorial& enemy) {
    std::vector<RuleFinding> found;
    if (enemy.whatIsGround == 0)
        found.push_back({"is 0, no layer: the enemy finds no ground under its walk points and never patrols; give the floor's layer", "whatIsGround"});
    if (enemy.whatIsPlayer == 0)
        found.push_back({"is 0, no layer: the enemy never sees the player; give the player's layer", "whatIsPlayer"});
    return found;
}

// These are registered as warnings, unlike the enemy's errors, since a pane with either finding
// still breaks.
std::vector<RuleFinding> paneWarnings(const BreakableWindow& pane) {
    std::vector<RuleFinding> found;
    // Layer 0 is also the field's default, so a pane whose layer was left unset is reported here.
    if (pane.layer == 0)
        found.push_back({"is 0: the break stops every object on layer 0 colliding with every other, the level's floor and walls "
                         "included; give the splinters a layer of their own",
                         "layer"});
    // The same test as the pane's start hook, which warns in play.
    const Vec3 angles = pane.object().eulerAngles();
    // The comparison is exact: a tilt of 0.01 degrees about x is reported, while a turn of 90
    // about y is not. The finding carries a pointer to the object because rotation belongs to it
    // and is not a field of the pane.
    if (angles.x != 0 || angles.z != 0)
        found.push_back({"is turned about x or z: a pane turns about the vertical only, and the game warns of it at start", "rotation",
                         &pane.object()});
    return found;
}
}  // namespace

// The quoted names are the link to level content, so renaming a C++ member leaves levels readable
// as long as its string here stays the same. The member pointer beside each name ties it to the
// value it sets.
void registerHazardComponents(ComponentRegistry& registry) {
    // The three operations are registered so that content can call them by name, as damage events
    // do with TakeDamage. The tag requirement is there for another component's sake: the enemy's
    // own code never reads its tag. The player must be set because both the chase and the attack
    // use it, whereas agent needs no such check, being overwritten at creation.
    registry.add<EnemyAiTutorial>("EnemyAiTutorial").describe("an enemy that patrols, chases the player in sight and attacks in reach")
        .field("agent", &EnemyAiTutorial::agent).about("set at creation to the NavAgent on its object, whatever the content says")
        .field("player", &EnemyAiTutorial::player).about("the player it chases and looks at")
        .field("whatIsGround", &EnemyAiTutorial::whatIsGround).about("the layers a walk point must have ground of below it").layerMask()
        .field("whatIsPlayer", &EnemyAiTutorial::whatIsPlayer).about("the layers that count as the player for its sight and attack checks").layerMask()
        .field("walkPoint", &EnemyAiTutorial::walkPoint).about("written by the enemy: its patrol destination", units::length)
        .field("walkPointRange", &EnemyAiTutorial::walkPointRange).about("half the width of the square around it that walk points are drawn in", units::length)
        .field("timeBetweenAttacks", &EnemyAiTutorial::timeBetweenAttacks).about("from the start of one attack to the next", units::seconds)
        .field("sightRange", &EnemyAiTutorial::sightRange).about("the radius within which it sees the player and chases", units::length)
        .field("attackRange", &EnemyAiTutorial::attackRange).about("the radius within which it attacks", units::length)
        .field("playerInSightRange", &EnemyAiTutorial::playerInSightRange).about("written by the enemy every frame")
        .field("playerInAttackRange", &EnemyAiTutorial::playerInAttackRange).about("written by the enemy every frame")
        .field("ScarySound", &EnemyAiTutorial::ScarySound).about("the clip its audio source gets while it chases")
        .operation("TakeDamage", &EnemyAiTutorial::TakeDamage)
        .operation("OneSecondAfterAttack", &EnemyAiTutorial::OneSecondAfterAttack)
        .operation("EndAttackCooldown", &EnemyAiTutorial::EndAttackCooldown)
        .needsOwn({has::component("NavAgent"), has::component("Animator"), has::component("AudioSource")},
                  "it walks, plays its walk and attack states and its scary sound")
        .needsOwn({has::tag(std::string(Tags::Enemy))}, "the player loses on touching a body tagged 'Enemy'")
        .rule(Rule::Severity::Error, enemyProblems)
        .needsField("player", {}, "the player it chases");
    // The three pauses are constants of the class, not fields, so a level cannot change them;
    // listing them here states the timing the wall relies on. A negative speed is ruled out
    // because the wall would move away from the limit it is heading for and never turn.
    registry.add<WallMovable>("WallMovable").describe("a wall that rises and sinks again")
        .field("isDown", &WallMovable::isDown).about("rising now; at creation: it starts at its lower limit")
        .field("isRandom", &WallMovable::isRandom).about("whether it sometimes holds at the top for longer")
        .field("speed", &WallMovable::speed, kNonNegative).about("how fast it rises and sinks", units::speed)
        .relies(WallMovable::kTurnPause, "it pauses at each end")
        .relies(WallMovable::kFirstHold, "a hold at the top, when isRandom draws one as it arrives there")
        .relies(WallMovable::kFurtherHold, "each further hold, drawn again at the end of one");
    // Distance and speed must not be negative, since the turning tests expect the far end at or
    // beyond the start and steps that lead towards it. The offset has no such bound: a start
    // outside the track is brought back by the same tests.
    registry.add<MovableObs>("MovableObs").describe("slides between where it was placed and a distance further on")
        .field("distance", &MovableObs::distance, kNonNegative).about("the length of its track", units::length)
        .field("horizontal", &MovableObs::horizontal).about("along world x; false: along world z")
        .field("speed", &MovableObs::speed, kNonNegative).about("how fast it slides", units::speed)
        .field("offset", &MovableObs::offset).about("how far along its track it starts", units::length);
    // The requirements follow the two ways a pane can break. With useCollision on it needs a solid
    // collider, and the trigger and box collider are asked for as well once the scene holds a
    // drone. With useCollision off it needs the trigger, the box collider and an object tagged as
    // a drone, but no solid collider. An audio source is required just when a breaking sound is
    // set. A new way to break the pane needs its own condition here.
    registry.add<BreakableWindow>("BreakableWindow").describe("a glass pane that breaks into splinters when hit hard enough or when a drone enters it")
        .field("layer", &BreakableWindow::layer, FieldRange{0, 31}).about("the splinters' layer, whose collisions with itself the break switches off for good")
        .field("partsX", &BreakableWindow::partsX, FieldRange{0, kMostPartsPerSide}).about("grid cells across the pane; two splinters a cell")
        .field("partsY", &BreakableWindow::partsY, FieldRange{0, kMostPartsPerSide}).about("grid cells up the pane")
        .field("preCalculate", &BreakableWindow::preCalculate).about("make the splinters at the start, hidden until the break")
        .field("addTorques", &BreakableWindow::addTorques).about("give every splinter a random spin at the break")
        .field("hideSplintersInHierarchy", &BreakableWindow::hideSplintersInHierarchy).about("keep the splinters out of the editor's object list")
        .field("useCollision", &BreakableWindow::useCollision).about("hits wear the pane down; off, only a drone breaks it")
        .field("health", &BreakableWindow::health).about("the collision impulse it still takes (N s); a hit that takes it below 0 breaks it")
        .field("destroyPhysicsTime", &BreakableWindow::destroyPhysicsTime).about("kept with the level; nothing reads it", units::seconds)
        .field("destroyColliderWithPhysics", &BreakableWindow::destroyColliderWithPhysics).about("kept with the level; nothing reads it")
        .field("destroySplintersTime", &BreakableWindow::destroySplintersTime).about("each splinter's lifetime from when it is made; 0: for good", units::seconds)
        .field("breakingSound", &BreakableWindow::breakingSound).about("the clip played at the break")
        .field("isBroken", &BreakableWindow::isBroken).about("written at the break")
        .field("splinters", &BreakableWindow::splinters).about("written at the break: the splinters made")
        .needsOwn({has::component("MeshHolder"), has::component("MeshRenderer"), has::collider()},
                  "its mesh and material go to the splinters, and its first collider goes at the break")
        .needsOwn({has::component("AudioSource")}, "it plays the breaking sound")
        .onlyWhen([](const BreakableWindow& pane) { return static_cast<bool>(pane.breakingSound); })
        .needsOwn({solidCollider()}, "what hits it wears it down")
        .onlyWhen([](const BreakableWindow& pane) { return pane.useCollision; })
        .needsOwn({has::trigger(), has::component("BoxCollider")}, "a drone flies into its trigger, and its box collider is switched off")
        .onlyWhen([](const BreakableWindow& pane) { return !pane.useCollision || hasTagged(pane.scene(), Tags::Drone); })
        .needsTagged(std::string(Tags::Drone), "can never break: with useCollision off, only an object tagged 'Drone' breaks it")
        .onlyWhen([](const BreakableWindow& pane) { return !pane.useCollision; })
        .rule(Rule::Severity::Warning, paneWarnings);
    // The target is required because every entry into the trigger reads its position.
    registry.add<Teleporter>("Teleporter").describe("moves what enters it to a target")
        .field("target", &Teleporter::target).about("where it moves what enters")
        .needsOwn({has::trigger()}, "what enters it is moved")
        .needsField("target", {}, "where it moves what enters");
    // Without a trigger collider the player's entry is never noticed, and Info is what that entry
    // activates, so both are required.
    registry.add<trigger>("trigger").describe("shows an information object when the player walks in")
        .field("Info", &trigger::Info).about("the information object it shows")
        .needsOwn({has::trigger()}, "the player walks into it")
        .needsField("Info", {}, "the information it shows");
    // The duration may be 0: the shake's loop then never runs, so nothing is divided by it and the
    // object stays where it was.
    registry.add<Shake>("Shake").describe("shakes its object along a curve")
        .field("start", &Shake::start).about("begins a shake at the next frame, and is cleared then")
        .field("curve", &Shake::curve).about("the strength over the shake's time, 0 to 1, in units")
        .field("duration", &Shake::duration, kNonNegative).about("how long a shake lasts", units::seconds);
    // The player is not listed as needed, as an empty one simply leaves the object unturned.
    registry.add<headLook>("headLook").describe("turns its object to look at the player").field("player", &headLook::player).about("the object it looks at");
    // It has no fields to list, and no tag requirement: panes look at the object's tag, not at
    // this component.
    registry.add<Drone>("Drone").describe("marks a drone; panes react to its tag");
}
