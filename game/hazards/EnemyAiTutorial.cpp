/*
 * Runs an enemy's patrol, chase and attack from two sphere checks taken afresh each frame, so no
 * state machine is stored. The two range flags pick the step for that frame, and each step sends
 * the agent a destination and plays an animation. Two flags outlive the frame: one keeps a walk
 * point until it is reached, the other blocks a new attack until its delayed call clears it.
 */
#include "game/hazards/EnemyAiTutorial.h"

#include "engine/Engine.h"
#include "engine/core/Gizmos.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/common/Colors.h"

namespace {
// How far below a walk point ground must be.
constexpr float kGroundReach = 2;
// Closer than this to its walk point, the enemy draws a new one.
constexpr float kWalkPointReached = 1;
}  // namespace

void EnemyAiTutorial::onCreate() {
    agent = object().find<NavAgent>();
    enemyAnimator = object().find<Animator>();
    enemyAudio = object().find<AudioSource>();
}

void EnemyAiTutorial::onFrame() {
    PhysicsWorld& physics = engine().physics();
    Vec3 at = object().position();
    playerInSightRange = physics.checkSphere(at, sightRange, whatIsPlayer);
    playerInAttackRange = physics.checkSphere(at, attackRange, whatIsPlayer);
    reportState();
    // With the player inside the attack radius alone, possible when attackRange exceeds
    // sightRange, none of the three steps runs and reportState publishes nothing.
    if (!playerInSightRange && !playerInAttackRange) PatrolStep();
    if (playerInSightRange && !playerInAttackRange) ChaseStep();
    if (playerInAttackRange && playerInSightRange) AttackStep();
}

// Traced for people reading a playthrough; the behaviour itself does not look at it.
void EnemyAiTutorial::reportState() {
    const char* now = !playerInSightRange && !playerInAttackRange ? "patrol"
                      : !playerInAttackRange                      ? "chase"
                      : playerInSightRange                        ? "attack"
                                                                  : nullptr;
    // Comparing pointers is enough, because each state's name comes from the same literal above;
    // an event goes out on a change of state, not every frame.
    if (!now || now == reportedState) return;
    reportedState = now;
    engine().events().publish(EventKind::EnemyState, object().path(), now);
}

void EnemyAiTutorial::PatrolStep() {
    if (!hasWalkPoint) PickWalkPoint();
    if (hasWalkPoint) {
        agent.require("agent").setDestination(walkPoint);
        enemyAnimator.require("enemyAnimator").play("walk");
    }
    if (distance(object().position(), walkPoint) < kWalkPointReached) hasWalkPoint = false;
}

// Draws one candidate at the enemy's own height and keeps it if the ray finds ground within reach
// below. A miss leaves hasWalkPoint false, so the next patrol frame draws again.
void EnemyAiTutorial::PickWalkPoint() {
    Random& random = engine().random();
    float dz = random.range(-walkPointRange, walkPointRange);
    float dx = random.range(-walkPointRange, walkPointRange);
    Vec3 at = object().position();
    walkPoint = {at.x + dx, at.y, at.z + dz};
    if (engine().physics().raycast(Ray{walkPoint, -object().up()}, kGroundReach, whatIsGround)) hasWalkPoint = true;
}

void EnemyAiTutorial::ChaseStep() {
    agent.require("agent").setDestination(player.require("player").position());
    enemyAnimator.require("enemyAnimator").play("walk");
    enemyAudio.require("enemyAudio").clip = ScarySound;
}

void EnemyAiTutorial::AttackStep() {
    // Its own position as destination makes the agent stand still.
    agent.require("agent").setDestination(object().position());
    object().lookAt(player.get());
    if (attackCooling) return;
    player.require("player").lookAt(&object());
    enemyAnimator.require("enemyAnimator").play("Attack");
    callLater(1, [this] { OneSecondAfterAttack(); });
    // With timeBetweenAttacks at 3, an attack at second 10 lets the next start from second 13.
    attackCooling = true;
    callLater(timeBetweenAttacks, [this] { EndAttackCooldown(); });
}

void EnemyAiTutorial::TakeDamage(int) {}

void EnemyAiTutorial::OneSecondAfterAttack() {}

void EnemyAiTutorial::EndAttackCooldown() { attackCooling = false; }

void EnemyAiTutorial::onDrawSelected(Gizmos& gizmos) {
    gizmos.drawWireSphere(object().position(), attackRange, kGizmoRed);
    gizmos.drawWireSphere(object().position(), sightRange, kGizmoYellow);
}
