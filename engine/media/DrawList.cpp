#include "engine/media/DrawList.h"

#include "engine/core/Scene.h"
#include "engine/input/Pointer.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/TextLabel3D.h"

namespace {
const Vec3 kDefaultLightDirection = normalized(Vec3{0.35f, -1.0f, 0.55f});
constexpr Rgba kDefaultLight{1, 0.97f, 0.9f, 1};
constexpr Rgba kDefaultAmbient{0.42f, 0.45f, 0.5f, 1};
constexpr std::string_view kEmission = "_EmissionColor";

Rgba times(Rgba c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
}  // namespace

void DrawList::build(const Scene& scene, const ScreenSize& screen) {
    items_.clear();
    labels_.clear();
    camera_ = nullptr;
    light_ = nullptr;
    // Walking the hierarchy directly (not objectsInOrder) keeps the build free of allocations.
    for (const SceneObject* root : scene.roots()) visit(*root);

    view_ = DrawView{};
    view_.lightDirection = light_ ? normalized(light_->object().forward()) : kDefaultLightDirection;
    view_.lightColor = light_ ? times(light_->color, light_->intensity) : kDefaultLight;
    view_.ambient = light_ ? light_->ambient : kDefaultAmbient;
    if (camera_) {
        const SceneObject& eye = camera_->object();
        view_.hasCamera = true;
        view_.eye = eye.position();
        view_.view = Matrix4::view(view_.eye, eye.rotation());
        float aspect = screen.height > 0 ? screen.width / screen.height : 1.0f;
        view_.projection = Matrix4::perspective(camera_->fieldOfView, aspect, camera_->nearPlane, camera_->farPlane);
        view_.sky = camera_->background;
    }
}

void DrawList::visit(const SceneObject& object) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    bool placed = false;
    Matrix4 model;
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
        } else if (auto* camera = dynamic_cast<const Camera*>(c)) {
            if (!camera_) camera_ = camera;
        } else if (auto* light = dynamic_cast<const Light*>(c)) {
            if (!light_) light_ = light;
        }
    }
    for (const SceneObject* child : object.children()) visit(*child);
}
