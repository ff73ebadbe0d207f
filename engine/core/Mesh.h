#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

/// A triangle mesh: vertices, normals (one per vertex, may be empty) and triangles as index triples.
struct Mesh {
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<int> triangles;
    /// Bumped by code that changes a mesh at run time, so the renderer uploads it again.
    std::uint32_t revision = 0;

    /// An axis-aligned unit cube centred on the origin (the level content's "cube", also "box").
    static Mesh cube();
    /// A sphere of diameter 1 centred on the origin, with smooth normals.
    static Mesh sphere(int segments = 24, int rings = 16);
    /// A capsule along y, 2 high and 1 across (the capsule collider's defaults).
    static Mesh capsule(int segments = 24, int capRings = 8);
    /// A cylinder along y, 2 high and 1 across.
    static Mesh cylinder(int segments = 24);
    /// A flat square of 10 × 10 in the xz plane facing up (+y).
    static Mesh plane();
    /// A unit cube centred on the origin whose edges and corners are rounded by `radius`, with
    /// smooth normals.
    static Mesh roundedBox(float radius = 0.1f, int bandSteps = 4);
    /// A flat ring (annulus) in the xz plane facing up: 1 across outside, `inner` across inside.
    static Mesh ring(float inner = 0.9f, int segments = 48);
    /// A flat round disc of diameter 1 in the xz plane facing up.
    static Mesh disc(int segments = 32);
    /// A ring-shaped tube about y, 1 across outside, its tube `tube` across.
    static Mesh torus(float tube = 0.2f, int segments = 32, int tubeSegments = 12);
    /// A cone along y, 2 high, its base 1 across at y = -1 and its tip at y = 1.
    static Mesh cone(int segments = 24);
    /// An egg: 1 across at its widest, 1.4 high, centred on the origin, broad end down.
    static Mesh egg(int segments = 24, int rings = 16);
    /// The built-in mesh of that name ("cube", "box", "sphere", "capsule", "cylinder", "plane",
    /// "roundedbox", "ring", "disc", "torus", "cone", "egg").
    static std::optional<Mesh> builtIn(std::string_view name);
    /// The names `builtIn` knows, in that order.
    static const std::vector<std::string>& builtInNames();
};
