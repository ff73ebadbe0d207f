// The physics layer keeps books of its own beside Bullet's world (how many moving and dynamic
// objects are in it, which colliders move, which child of a body's shape each collider is): every
// change a level makes must leave them matching the world.

#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class PhysicsBooksTest : public PhysicsFixture {};

TEST_F(PhysicsBooksTest, EveryChangeLeavesTheBooksMatchingBulletsWorld) {
    floor();
    SceneObject& crate = this->crate("Crate", {0, 1, 0});
    SceneObject& other = this->crate("Other", {2, 1, 0});
    SceneObject& pair = this->crate("Pair", {-2, 1, 0});
    SceneObject& half = object("Half", {-2, 1.5f, 0}, &pair);
    half.add<BoxCollider>().setCenter({0.5f, 0, 0});
    SceneObject& carrier = this->crate("Carrier", {4, 1, 0});
    SceneObject& sensor = object("Sensor", {4, 2, 0}, &carrier);
    sensor.add<BoxCollider>().setTrigger(true);
    SceneObject& walker = object("Walker", {-4, 1, 0});
    walker.add<CapsuleCollider>().setCharacterBody(true);
    volume("Zone", {0, 1, 3});

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the first steps", [] {}},
        {"an object switched off", [&] { crate.setActive(false); }},
        {"and on again", [&] { crate.setActive(true); }},
        {"a body made kinematic", [&] { other.get<RigidBody>().setKinematic(true); }},
        {"and dynamic again", [&] { other.get<RigidBody>().setKinematic(false); }},
        {"a body's child collider removed", [&] { half.removeComponent(half.get<BoxCollider>()); }},
        {"a solid made a trigger", [&] { pair.get<BoxCollider>().setTrigger(true); }},
        {"an object moved to another layer", [&] { crate.setLayer(5); }},
        {"two layers switched apart", [&] { physics().setLayersCollide(0, 5, false); }},
        {"a body carrying a trigger removed", [&] { carrier.removeComponent(carrier.get<RigidBody>()); }},
        {"a character moved by code", [&] { walker.setPosition({-4, 1, 2}); }},
        {"a body destroyed", [&] { other.destroy(); }},
        {"the character's collider switched off", [&] { walker.get<CapsuleCollider>().setEnabled(false); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        step(0.1);
        EXPECT_THAT(physics().invariantProblems(), testing::IsEmpty()) << "after " << what;
    }
    emptyScene();
    step(0.1);
    EXPECT_THAT(physics().invariantProblems(), testing::IsEmpty()) << "after a scene replaced";
}

// Past a few hundred in one frame, bodies leave Bullet's world together at the next sync (one
// walk over the pairs for all of them): what stays must go on as before, and the books too.
TEST_F(PhysicsBooksTest, HundredsOfBodiesDestroyedInOneFrameLeaveTheRestRestingAndTheBooksSound) {
    floor();
    std::vector<SceneObject*> going, staying;
    for (int i = 0; i < 600; ++i) {
        SceneObject& c = crate("Crate", {static_cast<float>(i % 30) * 0.5f - 7, 0.1f, static_cast<float>(i / 30) * 0.5f - 5},
                               {0.2f, 0.2f, 0.2f});
        (i % 10 == 0 ? staying : going).push_back(&c);
    }
    step(0.3);
    for (SceneObject* c : going) c->destroy();
    frames(1);
    EXPECT_THAT(physics().invariantProblems(), testing::IsEmpty()) << "in the frame they went";
    step(1);
    EXPECT_THAT(physics().invariantProblems(), testing::IsEmpty());
    EXPECT_EQ(physics().activeColliderCount(), staying.size() + 1);
    for (SceneObject* c : staying) EXPECT_NEAR(c->position().y, 0.1f, 0.02f) << "still on the floor";
    const Vec3 gone{-6.5f, 0.1f, -5};  // where the second crate stood
    EXPECT_THAT(physics().overlapSphere(gone, 0.05f), testing::IsEmpty());
    // A new body there lands on the floor, not on a ghost.
    SceneObject& late = crate("Late", {-6.5f, 1, -5}, {0.2f, 0.2f, 0.2f});
    step(1);
    EXPECT_NEAR(late.position().y, 0.1f, 0.02f);
}

}  // namespace
