/*
 * Runs an enemy that patrols, chases and attacks, one frame at a time, and checks which of the
 * three it chose and what followed. The fixture builds ground, player and enemy anew on each call
 * of its build method; tests then move the player to a chosen distance and let frames pass. The
 * choice is read from its traces: the enemy's walk point and agent, the clip on its audio source,
 * and the animator events held by the recorder. Timing is checked in scaled time, which stands
 * still while the game is paused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Gizmos.h"
#include "engine/media/AnimatorState.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/WalkableSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/common/Colors.h"
#include "game/hazards/EnemyAiTutorial.h"
#include "support/EngineFixture.h"

namespace {
constexpr int kGroundLayer = 6;
constexpr int kPlayerLayer = 8;

// Ignores height, because the enemy's origin is held above the mesh while agent destinations may
// lie on it.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct Ground {
    Vec3 centre, size;
};
}  // namespace

/// An enemy 1 above a floor (ground layer, walkable) and a player box on the player layer far away.
class EnemyAi : public EngineFixture {
protected:
    void build(std::vector<Ground> grounds = {{{0, -0.5f, 0}, {30, 1, 30}}}, Vec3 enemyAt = {0, 1, 0}) {
        // Activating replaces the scene, so tests may build once per case. Events already recorded
        // are a separate matter, and tests that count them clear the recorder.
        engine.activate([&](Scene& s) {
            for (const Ground& g : grounds) {
                SceneObject& o = s.createObject("Ground");
                o.setLayer(kGroundLayer);
                o.setPosition(g.centre);
                o.add<BoxCollider>().setSize(g.size);
                o.add<WalkableSurface>();
            }
            SceneObject& p = s.createObject("Player");
            p.setLayer(kPlayerLayer);
            // Far outside the sight radius of 6, so that the enemy patrols until a test brings the
            // player closer.
            p.setPosition({100, 1, 100});
            p.add<BoxCollider>().setSize({1, 2, 1});

            SceneObject& e = s.createObject("Enemy");
            e.setPosition(enemyAt);
            auto& agent = e.add<NavAgent>();
            // Holds the enemy's origin 1 above the mesh, matching its starting height over a floor
            // at 0.
            agent.baseOffset = 1;
            e.add<Animator>();
            auto& attack = e.add<AnimatorState>();
            attack.state = "Attack";
            attack.seconds = 1;
            e.add<AudioSource>();
            auto& ai = e.add<EnemyAiTutorial>();
            ai.player = &p;
            // The two fields take bit masks, not layer numbers: layer 6 becomes 1 << 6 = 64.
            ai.whatIsGround = 1 << kGroundLayer;
            ai.whatIsPlayer = 1 << kPlayerLayer;
            ai.walkPointRange = 5;
            ai.timeBetweenAttacks = 3;
            ai.sightRange = 6;
            ai.attackRange = 2;
            ai.ScarySound = scary;
        });
    }
    SceneObject& enemy() { return scene().require("Enemy"); }
    SceneObject& player() { return scene().require("Player"); }
    EnemyAiTutorial& ai() { return enemy().get<EnemyAiTutorial>(); }
    NavAgent& agent() { return enemy().get<NavAgent>(); }
    /// Puts the player `d` east of the enemy.
    void playerAt(float d) {
        Vec3 e = enemy().position();
        player().setPosition({e.x + d, 1, e.z});
        // The enemy looks for the player with physics queries, which would still find the old
        // position if the move were not passed on before the next frame.
        engine.physics().syncTransforms();
    }
    /// Scaled times at which each state started on the enemy's animator.
    std::vector<double> started(const std::string& state) const {
        // Covers everything since the recorder was last cleared, not just the current scene.
        std::vector<double> out;
        for (const auto& e : recorder.events)
            if (e.kind == EventKind::AnimatorParameter && e.detail == "state" && e.value == state) out.push_back(e.scaledTime);
        return out;
    }

    std::shared_ptr<AudioClip> scary = std::make_shared<AudioClip>(AudioClip{"scary", 2});
};

// Runs 30 seconds at 60 frames a second and spots each new walk point by its changed value.
TEST_F(EnemyAi, PatrolsToWalkPointsDrawnAroundWhereItStandsAcrossTheMesh) {
    build();
    std::vector<Vec3> points;
    Vec3 last = ai().walkPoint;
    // A walk point is drawn around the place where the enemy stood before it moved in that frame,
    // so the position from the end of the previous frame is the one to measure from.
    Vec3 before = enemy().position();
    for (int i = 0; i < 60 * 30; ++i) {
        frames(1);
        if (!(ai().walkPoint == last)) {
            last = ai().walkPoint;
            points.push_back(last);
            // The range of 5 applies to each axis separately, so points lie in a square, not a
            // circle.
            EXPECT_LE(std::abs(last.x - before.x), 5.0001f);
            EXPECT_LE(std::abs(last.z - before.z), 5.0001f);
            EXPECT_NEAR(last.y, before.y, 1e-4f);
        }
        before = enemy().position();
    }
    ASSERT_GE(points.size(), 4u) << "walk points are reached and drawn again";
    EXPECT_EQ(started("walk").size(), 1u) << "walk goes on while patrolling";
    EXPECT_EQ(enemy().get<AudioSource>().clip, nullptr);
    // Drawn around the current position, not a home: the enemy wanders off.
    float farthest = 0;
    for (Vec3 p : points) farthest = std::max(farthest, flatDistance(p, {0, 1, 0}));
    EXPECT_GT(farthest, 5);
}

// With a range of 0 the walk point is the enemy's own position, so its height above the floor at 0
// is exactly the distance searched: 1.99 finds ground, 2.01 does not.
TEST_F(EnemyAi, AWalkPointIsAcceptedOnlyWithGroundWithinTwoBelow) {
    struct Case {
        float height;
        bool accepted;
    };
    for (Case c : {Case{1.5f, true}, Case{1.99f, true}, Case{2.01f, false}, Case{3, false}}) {
        build({{{0, -0.5f, 0}, {30, 1, 30}}}, {0, c.height, 0});
        // Set after the build but before the first frame, in time for the first draw.
        ai().walkPointRange = 0;
        recorder.clear();
        frames(1);
        EXPECT_EQ(started("walk").size(), c.accepted ? 1u : 0u) << "height " << c.height;
    }
}

// With no ground to be found each patrol frame draws and refuses a point, and the agent gets no
// destination.
TEST_F(EnemyAi, ARefusedWalkPointIsDrawnAgainInTheNextPatrolFrame) {
    build();
    ai().whatIsGround = 1 << 3;  // nothing is ground
    std::vector<Vec3> draws;
    for (int i = 0; i < 5; ++i) {
        frames(1);
        draws.push_back(ai().walkPoint);
    }
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(draws[i] == draws[i - 1]) << "frame " << i;
    EXPECT_FALSE(agent().walking());
    EXPECT_TRUE(started("walk").empty());
    // The enemy has not moved from the centre, and the floor reaches 15 to each side, so a point
    // within 5 has ground below it and the very next draw must succeed.
    ai().whatIsGround = 1 << kGroundLayer;
    frames(1);
    EXPECT_TRUE(ai().hasWalkPointNow());
    EXPECT_EQ(started("walk").size(), 1u);
}

// The pit's surface is at -1.3 + 0.5 = -0.8, which is 1.8 below a walk point at height 1 and so
// within the 2 searched. Such points are accepted although the agent cannot get there, and the
// enemy keeps them.
TEST_F(EnemyAi, AnUnreachableWalkPointIsKeptThroughChasesUntilTheEnemyIsWithinOneOfIt) {
    // A small platform in a pit whose floor lies 0.8 below: ground for walk points, but too deep
    // a step for the agent, so most walk points cannot be reached.
    build({{{0, -0.5f, 0}, {4, 1, 4}}, {{0, -1.3f, 0}, {30, 1, 30}}});
    Vec3 kept;
    for (int i = 0; i < 60 * 20; ++i) {
        frames(1);
        kept = ai().walkPoint;
        // The platform's corners are about 2.83 from its centre, so a point more than 4 away is
        // over 1.1 from any spot on it. The enemy can then never come within 1 of the point, which
        // would make it draw another.
        if (ai().hasWalkPointNow() && flatDistance(kept, {0, 0, 0}) > 4) break;
    }
    ASSERT_GT(flatDistance(kept, {0, 0, 0}), 4);
    step(5);
    EXPECT_EQ(ai().walkPoint, kept);
    EXPECT_FALSE(agent().walking()) << "stopped at the nearest reachable point";
    EXPECT_GE(distance(enemy().position(), kept), 1);
    // A chase and back: the same walk point again.
    playerAt(4);
    step(1);
    EXPECT_EQ(enemy().get<AudioSource>().clip, scary);
    player().setPosition({100, 1, 100});
    step(3);
    EXPECT_EQ(ai().walkPoint, kept);
    EXPECT_TRUE(ai().hasWalkPointNow());
}

// Sight alone means chase, sight and attack together mean attack, neither means patrol. The checks
// touch the player's box, not its centre: at distance 5 its near side is at 4.5, still outside a
// radius of 4.
TEST_F(EnemyAi, TheTwoChecksChooseBetweenPatrolChaseAndAttack) {
    enum class Does { Patrol, Chase, Attack };
    struct Case {
        float sight, attack, playerDistance;
        Does does;
    };
    // The case with the attack radius beyond the sight radius must stay last, because the checks
    // after the loop look at the scene it leaves behind.
    for (Case c : {Case{6, 2, 10, Does::Patrol}, Case{6, 2, 4, Does::Chase}, Case{6, 2, 1, Does::Attack},
                   Case{4, 4, 3, Does::Attack}, Case{4, 4, 5, Does::Patrol}, Case{2, 6, 4, Does::Patrol}}) {
        build();
        ai().sightRange = c.sight;
        ai().attackRange = c.attack;
        playerAt(c.playerDistance);
        recorder.clear();
        frames(1);
        std::string what = "sight " + std::to_string(c.sight) + " attack " + std::to_string(c.attack) + " at " +
                           std::to_string(c.playerDistance);
        EXPECT_EQ(enemy().get<AudioSource>().clip == scary, c.does == Does::Chase) << what;
        EXPECT_EQ(started("Attack").size(), c.does == Does::Attack ? 1u : 0u) << what;
        if (c.does == Does::Chase) EXPECT_LT(flatDistance(agent().destination(), player().position()), 0.05f) << what;
    }
    // Attack radius beyond sight with the player between the two: the frame does nothing.
    EXPECT_FALSE(ai().hasWalkPointNow());
    EXPECT_TRUE(started("walk").empty());
}

// Six frames give four entries: the second patrol frame and the second attack frame repeat the
// state before them and stay silent, while the return to patrol is told again.
TEST_F(EnemyAi, TellsTheTraceOnlyWhenItChangesBetweenPatrolChaseAndAttack) {
    build();
    ai().sightRange = 6;
    ai().attackRange = 2;
    for (float at : {10.0f, 10.0f, 4.0f, 1.0f, 1.0f, 10.0f}) {
        playerAt(at);
        frames(1);
    }
    std::vector<std::string> states;
    for (const EngineEvent& e : recorder.events)
        if (e.kind == EventKind::EnemyState) states.push_back(e.subject + " " + e.detail);
    EXPECT_THAT(states, testing::ElementsAre("Enemy patrol", "Enemy chase", "Enemy attack", "Enemy patrol"));
}

// The player shifts a little before each frame, so a destination set only at the start of the
// chase would soon be off by more than the tolerance.
TEST_F(EnemyAi, AChasedPlayerIsFollowedEveryFrame) {
    build();
    for (int i = 0; i < 30; ++i) {
        player().setPosition({4 + 0.05f * i, 1, 0.1f * i});
        engine.physics().syncTransforms();
        frames(1);
        EXPECT_LT(flatDistance(agent().destination(), player().position()), 0.05f) << "frame " << i;
    }
    EXPECT_EQ(started("walk").size(), 1u);
}

// An attack starts at once and again after each cooldown of 3 s, so 7 s hold three: at about 0, 3
// and 6.
TEST_F(EnemyAi, AttacksStartEveryCooldownAndTurnThePlayerOnlyThen) {
    build();
    playerAt(1.5f);
    std::vector<double> turned;
    for (int i = 0; i < 60 * 7; ++i) {
        // Undone before each frame, so that a rotation found afterwards was caused by that frame
        // alone.
        player().setRotation(Quat::identity());
        frames(1);
        if (!(player().rotation() == Quat::identity())) turned.push_back(engine.time().scaledTime());
        // The enemy faces the player in every frame.
        EXPECT_GT(dot(enemy().forward(), Vec3::right()), 0.99f);
    }
    std::vector<double> attacks = started("Attack");
    ASSERT_EQ(attacks.size(), 3u);
    EXPECT_EQ(turned, attacks);
    for (int i = 1; i < 3; ++i) {
        EXPECT_GE(attacks[i] - attacks[0], 3.0 * i - 1e-6);
        // A cooldown can end only on a frame, and small delays add up over the rounds, hence the
        // two frames of slack.
        EXPECT_LE(attacks[i] - attacks[0], 3.0 * i + 2.0 / 60 + 1e-6);
    }
    EXPECT_LT(flatDistance(enemy().position(), {0, 0, 0}), 1e-3f) << "it stands while attacking";
}

// After the first attack 1 + 1 + 0.5 = 2.5 s pass without a second one; another 0.6 s goes beyond
// the 3 s and it comes, although the enemy chased and patrolled in between.
TEST_F(EnemyAi, TheCooldownRunsOnThroughPatrolAndChaseAndStandsStillWhilePaused) {
    build();
    playerAt(1.5f);
    frames(1);
    double first = started("Attack").at(0);
    // Away for two seconds (chase, then patrol), back before the cooldown ends.
    playerAt(4);
    step(1);
    player().setPosition({100, 1, 100});
    step(1);
    // Measured from where the enemy stands now, since the chase and the patrol have moved it.
    playerAt(1.5f);
    step(0.5);
    EXPECT_EQ(started("Attack").size(), 1u);
    step(0.6);
    ASSERT_EQ(started("Attack").size(), 2u);
    EXPECT_NEAR(started("Attack")[1] - first, 3, 2.0 / 60);
    // Paused: frames run, the enemy keeps facing the player, but no cooldown ends.
    engine.time().setScale(0);
    step(5);
    EXPECT_EQ(started("Attack").size(), 2u);
    EXPECT_TRUE(ai().attackCoolingNow());
    engine.time().setScale(1);
    step(3.1);
    EXPECT_EQ(started("Attack").size(), 3u);
}

TEST_F(EnemyAi, AnEmptyPlayerEndsChaseAndAttackBeforeTheyDoAnything) {
    build();
    // Only the reference is emptied. The player's box is still in the scene, so the radius checks
    // find it and the enemy does choose chase and attack.
    ai().player = Ref<SceneObject>();
    playerAt(4);
    frames(1);
    EXPECT_FALSE(agent().walking()) << "the chase sets no destination";
    EXPECT_TRUE(started("walk").empty());
    playerAt(1);
    frames(1);
    EXPECT_TRUE(started("Attack").empty());
    // The failure comes before the cooldown is started, so no attack is counted as made.
    EXPECT_FALSE(ai().attackCoolingNow());
    ASSERT_FALSE(recorder.diagnostics().empty());
    EXPECT_NE(recorder.diagnostics().back().find("field 'player' is empty"), std::string::npos) << recorder.diagnostics().back();
}

TEST_F(EnemyAi, WithoutAnAudioSourceTheChaseStillWalksThenEndsAtTheClip) {
    // Built by hand because the fixture's enemy comes with an audio source. The ground mask can
    // stay unset, as the player is in sight from the start and no walk point is drawn.
    engine.activate([&](Scene& s) {
        SceneObject& floor = s.createObject("Ground");
        floor.setLayer(kGroundLayer);
        floor.setPosition({0, -0.5f, 0});
        floor.add<BoxCollider>().setSize({30, 1, 30});
        floor.add<WalkableSurface>();
        SceneObject& p = s.createObject("Player");
        p.setLayer(kPlayerLayer);
        p.setPosition({4, 1, 0});
        p.add<BoxCollider>();
        SceneObject& e = s.createObject("Enemy");
        e.setPosition({0, 1, 0});
        e.add<NavAgent>().baseOffset = 1;
        e.add<Animator>();
        auto& ai = e.add<EnemyAiTutorial>();
        ai.player = &p;
        ai.whatIsPlayer = 1 << kPlayerLayer;
        ai.sightRange = 6;
        ai.attackRange = 2;
    });
    recorder.clear();
    frames(2);
    EXPECT_TRUE(agent().walking());
    EXPECT_EQ(started("walk").size(), 1u);
    // Equal diagnostics are gathered rather than listed one by one; closing them writes out the
    // count, so two failing frames give the message itself and one line with the number of
    // repeats.
    engine.events().closeRepeats();
    ASSERT_EQ(recorder.diagnostics().size(), 2u);
    EXPECT_TRUE(recorder.diagnostics()[1].ends_with("(repeated 2 times)")) << "one failed step a frame";
}

TEST_F(EnemyAi, SelectionDrawingShowsTheAttackRadiusInRedAndTheSightRadiusInYellow) {
    build();
    Gizmos gizmos;
    gizmos.drawSelected(enemy());
    // The order counts in this comparison: the attack sphere comes first, then the sight sphere,
    // both centred on the enemy.
    EXPECT_EQ(gizmos.wireSpheres(), (std::vector<Gizmos::WireSphere>{{{0, 1, 0}, 2, kGizmoRed}, {{0, 1, 0}, 6, kGizmoYellow}}));
}
