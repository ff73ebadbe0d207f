// The places BulletLayout.h names inside Bullet's objects, read back from real objects of the
// Bullet installed: a version that moved them would have the engine fetch the wrong bytes.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/physics/bullet/BulletLayout.h"

namespace {

// Copying the bytes out with memcpy avoids any alignment or aliasing demand on the address; the
// offset is in bytes, and T must be a type that may be copied bytewise.
template <class T>
T readAt(const void* object, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const char*>(object) + offset, sizeof value);
    return value;
}

TEST(BulletLayoutTest, ManifoldPlacesHoldItsPointsBodiesAndCount) {
    btCollisionObject a, b;
    btPersistentManifold manifold(&a, &b, 0, 0.02f, 0.02f);
    btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 1, 0), -0.25f);
    point.m_appliedImpulse = 7.5f;
    manifold.addManifoldPoint(point);
    // The same point goes in twice so that the count read back must be 2, while the first slot
    // still holds the distance and impulse set above.
    manifold.addManifoldPoint(point);

    const char* base = reinterpret_cast<const char*>(&manifold);
    EXPECT_EQ(reinterpret_cast<const char*>(&manifold.getContactPoint(0)) - base,
              static_cast<std::ptrdiff_t>(bulletLayout::kManifoldPoints));
    // Distance and impulse are offsets within one point, so they are added to where the first
    // point begins.
    const std::size_t first = bulletLayout::kManifoldPoints;
    EXPECT_EQ(readAt<btScalar>(&manifold, first + bulletLayout::kPointDistance), -0.25f);
    EXPECT_EQ(readAt<btScalar>(&manifold, first + bulletLayout::kPointImpulse), 7.5f);
    EXPECT_EQ(readAt<const btCollisionObject*>(&manifold, bulletLayout::kManifoldBodies), &a);
    // The two body pointers lie side by side, the second one pointer further on.
    EXPECT_EQ(readAt<const btCollisionObject*>(&manifold, bulletLayout::kManifoldBodies + sizeof(void*)), &b);
    EXPECT_EQ(readAt<int>(&manifold, bulletLayout::kManifoldPointCount), 2);
}

TEST(BulletLayoutTest, CollisionObjectPlacesHoldItsHandleAndActivation) {
    btCollisionObject object;
    object.forceActivationState(DISABLE_DEACTIVATION);
    using Fields = bulletLayout::CollisionObjectFields;
    EXPECT_EQ(readAt<int>(&object, Fields::activationState()), DISABLE_DEACTIVATION);
    // An invented address: only its bits are compared, and it is cleared again before the object
    // is destroyed.
    auto* handle = reinterpret_cast<btBroadphaseProxy*>(std::uintptr_t{0x1230});
    object.setBroadphaseHandle(handle);
    EXPECT_EQ(readAt<btBroadphaseProxy*>(&object, Fields::broadphaseHandle()), handle);
    object.setBroadphaseHandle(nullptr);
}

}  // namespace
