/*
 * Checks the way from level text to physics components in two halves. The first fills a bare
 * registry, with no engine running, and compares each type's field names and kinds with a table.
 * The second loads a scene from JSON and reads the components back through their getters. A field
 * registered under the right name and kind but tied to another member passes the first half, and
 * only the second can show it.
 */
#include <gmock/gmock.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "support/ContentFixture.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

TEST(PhysicsComponentsTest, LevelContentCanNameEveryColliderAndBodyField) {
    ComponentRegistry registry;
    registerPhysicsComponents(registry);
    struct Case {
        const char* type;
        std::vector<std::pair<const char*, const char*>> fields;
    };
    std::vector<Case> cases = {
        {"BoxCollider", {{"isTrigger", "bool"}, {"friction", "float"}, {"restitution", "float"}, {"center", "vector"}, {"size", "vector"}}},
        {"SphereCollider", {{"isTrigger", "bool"}, {"friction", "float"}, {"restitution", "float"}, {"center", "vector"}, {"radius", "float"}}},
        {"CapsuleCollider",
         {{"isTrigger", "bool"}, {"friction", "float"}, {"restitution", "float"}, {"center", "vector"}, {"radius", "float"},
          {"height", "float"}, {"direction", "int"}}},
        {"MeshCollider", {{"isTrigger", "bool"}, {"friction", "float"}, {"restitution", "float"}, {"mesh", "mesh"}}},
        {"RigidBody",
         {{"mass", "float"}, {"useGravity", "bool"}, {"isKinematic", "bool"}, {"freezeRotation", "bool"}, {"linearDamping", "float"},
          {"angularDamping", "float"}}},
    };
    for (const Case& c : cases) {
        const ComponentType* type = registry.find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        // The count catches a field that was registered but is not in the table, while the loop
        // below catches one in the table that was not registered. A new field on a component
        // therefore needs a new entry here.
        EXPECT_EQ(type->fields.size(), c.fields.size()) << c.type;
        for (auto [name, kind] : c.fields) {
            // Stops the test on a missing field, as the next line goes through the pointer.
            ASSERT_NE(type->field(name), nullptr) << c.type << "." << name;
            EXPECT_EQ(type->field(name)->kind, kind) << c.type << "." << name;
        }
    }
    // Declared before the component made from it, so it is destroyed after it.
    ComponentArenas arenas;
    auto capsule = registry.find("CapsuleCollider")->make(arenas);
    // No content was applied, so these are the defaults a level gets when it leaves the fields
    // out. The cast is unchecked and relies on the registry name giving this type.
    EXPECT_EQ(static_cast<CapsuleCollider&>(*capsule).direction(), 1);
    EXPECT_EQ(static_cast<CapsuleCollider&>(*capsule).height(), 2);
}

// Every field gets a value of its own, so a field wired to the wrong member shows.
using PhysicsContentTest = ContentFixture;

TEST_F(PhysicsContentTest, LevelContentSetsEachColliderAndBodyFieldToItsOwnMember) {
    loadScene(R"({"objects": [
        {"name": "Box", "components": [{"type": "BoxCollider", "isTrigger": true, "friction": 0.25, "restitution": 0.75, "center": [1, 2, 3], "size": [4, 5, 6]}]},
        {"name": "Ball", "components": [{"type": "SphereCollider", "center": [0, 1, 0], "radius": 0.25}]},
        {"name": "Pill", "components": [
            {"type": "CapsuleCollider", "center": [0, 0, 1], "radius": 0.3, "height": 1.7, "direction": 2}]},
        {"name": "Hull", "components": [{"type": "MeshCollider", "isTrigger": true, "mesh": "cube"}]},
        {"name": "Crate", "components": [
            {"type": "RigidBody", "mass": 3.5, "useGravity": false, "isKinematic": true, "freezeRotation": true, "linearDamping": 0.125,
             "angularDamping": 0.375}]}
    ]})");
    // The floats are compared exactly: 0.25 and 0.75 have exact binary forms, while 0.3 and 1.7
    // further down must round to the same float as the literals do.
    const auto& box = scene().require("Box").get<BoxCollider>();
    EXPECT_TRUE(box.isTrigger());
    EXPECT_EQ(box.center(), (Vec3{1, 2, 3}));
    EXPECT_EQ(box.size(), (Vec3{4, 5, 6}));
    EXPECT_EQ(box.friction(), 0.25f);
    EXPECT_EQ(box.restitution(), 0.75f);
    const auto& ball = scene().require("Ball").get<SphereCollider>();
    // The ball's content does not name isTrigger, so this is the default left untouched.
    EXPECT_FALSE(ball.isTrigger());
    EXPECT_EQ(ball.center(), (Vec3{0, 1, 0}));
    EXPECT_EQ(ball.radius(), 0.25f);
    const auto& pill = scene().require("Pill").get<CapsuleCollider>();
    EXPECT_EQ(pill.center(), (Vec3{0, 0, 1}));
    EXPECT_EQ(pill.radius(), 0.3f);
    EXPECT_EQ(pill.height(), 1.7f);
    EXPECT_EQ(pill.direction(), 2);
    const auto& hull = scene().require("Hull").get<MeshCollider>();
    EXPECT_TRUE(hull.isTrigger());
    // Ends the test here when the mesh name was not resolved, before the mesh is read.
    ASSERT_TRUE(hull.mesh());
    // Eight vertices means the faces share their corners; separate corners for each face would
    // make 24.
    EXPECT_EQ(hull.mesh()->vertices.size(), 8u);
    const auto& crate = scene().require("Crate").get<RigidBody>();
    EXPECT_EQ(crate.mass(), 3.5f);
    EXPECT_EQ(crate.linearDamping(), 0.125f);
    EXPECT_EQ(crate.angularDamping(), 0.375f);
    // Gravity is the one flag the content gives as false, so mixing it up with either of the other
    // two shows.
    EXPECT_FALSE(crate.useGravity());
    EXPECT_TRUE(crate.isKinematic());
    EXPECT_TRUE(crate.freezeRotation());
}

}  // namespace
