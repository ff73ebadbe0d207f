/*
 * Turns a scene's colliders into triangles, has a navigation mesh built from them, and moves the
 * registered agents over it. When a scene has been built, the settings are read and checked, the
 * colliders become world-space triangles flagged as ground or obstacle, and the mesh builder gets
 * both. After that, each frame with a positive scaled delta advances the active agents. Mesh and
 * agent list belong to one scene, so they are dropped together when it is replaced. Trouble with
 * settings or the build is published as a diagnostic rather than stopping the scene.
 */
#include "engine/navigation/Navigation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Events.h"
#include "engine/core/Time.h"
#include "engine/core/Scene.h"
#include "engine/motion/CharacterMotor.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/WalkableSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ShapeQueries.h"

namespace {
// Adds a triangle wound so that its normal points away from `inside`, as Recast reads slopes
// from the winding.
void addOutward(NavGeometry& g, Vec3 a, Vec3 b, Vec3 c, Vec3 inside, bool walkable) {
    // Example with `inside` at the origin: a = (0,1,0), b = (1,1,0), c = (0,1,1) give the normal
    // (0,-1,0), whose dot product with the triangle's centre is negative. Swapping b and c flips
    // it to (0,1,0), so a box's top counts as a floor and not as a ceiling.
    Vec3 normal = cross(b - a, c - a);
    if (dot(normal, (a + b + c) / 3 - inside) < 0) std::swap(b, c);
    g.addTriangle(a, b, c, walkable);
}

void addBox(NavGeometry& g, const Placement& at, Vec3 h, bool walkable) {
    Vec3 corner[8];
    // Bit 0 of the index picks the sign of x, bit 1 that of y and bit 2 that of z: corner 5 is
    // (+x, -y, +z). The face table relies on this numbering; 4, 5, 7, 6 is the face at +z. Its
    // order must run around the face, since each face is cut along the diagonal from its first to
    // its third corner.
    for (int i = 0; i < 8; ++i)
        corner[i] = at.toWorld({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    // Each face as four corners around it.
    static constexpr int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        addOutward(g, corner[f[0]], corner[f[1]], corner[f[2]], at.position, walkable);
        addOutward(g, corner[f[0]], corner[f[2]], corner[f[3]], at.position, walkable);
    }
}

// A sphere, or a capsule when `halfSegment` stretches it along `axis`, as a coarse polyhedron.
void addRound(NavGeometry& g, const Placement& at, float radius, float halfSegment, int axis, bool walkable) {
    constexpr int kSlices = 12, kStacks = 8;
    auto point = [&](int stack, int slice) {
        float polar = std::numbers::pi_v<float> * stack / kStacks;
        float around = 2 * std::numbers::pi_v<float> * slice / kSlices;
        float along = std::cos(polar);
        float across = std::sin(polar);
        float local[3];
        // The rings of the upper half shift by plus `halfSegment` and the others by minus, so the
        // band where the sign changes spans the capsule's straight part. With `halfSegment` 0 the
        // same formula gives a sphere.
        local[axis] = along * radius + (along >= 0 ? halfSegment : -halfSegment);
        local[(axis + 1) % 3] = across * std::cos(around) * radius;
        local[(axis + 2) % 3] = across * std::sin(around) * radius;
        return at.toWorld({local[0], local[1], local[2]});
    };
    for (int stack = 0; stack < kStacks; ++stack)
        for (int slice = 0; slice < kSlices; ++slice) {
            Vec3 a = point(stack, slice), b = point(stack, slice + 1);
            Vec3 c = point(stack + 1, slice), d = point(stack + 1, slice + 1);
            // At both poles a ring shrinks to one point, so one triangle of each quad there would
            // have no area and is left out. That leaves 14 triangles a slice, 168 for the shape.
            if (stack > 0) addOutward(g, a, b, d, at.position, walkable);
            if (stack < kStacks - 1) addOutward(g, a, d, c, at.position, walkable);
        }
}

// Cuts each face into a fan from its first corner, so five corners give three triangles. The mean
// of the vertices lies within a convex hull, which lets `addOutward` orient the faces whatever
// winding they come with.
void addHull(NavGeometry& g, const Placement& at, const ConvexHull& hull, bool walkable) {
    Vec3 inside;
    for (Vec3 v : hull.vertices) inside += v;
    if (!hull.vertices.empty()) inside = at.toWorld(inside / static_cast<float>(hull.vertices.size()));
    for (const auto& face : hull.faces)
        for (std::size_t i = 2; i < face.size(); ++i)
            addOutward(g, at.toWorld(hull.vertices[face[0]]), at.toWorld(hull.vertices[face[i - 1]]),
                       at.toWorld(hull.vertices[face[i]]), inside, walkable);
}

bool isWalkable(const SceneObject& object, int walkableLayers) {
    // Bit n of the mask stands for layer n: a mask of 6 makes layers 1 and 2 ground. The layer
    // alone is enough, with or without a marker.
    if (walkableLayers & (1 << object.layer())) return true;
    const WalkableSurface* marker = object.find<WalkableSurface>();
    return marker && marker->enabled();
}

// A setting that must be at least `min` (and at most `max`); otherwise the default, reported.
void checkSetting(float& value, float fallback, float min, float max, const char* field, const NavMeshSettings& owner,
                  std::vector<std::string>* problems) {
    // Phrased as "inside the range" so that NaN, which fails both comparisons, also falls through
    // to the default.
    if (value >= min && value <= max) return;
    if (problems)
        problems->push_back("field '" + std::string(field) + "' of NavMeshSettings on " + owner.object().path() + " is " +
                            std::to_string(value) + ", outside " + std::to_string(min) + ".." + std::to_string(max) +
                            "; " + std::to_string(fallback) + " is used");
    value = fallback;
}
}  // namespace

Navigation::Navigation(const Time& time, EventBus& events) : time_(time), events_(events) {}
Navigation::~Navigation() = default;

NavBuildSettings Navigation::settingsOf(const Scene& scene, std::vector<std::string>* problems) {
    NavBuildSettings s;
    for (const SceneObject* o : scene.objectsInOrder()) {
        const NavMeshSettings* c = o->find<NavMeshSettings>();
        if (!c) continue;
        NavBuildSettings d;
        // Filled by position, so this order must match the order of the fields in
        // NavBuildSettings.
        s = {c->agentRadius, c->agentHeight, c->agentClimb, c->agentSlope, c->cellSize, c->cellHeight};
        constexpr float kHuge = 1e4f;
        checkSetting(s.agentRadius, d.agentRadius, 0, kHuge, "agentRadius", *c, problems);
        checkSetting(s.agentHeight, d.agentHeight, 0.01f, kHuge, "agentHeight", *c, problems);
        checkSetting(s.agentClimb, d.agentClimb, 0, kHuge, "agentClimb", *c, problems);
        checkSetting(s.agentSlope, d.agentSlope, 0, 90, "agentSlope", *c, problems);
        checkSetting(s.cellSize, d.cellSize, 0, kHuge, "cellSize", *c, problems);
        checkSetting(s.cellHeight, d.cellHeight, 0, kHuge, "cellHeight", *c, problems);
        // A voxel finer than this over a whole level would take more memory than a level is worth.
        if (s.cellSize > 0) checkSetting(s.cellSize, d.cellSize, 0.01f, kHuge, "cellSize", *c, problems);
        // 0 means "derive it" and passes the range check above, so the finer limit applies to
        // positive values alone. A cell height of 0.002 is reported and becomes 0, which is half
        // the cell size again.
        if (s.cellHeight > 0) checkSetting(s.cellHeight, d.cellHeight, 0.005f, kHuge, "cellHeight", *c, problems);
        break;
    }
    return s;
}

NavGeometry Navigation::geometryOf(const Scene& scene) {
    int walkableLayers = 0;
    for (const SceneObject* o : scene.objectsInOrder())
        if (const NavMeshSettings* c = o->find<NavMeshSettings>()) {
            walkableLayers = c->walkableLayers;
            break;
        }
    NavGeometry g;
    const std::vector<SceneObject*> objects = scene.objectsInOrder();
    // Without ground to walk on there is no mesh: the obstacles need not be gathered at all.
    if (std::none_of(objects.begin(), objects.end(), [&](const SceneObject* o) {
            // This test is coarser than the loop below: it ignores whether the collider is enabled
            // or a trigger. Geometry without any ground can therefore still come out, which is why
            // `sceneBuilt` asks `hasWalkable` again.
            return o->activeInHierarchy() && o->find<Collider>() && isWalkable(*o, walkableLayers);
        }))
        return g;
    for (const SceneObject* o : objects) {
        if (!o->activeInHierarchy()) continue;
        bool walkable = isWalkable(*o, walkableLayers);
        // A character's body walks about like a rigid body: no obstacle either.
        if (o->find<CharacterMotor>()) continue;
        for (const Collider* collider : o->all<Collider>()) {
            if (!collider->enabled() || collider->isTrigger()) continue;
            // A body's collider is left out as an obstacle because the body will move away from
            // where the mesh saw it. Marked ground is kept even on a body, in the pose it has now.
            if (!walkable && collider->attachedBody()) continue;
            ColliderShape configured = collider->shape();
            Vec3 scale = o->worldScale();
            GeometryResult made = makeGeometry(configured, scale);
            if (!made.geometry) continue;
            const ShapeGeometry& shape = *made.geometry;
            Quat rotation = o->rotation();
            // The geometry is already scaled but centred on its own origin, so the scaled centre
            // is turned by the object's rotation and added to its position.
            Placement at{o->position() + rotation * scaledCenter(configured, scale), rotation};
            switch (shape.kind) {
                case ShapeKind::Box: addBox(g, at, shape.halfExtents, walkable); break;
                case ShapeKind::Sphere: addRound(g, at, shape.radius, 0, 1, walkable); break;
                case ShapeKind::Capsule: addRound(g, at, shape.radius, shape.halfSegment, shape.axis, walkable); break;
                case ShapeKind::ConvexMesh:
                    if (shape.hull) addHull(g, at, *shape.hull, walkable);
                    break;
            }
        }
    }
    return g;
}

void Navigation::sceneBuilt(Scene& scene) {
    // Dropped first, so that a scene without ground or a failed build ends with no mesh instead of
    // the previous scene's.
    mesh_.reset();
    std::vector<std::string> problems;
    NavBuildSettings settings = settingsOf(scene, &problems);
    for (const std::string& p : problems) events_.publish(EventKind::Diagnostic, "navigation: " + p);
    NavGeometry geometry = geometryOf(scene);
    if (!geometry.hasWalkable()) return;
    std::string problem;
    mesh_ = NavMesh::build(geometry, settings, problem);
    if (!mesh_)
        events_.publish(EventKind::Diagnostic, "navigation: scene '" + scene.file() + "' has no navigation mesh: " + problem);
}

void Navigation::frame(Scene&) {
    const float scaledDelta = time_.delta();
    if (scaledDelta <= 0) return;
    // Goes by index and reads the size again each round, because an agent's walk may add agents,
    // which can move the vector's storage and would invalidate iterators.
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavAgent& agent = *agents_[i];
        if (!agent.enabled() || !agent.object().activeInHierarchy()) continue;
        agent.scene().guarded(agent, "walk", [&] { agent.advance(scaledDelta); });
    }
}

void Navigation::sceneReplaced() {
    // Agents may outlive this call; clearing their pointer first keeps them from using a
    // navigation that no longer lists them.
    for (NavAgent* agent : agents_) agent->navigation_ = nullptr;
    agents_.clear();
    mesh_.reset();
}

void Navigation::addAgent(NavAgent& agent) {
    // Adding an agent twice keeps one entry, so it is not advanced twice in a frame.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void Navigation::removeAgent(NavAgent& agent) { std::erase(agents_, &agent); }
