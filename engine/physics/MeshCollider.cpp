#include "engine/physics/MeshCollider.h"

void MeshCollider::setMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    noteChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ShapeKind::ConvexMesh;
    s.mesh = mesh_;
    return s;
}
