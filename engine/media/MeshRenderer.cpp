/*
 * Resolves what a renderer draws with: a private material copied on demand, and a mesh looked up
 * on each call.
 */
#include "engine/media/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/StepFailure.h"
#include "engine/media/MeshHolder.h"

Material& MeshRenderer::ownMaterial() {
    if (!material) throw StepFailure("the renderer of '" + object().path() + "' has no material");
    // Assigning another material breaks this match, so the next call copies that one.
    if (material != instance_) {
        instance_ = std::make_shared<Material>(*material);
        material = instance_;
    }
    return *material;
}

std::shared_ptr<Mesh> MeshRenderer::shownMesh() const {
    if (mesh) return mesh;
    const MeshHolder* holder = object().find<MeshHolder>();
    return holder ? holder->mesh : nullptr;
}
