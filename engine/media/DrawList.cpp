/*
 * Flattens a scene into the meshes, labels, view and light of one frame. A single walk over the
 * active hierarchy collects the items, labels, shadow casters and the first camera and light met.
 * Shadows come after the walk, because finding the ground below a caster takes the complete item
 * list, and their discs join that same list. The view is filled last from the camera and light
 * found. Items and labels point into the scene and at this object's own disc, so they must not
 * outlive either.
 */
#include "engine/media/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/media/BlobShadow.h"
#include "engine/input/Pointer.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/TextLabel3D.h"
#include "engine/media/ViewBlend.h"

namespace {
const Vec3 kDefaultLightDirection = normalized(Vec3{0.35f, -1.0f, 0.55f});
constexpr Rgba kDefaultLight{1, 0.97f, 0.9f, 1};
constexpr Rgba kDefaultAmbient{0.42f, 0.45f, 0.5f, 1};
constexpr std::string_view kEmission = "_EmissionColor";

Rgba times(Rgba c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

// Meshes with more corners than this (props, characters) are not ground for shadows.
constexpr std::size_t kMostGroundVertices = 64;
// Shadows lie this far above their ground, so the ground never shows through them.
constexpr float kShadowLift = 0.02f;
// A shadow has faded away when its object is this high above the ground.
constexpr float kShadowFadeHeight = 8;

// The inverse of an affine transform (rotation, scale, translation); identity when singular.
Matrix4 inverseAffine(const Matrix4& m) {
    auto a = [&](int r, int c) { return m.at(r, c); };
    // Cofactors of the first row: they give the determinant and, divided by it, the first column
    // of the inverse.
    const float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1), c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2),
                c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    const float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    Matrix4 inv;
    // The determinant of an object transform is the product of its scales, so one axis scaled to
    // 0, or a uniform scale below about 0.0001, ends here with inv still the identity.
    if (std::abs(det) < 1e-12f) return inv;
    const float k = 1 / det;
    inv.at(0, 0) = c00 * k;
    inv.at(1, 0) = c01 * k;
    inv.at(2, 0) = c02 * k;
    inv.at(0, 1) = (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * k;
    inv.at(1, 1) = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * k;
    inv.at(2, 1) = (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * k;
    inv.at(0, 2) = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * k;
    inv.at(1, 2) = (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * k;
    inv.at(2, 2) = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * k;
    const Vec3 t{a(0, 3), a(1, 3), a(2, 3)};
    // The inverse translation is the old one turned and scaled by the inverse 3 x 3 part, then
    // negated; that part must be complete before this runs.
    for (int r = 0; r < 3; ++r) inv.at(r, 3) = -(inv.at(r, 0) * t.x + inv.at(r, 1) * t.y + inv.at(r, 2) * t.z);
    return inv;
}

// Where a ray from `origin` straight down enters the box [low, high] of the space `toLocal`
// leads into, as a distance; negative when it misses or starts inside.
float dropOnto(Vec3 origin, const Matrix4& toLocal, Vec3 low, Vec3 high) {
    const Vec3 o = toLocal.transformPoint(origin);
    // World down carried into local space: the negated second column, without translation. It is
    // deliberately left unnormalised, so distances along it stay in world units. With a y scale of
    // 2, an origin at height 5 is at local 2.5 and moves by -0.5 per unit; a local top of 0.5 is
    // reached at 4, which is world height 1.
    const Vec3 d{-toLocal.at(0, 1), -toLocal.at(1, 1), -toLocal.at(2, 1)};
    // The ray is inside the box where its stretches between all three pairs of faces overlap: from
    // the latest entry to the earliest exit.
    float enter = -1e30f, leave = 1e30f;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, lo[3] = {low.x, low.y, low.z},
                hi[3] = {high.x, high.y, high.z};
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces the division below would fail; the ray then misses unless
        // its origin already lies between them, give or take a small tolerance.
        if (std::abs(ds[i]) < 1e-9f) {
            if (os[i] < lo[i] - 1e-5f || os[i] > hi[i] + 1e-5f) return -1;
            continue;
        }
        float t0 = (lo[i] - os[i]) / ds[i], t1 = (hi[i] - os[i]) / ds[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    // Equal ends count as a hit, because a flat quad has no thickness and is entered and left at
    // the same distance. A negative entry means the box is above the origin or around it.
    return enter <= leave && enter >= 0 ? enter : -1;
}

// Walks up the parents, so the root itself counts as within it; a null object does not.
bool within(const SceneObject* object, const SceneObject* root) {
    for (; object; object = object->parent())
        if (object == root) return true;
    return false;
}
}  // namespace

void DrawList::build(const Scene& scene, const ScreenSize& screen) {
    items_.clear();
    labels_.clear();
    casters_.clear();
    // Camera and light must start null: visit keeps the first one it meets, and a pointer from the
    // last build may lead into a scene that is gone.
    camera_ = nullptr;
    light_ = nullptr;
    // Walking the hierarchy directly (not objectsInOrder) keeps the build free of allocations.
    for (const SceneObject* root : scene.roots()) visit(*root);
    if (!casters_.empty()) addShadows();

    view_ = DrawView{};
    view_.lightDirection = light_ ? normalized(light_->object().forward()) : kDefaultLightDirection;
    view_.lightColor = light_ ? times(light_->color, light_->intensity) : kDefaultLight;
    view_.ambient = light_ ? light_->ambient : kDefaultAmbient;
    if (camera_) {
        const ViewBlend* blend = scene.systems().find<ViewBlend>();
        // The pose can be a blend on the way to this camera, so position, rotation and angle come
        // from it, while the planes and the sky come from the camera itself.
        const ViewPose pose = blend ? blend->shownFor(*camera_) : ViewPose::of(*camera_);
        view_.hasCamera = true;
        view_.eye = pose.position;
        view_.view = Matrix4::view(view_.eye, pose.rotation);
        float aspect = screen.height > 0 ? screen.width / screen.height : 1.0f;
        view_.projection = Matrix4::perspective(Camera::verticalFieldOfView(pose.fieldOfView, aspect), aspect,
                                                camera_->nearPlane, camera_->farPlane);
        view_.sky = camera_->background;
    }
}

// build starts a fresh view, so this override has to be repeated after each build.
void DrawList::lookThrough(const Matrix4& view, const Matrix4& projection, Vec3 eye) {
    view_.hasCamera = true;
    view_.view = view;
    view_.projection = projection;
    view_.eye = eye;
}

void DrawList::visit(const SceneObject& object) {
    // Returning here leaves out the whole subtree, as the children are visited only at the end.
    if (!object.activeInHierarchy() || object.destroyed()) return;
    bool placed = false;
    Matrix4 model;
    // Computes the transform at most once per object, and only when something on it is drawn, so a
    // mere grouping object costs no matrix.
    auto world = [&]() -> const Matrix4& {
        if (!placed) model = Matrix4::transform(object.position(), object.rotation(), object.worldScale());
        placed = true;
        return model;
    };
    for (const auto& component : object.components()) {
        const Component* c = component.get();
        if (!c->enabled()) continue;
        if (auto* renderer = dynamic_cast<const MeshRenderer*>(c)) {
            // The renderer or the object's mesh holder keeps the mesh alive for the frame.
            const Mesh* mesh = renderer->mesh ? renderer->mesh.get() : renderer->shownMesh().get();
            if (!mesh) continue;
            DrawItem item;
            item.mesh = mesh;
            item.model = world();
            item.object = &object;
            if (const Material* material = renderer->material.get()) {
                item.color = material->color();
                item.emission = material->color(kEmission);
            } else {
                item.color = {1, 1, 1, 1};
                item.emission = {0, 0, 0, 1};
            }
            items_.push_back(item);
        } else if (auto* label = dynamic_cast<const TextLabel3D*>(c)) {
            if (label->text.empty()) continue;
            labels_.push_back({&label->text, world(), label->color, label->size});
        } else if (auto* shadow = dynamic_cast<const BlobShadow*>(c)) {
            casters_.push_back({&object, shadow});
        } else if (auto* camera = dynamic_cast<const Camera*>(c)) {
            // Parents are visited before their children and roots in their order, so the first
            // camera met is the first in scene order.
            if (!camera_) camera_ = camera;
        } else if (auto* light = dynamic_cast<const Light*>(c)) {
            if (!light_) light_ = light;
        }
    }
    for (const SceneObject* child : object.children()) visit(*child);
}

void DrawList::addShadows() {
    grounds_.clear();
    for (const DrawItem& item : items_) {
        // Nearly transparent items receive no shadow. The check for no vertices also protects the
        // reads of the first vertex below.
        if (item.color.a < 0.999f || item.mesh->vertices.empty() || item.mesh->vertices.size() > kMostGroundVertices)
            continue;
        // The bounds are taken in the mesh's own space and the ray is brought there, so a turned
        // or stretched ground keeps a tight box.
        Ground g{item.object, item.mesh->vertices[0], item.mesh->vertices[0], inverseAffine(item.model)};
        for (Vec3 v : item.mesh->vertices) {
            g.low = {std::min(g.low.x, v.x), std::min(g.low.y, v.y), std::min(g.low.z, v.z)};
            g.high = {std::max(g.high.x, v.x), std::max(g.high.y, v.y), std::max(g.high.z, v.z)};
        }
        grounds_.push_back(g);
    }
    for (const Caster& caster : casters_) {
        const Vec3 at = caster.object->position();
        float drop = -1;
        for (const Ground& g : grounds_) {
            // The caster's own meshes and those of its descendants are passed over; otherwise a
            // character's own body could catch the shadow meant for the floor.
            if (within(g.object, caster.object)) continue;
            const float d = dropOnto(at, g.toLocal, g.low, g.high);
            if (d >= 0 && (drop < 0 || d < drop)) drop = d;
        }
        if (drop < 0 || drop > kShadowFadeHeight) continue;
        // Fades linearly with the drop: darkness 0.35 at a drop of 2 gives an alpha of 0.35 * (1 -
        // 2 / 8) = 0.2625.
        const float darkness = std::clamp(caster.shadow->darkness, 0.0f, 1.0f) * (1 - drop / kShadowFadeHeight);
        DrawItem item;
        item.mesh = &disc_;
        item.model = Matrix4::transform({at.x, at.y - drop + kShadowLift, at.z}, Quat{},
                                        {caster.shadow->size, 1, caster.shadow->size});
        item.color = {0.05f, 0.05f, 0.08f, darkness};
        item.emission = {0, 0, 0, 1};
        item.object = caster.object;
        // The grounds were gathered before the first disc was added, so no disc catches another
        // shadow.
        items_.push_back(item);
    }
}
