/*
 * Composes an object's world pose from its chain of parents and condenses the same chain into a
 * stamp. Nothing is cached here, so a caller compares stamps it kept itself. `nearlySame` then
 * tells a real move from rounding.
 */
#include "engine/physics/bullet/ObjectPose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/SceneObject.h"

namespace objectPose {

namespace {

Quat unit(Quat q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Written as a negation so that NaN fails too; a zero or non-finite length gives identity.
    if (!(n > 0) || !std::isfinite(n)) return Quat::identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

}  // namespace

WorldPose worldPose(const SceneObject& object) {
    std::array<const SceneObject*, 64> chain{};
    std::size_t count = 0;
    for (const SceneObject* o = &object; o && count < chain.size(); o = o->parent()) chain[count++] = o;
    // A full array cannot tell 64 levels from more, so both take the object's own world values.
    if (count == chain.size()) return {{object.position(), unit(object.rotation())}, object.worldScale()};
    WorldPose pose;
    for (std::size_t i = count; i-- > 0;) {
        const SceneObject& o = *chain[i];
        // Position goes first, while `pose` still holds only the parents: with parent scale 2,
        // local x 3 lands 6 along the parent's turned axis.
        pose.placement.position += pose.placement.rotation * scaled(pose.scale, o.localPosition());
        pose.placement.rotation = pose.placement.rotation * o.localRotation();
        pose.scale = scaled(pose.scale, o.localScale());
    }
    pose.placement.rotation = unit(pose.placement.rotation);
    return pose;
}

namespace {

std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

}  // namespace

std::uint64_t chainStamp(const SceneObject& object) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    // Mixing at each step makes the order count; the address tells parents with equal versions
    // apart.
    for (const SceneObject* o = &object; o; o = o->parent())
        h = mix(h ^ (o->transformVersion() * 0x9e3779b97f4a7c15ull + reinterpret_cast<std::uintptr_t>(o)));
    return h;
}

int depthOf(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* o = object.parent(); o; o = o->parent()) ++depth;
    return depth;
}

bool nearlySame(const Placement& a, const Placement& b) {
    // Absolute up to 1, relative above: 1000 allows 0.001. Opposite-signed quaternions differ
    // here, though they turn alike.
    auto close = [](float x, float y) { return std::fabs(x - y) <= 1e-6f * std::max(1.0f, std::fabs(x)); };
    return close(a.position.x, b.position.x) && close(a.position.y, b.position.y) && close(a.position.z, b.position.z) &&
           close(a.rotation.x, b.rotation.x) && close(a.rotation.y, b.rotation.y) && close(a.rotation.z, b.rotation.z) &&
           close(a.rotation.w, b.rotation.w);
}

}  // namespace objectPose
