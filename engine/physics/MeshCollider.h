#pragma once

#include <memory>

#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

/// The convex hull of a mesh's vertices, scaled by its object's scale. Contacts and overlap
/// queries see it inflated by its margin (0.04, or a tenth of its longest side when that is
/// less: hullMargin), so a flat mesh collides as a thin slab; rays hit the true hull. Edits to the mesh's vertices after the collider is set up are
/// not seen; set a new mesh instead.
class MeshCollider : public Collider {
public:
    /// The mesh whose vertices span the hull; empty is reported and takes no part.
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) { change(mesh_, std::move(mesh)); }

    /// The hull as configured.
    ColliderShape shape() const override;

private:
    std::shared_ptr<Mesh> mesh_;
};
