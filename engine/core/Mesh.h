#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

/// A triangle mesh: vertices, normals (one per vertex, may be empty) and triangles as index triples.
struct Mesh {
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<int> triangles;

    /// An axis-aligned unit cube centred on the origin (the level content's "cube").
    static Mesh cube();
};
