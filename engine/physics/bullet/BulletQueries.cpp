/*
 * Answers rays, sphere tests and capsule sweeps in two stages: Bullet's trees propose objects by
 * their boxes, then the shape functions test each collider's exact geometry at its recorded
 * placement. A query checks its arguments, runs `prepare_`, and only then reads the records. Rays
 * and spheres also see dynamic bodies, so they widen the search by `staleReach` and call `catchUp`
 * on a moved body before using its colliders' placements. Equal distances and result lists are
 * settled by `serial`, so answers do not depend on the order of the trees. `rayStack_` and
 * `found_` are scratch storage shared between calls, so queries on one instance must not overlap.
 */
#include "engine/physics/bullet/BulletQueries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace {

// Slab test of a ray (origin, inverse direction) against a node's box; the entry distance, or
// nullopt when it misses within `reach`.
// The box is widened by `widen` on every side.
std::optional<float> entryInto(const btDbvtVolume& v, float widen, Vec3 o, Vec3 inv, float reach) {
    const btVector3 lo = v.Mins() - btVector3(widen, widen, widen), hi = v.Maxs() + btVector3(widen, widen, widen);
    // Each axis gives the stretch of the ray between two faces, and the box is hit where the three
    // stretches overlap. With o.x = 0, inv.x = 2 and faces at 2 and 4, the stretch is 4 to 8; min
    // and max sort it when the ray runs the other way.
    float t1 = (lo.x() - o.x) * inv.x, t2 = (hi.x() - o.x) * inv.x;
    float enter = std::min(t1, t2), exit = std::max(t1, t2);
    t1 = (lo.y() - o.y) * inv.y, t2 = (hi.y() - o.y) * inv.y;
    enter = std::max(enter, std::min(t1, t2)), exit = std::min(exit, std::max(t1, t2));
    t1 = (lo.z() - o.z) * inv.z, t2 = (hi.z() - o.z) * inv.z;
    enter = std::max(enter, std::min(t1, t2)), exit = std::min(exit, std::max(t1, t2));
    // An origin inside the box enters at 0. A box wholly behind the origin has a negative exit,
    // which this clamp turns into a miss on the next line.
    enter = std::max(enter, 0.0f);
    if (exit < enter || enter > reach) return std::nullopt;
    return enter;
}

// A huge finite value keeps the slab products usable: an origin exactly on a face gives 0 * 1e30 =
// 0 instead of NaN, and one between faces at -1 and 1 gives -1e30 to 1e30, so that axis limits
// nothing.
float inverse(float d) {
    // A zero component would give 0 * inf in the slab test.
    if (d == 0) return std::signbit(d) ? -1e30f : 1e30f;
    return 1 / d;
}

}  // namespace

// Callers dereference `geometry` straight after this passes, so the check for it must stay. The
// mask is made unsigned so that a negative one, such as -1 for all layers, shifts in zeros; the
// shift needs a layer from 0 to 31.
bool BulletQueries::queryable(const ColliderRecord& r, int layerMask) const {
    return r.active && r.geometry && r.inWorld() && ((static_cast<std::uint32_t>(layerMask) >> r.layer) & 1u) &&
           (!r.trigger || state_.queriesHitTriggers());
}

