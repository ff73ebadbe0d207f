#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/media/Matrix4.h"

class BlobShadow;
class Scene;
class SceneObject;
struct ScreenSize;

/// One mesh to draw: where, and in which colours.
struct DrawItem {
    const Mesh* mesh = nullptr;
    Matrix4 model;
    Rgba color;
    /// Light the surface gives off by itself ("_EmissionColor"; black for none).
    Rgba emission;
    const SceneObject* object = nullptr;
};

/// One 3D text label to draw, in its object's xy plane.
struct LabelItem {
    const std::string* text = nullptr;
    Matrix4 model;
    Rgba color;
    float size = 0.5f;
};

/// The camera, sky and light of a frame.
struct DrawView {
    bool hasCamera = false;
    Matrix4 view;
    Matrix4 projection;
    Vec3 eye;
    Rgba sky{0.53f, 0.71f, 0.88f, 1};
    /// The direction the sunlight travels (unit vector).
    Vec3 lightDirection;
    Rgba lightColor;
    Rgba ambient;
};

/// What a frame shows of a scene, read from its renderers, labels, main camera and light, ready
/// for a graphics back end. Rebuilding keeps the lists' storage, so a steady scene builds its
/// frames without allocating.
class DrawList {
public:
    /// Rebuilds the lists from the switched-on renderers and labels of active objects, in scene
    /// order, seen through the main camera (Camera::main) on a screen of `screen`. Each
    /// switched-on `BlobShadow` adds a see-through dark disc (its `object` is the shadow's owner)
    /// after them, on the first opaque surface below its object.
    void build(const Scene& scene, const ScreenSize& screen);

    /// Shows the frame through another eye than the main camera's (a free camera, a view from
    /// above); call after `build`. The sky stays the main camera's.
    void lookThrough(const Matrix4& view, const Matrix4& projection, Vec3 eye);

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<LabelItem>& labels() const { return labels_; }
    const DrawView& view() const { return view_; }

private:
    struct Caster {
        const SceneObject* object;
        const BlobShadow* shadow;
    };
    // An opaque item that shadows can land on: its mesh's bounds and the inverse of its transform.
    struct Ground {
        const SceneObject* object;
        Vec3 low, high;
        Matrix4 toLocal;
    };
    void visit(const SceneObject& object);
    void addShadows();

    std::vector<DrawItem> items_;
    std::vector<Caster> casters_;
    std::vector<Ground> grounds_;
    Mesh disc_ = Mesh::disc();
    std::vector<LabelItem> labels_;
    DrawView view_;
    const class Camera* camera_ = nullptr;
    const class Light* light_ = nullptr;
};
