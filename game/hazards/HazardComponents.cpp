#include "game/hazards/HazardComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/hazards/EnemyAiTutorial.h"
#include "game/hazards/MovableObs.h"
#include "game/hazards/WallMovable.h"

void registerHazardComponents(ComponentRegistry& registry) {
    registry.add<EnemyAiTutorial>("EnemyAiTutorial")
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
        .operation("EndAttackCooldown", &EnemyAiTutorial::EndAttackCooldown);
    registry.add<WallMovable>("WallMovable")
        .field("isDown", &WallMovable::isDown)
        .field("isRandom", &WallMovable::isRandom)
        .field("speed", &WallMovable::speed);
    registry.add<MovableObs>("MovableObs")
        .field("distance", &MovableObs::distance)
        .field("horizontal", &MovableObs::horizontal)
        .field("speed", &MovableObs::speed)
        .field("offset", &MovableObs::offset);
}
