#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/media/Material.h"
#include "engine/core/Mesh.h"

/// Draws its object's mesh with a material. Switched off, the object is not drawn.
class MeshRenderer : public Component {
public:
    /// The mesh to draw; when empty, the mesh of the object's first `MeshHolder`.
    std::shared_ptr<Mesh> mesh;
    /// The material as assigned: an asset shared with other renderers, or this renderer's own
    /// instance once `ownMaterial` made one.
    std::shared_ptr<Material> material;

    /// Assigns a material asset (replacing any own instance).
    void setMaterial(std::shared_ptr<Material> asset) { material = std::move(asset); }
    /// This renderer's own material instance: a copy of the assigned material made on first use,
    /// so colour changes stay on this renderer. Throws StepFailure when there is no material.
    Material& ownMaterial();
    bool hasOwnInstance() const { return material && material == instance_; }
    /// What is drawn: `mesh`, else the first MeshHolder's mesh on the object; nullptr for none.
    std::shared_ptr<Mesh> shownMesh() const;

private:
    std::shared_ptr<Material> instance_;
};
