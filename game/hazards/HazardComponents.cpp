#include "game/hazards/HazardComponents.h"

#include "engine/core/ComponentRegistry.h"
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
constexpr int kMostPartsPerSide = 100;

std::string layerProblem(int layer) { return layer >= 0 && layer <= 31 ? "" : "must be a layer from 0 to 31"; }

std::string partsProblem(int parts) {
    return parts >= 0 && parts <= kMostPartsPerSide ? "" : "must be from 0 to " + std::to_string(kMostPartsPerSide);
}
}  // namespace

void registerHazardComponents(ComponentRegistry& registry) {
    registry.add<EnemyAiTutorial>("EnemyAiTutorial").describe("an enemy that patrols, chases the player in sight and attacks in reach")
        .field("agent", &EnemyAiTutorial::agent)
        .field("player", &EnemyAiTutorial::player)
        .field("whatIsGround", &EnemyAiTutorial::whatIsGround)
        .field("whatIsPlayer", &EnemyAiTutorial::whatIsPlayer)
        .field("walkPoint", &EnemyAiTutorial::walkPoint)
        .field("walkPointRange", &EnemyAiTutorial::walkPointRange)
        .field("timeBetweenAttacks", &EnemyAiTutorial::timeBetweenAttacks)
        .field("sightRange", &EnemyAiTutorial::sightRange)
        .field("attackRange", &EnemyAiTutorial::attackRange)
        .field("playerInSightRange", &EnemyAiTutorial::playerInSightRange)
        .field("playerInAttackRange", &EnemyAiTutorial::playerInAttackRange)
        .field("ScarySound", &EnemyAiTutorial::ScarySound)
        .operation("TakeDamage", &EnemyAiTutorial::TakeDamage)
        .operation("OneSecondAfterAttack", &EnemyAiTutorial::OneSecondAfterAttack)
        .operation("EndAttackCooldown", &EnemyAiTutorial::EndAttackCooldown)
        .needsOwn({has::component("NavAgent"), has::component("Animator"), has::component("AudioSource")},
                  "it walks, plays its walk and attack states and its scary sound")
        .needsField("player", {}, "the player it chases");
    registry.add<WallMovable>("WallMovable").describe("a wall that rises and sinks again")
        .field("isDown", &WallMovable::isDown)
        .field("isRandom", &WallMovable::isRandom)
        .field("speed", &WallMovable::speed, kNonNegative);
    registry.add<MovableObs>("MovableObs").describe("slides between where it was placed and a distance further on")
        .field("distance", &MovableObs::distance, kNonNegative)
        .field("horizontal", &MovableObs::horizontal)
        .field("speed", &MovableObs::speed, kNonNegative)
        .field("offset", &MovableObs::offset);
    registry.add<BreakableWindow>("BreakableWindow").describe("a glass pane that breaks into splinters when hit hard enough or when a drone enters it")
        .field("layer", &BreakableWindow::layer, layerProblem)
        .field("partsX", &BreakableWindow::partsX, partsProblem)
        .field("partsY", &BreakableWindow::partsY, partsProblem)
        .field("preCalculate", &BreakableWindow::preCalculate)
        .field("addTorques", &BreakableWindow::addTorques)
        .field("hideSplintersInHierarchy", &BreakableWindow::hideSplintersInHierarchy)
        .field("useCollision", &BreakableWindow::useCollision)
        .field("health", &BreakableWindow::health)
        .field("destroyPhysicsTime", &BreakableWindow::destroyPhysicsTime)
        .field("destroyColliderWithPhysics", &BreakableWindow::destroyColliderWithPhysics)
        .field("destroySplintersTime", &BreakableWindow::destroySplintersTime)
        .field("breakingSound", &BreakableWindow::breakingSound)
        .field("isBroken", &BreakableWindow::isBroken)
        .field("splinters", &BreakableWindow::splinters)
        .needsOwn({has::trigger(), has::component("MeshRenderer"), has::component("AudioSource")},
                  "the drone flies into the pane, which breaks with a sound")
        .needsTagged(std::string(Tags::Drone), "can never break: only an object tagged 'Drone' breaks it");
    registry.add<Teleporter>("Teleporter").describe("moves what enters it to a target")
        .field("target", &Teleporter::target)
        .needsOwn({has::trigger()}, "what enters it is moved")
        .needsField("target", {}, "where it moves what enters");
    registry.add<trigger>("trigger").describe("shows an information object when the player walks in")
        .field("Info", &trigger::Info)
        .needsOwn({has::trigger()}, "the player walks into it")
        .needsField("Info", {}, "the information it shows");
    registry.add<Shake>("Shake").describe("shakes its object along a curve").field("start", &Shake::start).field("curve", &Shake::curve).field("duration", &Shake::duration, kNonNegative);
    registry.add<headLook>("headLook").describe("turns its object to look at the player").field("player", &headLook::player);
    registry.add<Drone>("Drone").describe("marks a drone; panes react to its tag");
}
