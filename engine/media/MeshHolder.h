#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

/// Holds the mesh its object shows: a renderer on the same object draws it when the renderer
/// names no mesh of its own. Meshes built at run time are given to objects this way.
class MeshHolder : public Component {
public:
    /// The mesh shown; may be shared with colliders and other holders.
    std::shared_ptr<Mesh> mesh;
};