std::optional<RayHit> BulletQueries::raycast(const Ray& ray, float maxDistance, int layerMask) {
    Vec3 direction = normalized(ray.direction);
    // Written as a negated comparison so that a NaN distance is refused as well; an infinite one
    // passes.
    if (length(direction) == 0 || !(maxDistance >= 0)) return std::nullopt;
    prepare_();
    Vec3 origin = ray.origin;
    Vec3 inv{inverse(direction.x), inverse(direction.y), inverse(direction.z)};
    float best = maxDistance;
    const ColliderRecord* found = nullptr;
    ShapeHit hit{};

    auto test = [&](const ColliderRecord& r) {
        if (!queryable(r, layerMask)) return;
        // The ray is moved into the collider's frame by rotation and translation alone, which keep
        // lengths, so the local distance compares directly with `best`.
        Quat back = r.placement.rotation.inverse();
        auto local = raycastShape(*r.geometry, back * (origin - r.placement.position), back * direction, best);
        if (!local) return;
        // On equal distances the lower serial wins: if serial 7 was found at 3.0, serial 4 at 3.0
        // replaces it.
        if (!found || local->distance < best || (local->distance == best && r.serial < found->serial)) {
            best = local->distance;
            found = &r;
            hit = *local;
        }
    };
    // Leaves of bodies the last step moved lag behind them by up to this much.
    const float widen = state_.staleReach();
    auto& stack = rayStack_;
    // `best` carries over from one tree to the next, so a hit in one shortens the search in those
    // after it.
    state_.broadphase().forEachSet([&](const btDbvt& tree) {
        stack.clear();
        if (auto t = entryInto(tree.m_root->volume, widen, origin, inv, best)) stack.push_back({tree.m_root, *t});
        while (!stack.empty()) {
            auto [node, enter] = stack.back();
            stack.pop_back();
            // `best` may have shrunk since this node was pushed. The test is strict because a node
            // entered at exactly `best` can still hold an equal hit with a lower serial.
            if (enter > best) continue;
            if (node->isleaf()) {
                const auto* object = static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(node->data)->m_clientObject);
                const ProxyInfo* info = infoOf(object);
                if (!info) continue;
                if (info->collider) {
                    test(*info->collider);
                } else if (info->body) {
                    // Must come before the tests, which read the placements that this refreshes.
                    if (info->body->moved) info->body->catchUp();
                    for (const ColliderRecord* s : info->body->solids) test(*s);
                }
                continue;
            }
            auto near0 = entryInto(node->childs[0]->volume, widen, origin, inv, best);
            auto near1 = entryInto(node->childs[1]->volume, widen, origin, inv, best);
            // Nearer child on top, so the nearest hits shorten the ray early.
            if (near0 && near1) {
                bool firstNearer = *near0 <= *near1;
                stack.push_back(firstNearer ? std::pair{node->childs[1], *near1} : std::pair{node->childs[0], *near0});
                stack.push_back(firstNearer ? std::pair{node->childs[0], *near0} : std::pair{node->childs[1], *near1});
            } else if (near0) {
                stack.push_back({node->childs[0], *near0});
            } else if (near1) {
                stack.push_back({node->childs[1], *near1});
            }
        }
        return true;
    });
    if (!found) return std::nullopt;
    RayHit result;
    result.collider = found->collider;
    result.object = &ownerObject(*found);
    result.distance = hit.distance;
    result.point = origin + direction * hit.distance;
    // The hit's normal is in the collider's frame and has to be turned back; the point above comes
    // from the world ray and needs no conversion.
    result.normal = found->placement.rotation * hit.normal;
    return result;
}

// A radius of 0 is accepted and tests a point; negative and NaN radii touch nothing.
bool BulletQueries::checkSphere(Vec3 centre, float radius, int layerMask) {
    if (!(radius >= 0)) return false;
    prepare_();
    bool touched = false;
    // The box is grown to reach leaves that lag their bodies: radius 0.5 with a stale reach of 0.1
    // searches 0.6 each way, while the exact test still uses 0.5.
    Vec3 reach = Vec3::one() * (radius + state_.staleReach());
    state_.forEachNear(centre - reach, centre + reach, [&](const ProxyInfo& info, const btCollisionObject*) {
        if (info.body && info.body->moved) info.body->catchUp();
        auto test = [&](const ColliderRecord& r) {
            return queryable(r, layerMask) && sphereTouchesShape(*r.geometry, r.placement.toLocal(centre), radius);
        };
        if (info.collider)
            touched = test(*info.collider);
        else if (info.body)
            touched = std::any_of(info.body->solids.begin(), info.body->solids.end(), [&](const ColliderRecord* s) { return test(*s); });
        // `touched` is overwritten by each candidate, not accumulated, so the walk has to end at
        // the first hit or a later miss would erase it.
        return !touched;
    });
    return touched;
}

