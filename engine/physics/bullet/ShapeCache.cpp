/*
 * Turns collider geometry into Bullet shapes and hands out one shared instance for boxes, spheres
 * and capsules of equal size. The map holds only weak references, so the callers own the shapes.
 * An expired entry stays until its size is asked for again or a sweep drops it.
 */
#include "engine/physics/bullet/ShapeCache.h"

#include <algorithm>
#include <bit>

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet/BulletRecords.h"

namespace {

std::unique_ptr<btCollisionShape> makeBulletShape(const ShapeGeometry& g) {
    switch (g.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(toBullet(g.halfExtents));
            box->setMargin(g.margin);  // keeps the half extents, rounds the corners
            return box;
        }
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(g.radius);
        case ShapeKind::Capsule:
            // Bullet's capsule height leaves out the caps: radius 1 and half segment 2 give height
            // 4, 6 overall.
            if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfSegment);
            if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfSegment);
            return std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfSegment);
        case ShapeKind::ConvexMesh: {
            // All points at once: one allocation, one pass for the box.
            const auto& vertices = g.hull->vertices;
            // Needs at least one vertex, since `front()` is read. Bullet copies the points,
            // stepping by the size of `Vec3`.
            auto hull = std::make_unique<btConvexHullShape>(&vertices.front().x, static_cast<int>(vertices.size()), static_cast<int>(sizeof(Vec3)));
            hull->setMargin(g.margin);
            return hull;
        }
    }
    return nullptr;
}

}  // namespace

std::size_t ShapeCache::KeyHash::operator()(const Key& key) const {
    std::uint64_t h = static_cast<std::uint64_t>(key.kind) * 31 + static_cast<std::uint64_t>(key.axis);
    for (std::uint32_t b : key.bits) h = (h ^ b) * 0x100000001b3ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

std::shared_ptr<btCollisionShape> ShapeCache::shapeFor(const ShapeGeometry& g) {
    if (g.kind == ShapeKind::ConvexMesh) return makeBulletShape(g);
    // Compares bits, not values: 0.0 and -0.0 make separate keys.
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    Key key{g.kind, g.axis, {bits(g.halfExtents.x), bits(g.halfExtents.y), bits(g.halfExtents.z), bits(g.radius), bits(g.halfSegment), bits(g.margin)}};
    std::weak_ptr<btCollisionShape>& slot = shared_[key];
    if (auto shape = slot.lock()) return shape;
    std::shared_ptr<btCollisionShape> shape = makeBulletShape(g);
    slot = shape;
    // Sizes that change every frame (a growing object) must not pile up entries.
    if (shared_.size() >= sweepAt_) {
        // The entry just stored survives, as `shape` still holds it. With 50 entries left the next
        // sweep waits for 100, with 10 for 64, so sweeps stay rare as the map grows.
        std::erase_if(shared_, [](const auto& entry) { return entry.second.expired(); });
        sweepAt_ = std::max<std::size_t>(64, shared_.size() * 2);
    }
    return shape;
}
