#include <gmock/gmock.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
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
        {"BoxCollider", {{"isTrigger", "bool"}, {"center", "vector"}, {"size", "vector"}}},
        {"SphereCollider", {{"isTrigger", "bool"}, {"center", "vector"}, {"radius", "float"}}},
        {"CapsuleCollider", {{"isTrigger", "bool"}, {"center", "vector"}, {"radius", "float"}, {"height", "float"}, {"direction", "int"}}},
        {"MeshCollider", {{"isTrigger", "bool"}, {"mesh", "mesh"}}},
        {"RigidBody", {{"mass", "float"}, {"useGravity", "bool"}, {"isKinematic", "bool"}, {"freezeRotation", "bool"}}},
    };
    for (const Case& c : cases) {
        const ComponentType* type = registry.find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_EQ(type->fields.size(), c.fields.size()) << c.type;
        for (auto [name, kind] : c.fields) {
            ASSERT_NE(type->field(name), nullptr) << c.type << "." << name;
            EXPECT_EQ(type->field(name)->kind, kind) << c.type << "." << name;
        }
    }
    auto capsule = registry.find("CapsuleCollider")->make();
    EXPECT_EQ(static_cast<CapsuleCollider&>(*capsule).direction, 1);
    EXPECT_EQ(static_cast<CapsuleCollider&>(*capsule).height, 2);
}

}  // namespace
