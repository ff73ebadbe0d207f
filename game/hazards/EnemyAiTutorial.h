#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/navigation/NavAgent.h"

/// An enemy on the navigation mesh. Each frame two sphere checks around it decide: with the
/// player in neither radius it patrols to random walk points, within sight only it chases the
/// player, within both it stands, faces the player and attacks, then cools down. It does no
/// damage itself: the level controller's trigger reacts to the "Enemy" tag.
class EnemyAiTutorial : public Component {
public:
    /// Set at creation to the agent on this object, whatever the content says.
    Ref<NavAgent> agent;
    /// Chased and looked at.
    Ref<SceneObject> player;
    /// Layer mask: ground a walk point must have below it.
    int whatIsGround = 0;
    /// Layer mask: what counts as the player for the two checks.
    int whatIsPlayer = 0;
    /// The current patrol destination; every draw overwrites it.
    Vec3 walkPoint;
    /// Half-width, in metres, of the square around the enemy that walk points are drawn in.
    float walkPointRange = 0;
    /// Seconds from the start of an attack until the next may start.
    float timeBetweenAttacks = 0;
    /// Radius of the sight check, in metres.
    float sightRange = 0;
    /// Radius of the attack check, in metres.
    float attackRange = 0;
    /// Written every frame.
    bool playerInSightRange = false;
    /// Written every frame.
    bool playerInAttackRange = false;
    /// The clip the enemy's audio source gets while it chases.
    std::shared_ptr<AudioClip> ScarySound;

    void onCreate() override;
    void onFrame() override;
    void onDrawSelected(Gizmos& gizmos) override;

    /// Bound to damage events in the content; an enemy takes no damage.
    void TakeDamage(int amount);
    /// Called one second after an attack starts; nothing happens then.
    void OneSecondAfterAttack();
    /// Called `timeBetweenAttacks` after an attack starts: the next may start.
    void EndAttackCooldown();

    /// A walk point over ground has been drawn and not yet reached (tests).
    bool hasWalkPointNow() const { return hasWalkPoint; }
    /// An attack has started and its cooldown has not ended (tests).
    bool attackCoolingNow() const { return attackCooling; }

private:
    void PatrolStep();
    void PickWalkPoint();
    void ChaseStep();
    void AttackStep();

    Ref<Animator> enemyAnimator;
    Ref<AudioSource> enemyAudio;
    void reportState();
    const char* reportedState = nullptr;  // what the trace last said the enemy does
    bool hasWalkPoint = false;
    bool attackCooling = false;
};