std::vector<Collider*> BulletQueries::overlapSphere(Vec3 centre, float radius, int layerMask) {
    std::vector<Collider*> result;
    if (!(radius >= 0)) return result;
    prepare_();
    auto& found = found_;
    found.clear();
    Vec3 reach = Vec3::one() * (radius + state_.staleReach());
    state_.forEachNear(centre - reach, centre + reach, [&](const ProxyInfo& info, const btCollisionObject*) {
        if (info.body && info.body->moved) info.body->catchUp();
        auto test = [&](const ColliderRecord& r) {
            if (queryable(r, layerMask) && sphereTouchesShape(*r.geometry, r.placement.toLocal(centre), radius)) found.push_back(&r);
        };
        if (info.collider)
            test(*info.collider);
        else if (info.body)
            for (const ColliderRecord* s : info.body->solids) test(*s);
        return true;
    });
    // Candidates arrive in tree order, which changes as objects move; sorting by serial makes the
    // list repeatable.
    std::sort(found.begin(), found.end(), [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    result.reserve(found.size());
    for (const ColliderRecord* r : found) result.push_back(r->collider);
    return result;
}

// --- Character sweeps ------------------------------------------------------------------------

bool BulletQueries::blocksCharacters(const ColliderRecord& r, int layerMask, const SceneObject* ignore) const {
    if (!r.active || !r.geometry || !r.inWorld() || r.trigger) return false;
    if (!((static_cast<std::uint32_t>(layerMask) >> r.layer) & 1u)) return false;
    // Colliders without a body and those of kinematic bodies block; a dynamic body's do not.
    if (r.body && !r.body->kinematic) return false;
    // Climbs from the collider's object through its parents, so ignoring an object also ignores
    // everything below it. A null `ignore` skips the climb.
    for (const SceneObject* o = &r.collider->object(); o && ignore; o = o->parent())
        if (o == ignore) return false;
    return true;
}

// Runs `prepare_` for its callers, which therefore check their arguments before calling. Colliders
// are visited in tree order, so callers must settle ties and ordering themselves.
template <class Visit>
void BulletQueries::forEachSolidNear(Vec3 min, Vec3 max, int layerMask, const SceneObject* ignore, Visit&& visit) {
    prepare_();
    // Dynamic bodies do not block characters, so their leaves, which may lag them, are passed by.
    state_.forEachNear(min, max, [&](const ProxyInfo& info, const btCollisionObject*) {
        if (info.collider) {
            if (blocksCharacters(*info.collider, layerMask, ignore)) visit(*info.collider);
        } else if (info.body && !info.dynamic) {
            for (const ColliderRecord* s : info.body->solids)
                if (blocksCharacters(*s, layerMask, ignore)) visit(*s);
        }
        return true;
    });
}

namespace {
// For ends at y = 0 and y = 1, radius 0.5 and reach 0.1, the box spans y from -0.6 to 1.6.
Bounds capsuleBounds(const Capsule& c, float reach) {
    Vec3 r = Vec3::one() * (c.radius + reach);
    Vec3 lo{std::min(c.a.x, c.b.x), std::min(c.a.y, c.b.y), std::min(c.a.z, c.b.z)};
    Vec3 hi{std::max(c.a.x, c.b.x), std::max(c.a.y, c.b.y), std::max(c.a.z, c.b.z)};
    return {lo - r, hi + r};
}
}  // namespace

std::optional<SweepHit> BulletQueries::sweepCapsule(const Capsule& capsule, Vec3 direction, float maxDistance, int layerMask,
                                                    const SceneObject* ignore) {
    Vec3 unit = normalized(direction);
    if (length(unit) == 0 || !(maxDistance >= 0) || !(capsule.radius >= 0)) return std::nullopt;
    Capsule to{capsule.a + unit * maxDistance, capsule.b + unit * maxDistance, capsule.radius};
    // The capsule moves in a straight line without turning, so the box around its first and last
    // positions holds the whole path.
    Bounds swept = capsuleBounds(capsule, 0).merged(capsuleBounds(to, 0));
    std::optional<SweepHit> best;
    const ColliderRecord* bestRecord = nullptr;
    forEachSolidNear(swept.min, swept.max, layerMask, ignore, [&](const ColliderRecord& r) {
        // Once something is hit, later colliders are swept only as far as that hit.
        float reach = best ? best->distance : maxDistance;
        // The leading `::` picks the free function for one shape; without it the name would find
        // this method.
        auto contact = ::sweepCapsule(*r.geometry, r.placement, capsule, unit, reach);
        if (!contact) return;
        // Keeps the nearer hit, and the lower serial at equal distance. `bestRecord` is set
        // whenever `best` is, since the hit itself carries no serial.
        if (best && (contact->distance > best->distance || (contact->distance == best->distance && r.serial > bestRecord->serial)))
            return;
        best = SweepHit{r.collider, contact->point, contact->normal, contact->distance};
        bestRecord = &r;
    });
    return best;
}

std::vector<CapsuleContact> BulletQueries::capsuleContacts(const Capsule& capsule, float reach, int layerMask,
                                                           const SceneObject* ignore) {
    std::vector<std::pair<std::uint32_t, CapsuleContact>> found;
    if (!(reach >= 0) || !(capsule.radius >= 0)) return {};
    Bounds near = capsuleBounds(capsule, reach);
    forEachSolidNear(near.min, near.max, layerMask, ignore, [&](const ColliderRecord& r) {
        auto s = separation(*r.geometry, r.placement, capsule);
        // The tree search compares boxes only, so a collider near a corner of the box can be
        // farther than `reach` and is dropped here.
        if (s && s->gap <= reach) found.push_back({r.serial, {r.collider, *s}});
    });
    // Serials are carried along only for this sort and stripped from the result.
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<CapsuleContact> result;
    result.reserve(found.size());
    for (auto& [serial, contact] : found) result.push_back(contact);
    return result;
}
