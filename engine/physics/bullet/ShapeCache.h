#pragma once

// Internal to engine/physics (see BulletRecords.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/physics/ShapeQueries.h"

/// Bullet's shapes for collider geometry. Boxes, spheres and capsules of the same size share one
/// shape, which lives as long as a collider uses it; each convex hull keeps its own.
class ShapeCache {
public:
    /// The Bullet shape of `geometry`: a shared one for a size in use already, else a new one.
    std::shared_ptr<btCollisionShape> shapeFor(const ShapeGeometry& geometry);

private:
    struct Key {
        ShapeKind kind;
        int axis;
        std::uint32_t bits[6];  // the sizes' bit patterns: equal shapes, equal keys
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    std::unordered_map<Key, std::weak_ptr<btCollisionShape>, KeyHash> shared_;
    std::size_t sweepAt_ = 64;  ///< entries at which shapes no longer used are forgotten
};
