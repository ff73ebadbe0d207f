/*
 * Generates the built-in shapes as vertices, normals and index triples, and looks them up by name.
 * Most round shapes describe a profile as Ring values, which addRevolution sweeps about y, while
 * addDisc makes flat round faces; the other shapes fill the arrays themselves. Both helpers
 * append, offsetting their indices by the vertices already there, so a shape can be joined from
 * several parts.
 */
#include "engine/core/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A surface of revolution about y: `profile` gives (radius, height) and the outward normal's
// (horizontal, vertical) parts for each ring, bottom to top.
struct Ring {
    float radius, y, normalOut, normalUp;
};

void addRevolution(Mesh& m, const std::vector<Ring>& rings, int segments) {
    const int first = static_cast<int>(m.vertices.size());
    for (const Ring& r : rings) {
        // The seam column is stored twice, at s = 0 and s = segments, so the index arithmetic
        // needs no wrap-around: 24 segments give 25 vertices a ring.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back({r.radius * c, r.y, r.radius * sn});
            m.normals.push_back(normalized(Vec3{r.normalOut * c, r.normalUp, r.normalOut * sn}));
        }
    }
    const int stride = segments + 1;
    for (int i = 0; i + 1 < static_cast<int>(rings.size()); ++i) {
        for (int s = 0; s < segments; ++s) {
            // a and b are neighbours on one ring, c and d lie above them on the next. With rings
            // listed bottom to top, cross(c - a, b - a) points away from the axis; a reversed
            // profile would turn the surface inside out.
            int a = first + i * stride + s, b = a + 1, c = a + stride, d = c + 1;
            m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
        }
    }
}

void addDisc(Mesh& m, float y, float radius, bool up, int segments) {
    // The disc gets vertices of its own even where its rim meets a wall, so its flat normals keep
    // that edge sharp.
    const int centre = static_cast<int>(m.vertices.size());
    const float ny = up ? 1.0f : -1.0f;
    m.vertices.push_back({0, y, 0});
    m.normals.push_back({0, ny, 0});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        m.normals.push_back({0, ny, 0});
    }
    for (int s = 0; s < segments; ++s) {
        int a = centre + 1 + s, b = a + 1;
        if (up) m.triangles.insert(m.triangles.end(), {centre, b, a});
        else m.triangles.insert(m.triangles.end(), {centre, a, b});
    }
}

// Rings of a hemisphere cap of `radius` centred at `centreY`, from the equator towards the pole.
std::vector<Ring> capRings(float radius, float centreY, bool top, int count) {
    std::vector<Ring> rings;
    for (int i = 0; i <= count; ++i) {
        float a = (kPi / 2) * static_cast<float>(i) / static_cast<float>(count);
        float out = std::cos(a), up = std::sin(a) * (top ? 1.0f : -1.0f);
        rings.push_back({radius * out, centreY + radius * up, out, up});
    }
    return rings;
}

}  // namespace

Mesh Mesh::cube() {
    Mesh m;
    m.name = "cube";
    // Bits 0, 1 and 2 of the index choose the side in x, y and z: vertex 5 (binary 101) is (0.5,
    // -0.5, 0.5). The triangles below depend on this numbering, two per face. Normals stay empty,
    // since each corner is shared by three faces.
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    m.triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return m;
}

Mesh Mesh::sphere(int segments, int rings) {
    Mesh m;
    m.name = "sphere";
    std::vector<Ring> profile;
    for (int i = 0; i <= rings; ++i) {
        float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a)});
    }
    addRevolution(m, profile, segments);
    return m;
}

Mesh Mesh::capsule(int segments, int capRingCount) {
    Mesh m;
    m.name = "capsule";
    std::vector<Ring> bottom = capRings(0.5f, -0.5f, false, capRingCount);
    // capRings starts at the equator, so the lower cap comes out top to bottom and is reversed to
    // keep the profile rising. The two equators, at y = -0.5 and 0.5, become neighbours, and the
    // band between them is the straight wall.
    std::vector<Ring> profile(bottom.rbegin(), bottom.rend());
    for (const Ring& r : capRings(0.5f, 0.5f, true, capRingCount)) profile.push_back(r);
    addRevolution(m, profile, segments);
    return m;
}

Mesh Mesh::cylinder(int segments) {
    Mesh m;
    m.name = "cylinder";
    addRevolution(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
    addDisc(m, 1, 0.5f, true, segments);
    addDisc(m, -1, 0.5f, false, segments);
    return m;
}

Mesh Mesh::plane() {
    Mesh m;
    m.name = "plane";
    m.vertices = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    m.normals = {Vec3::up(), Vec3::up(), Vec3::up(), Vec3::up()};
    m.triangles = {0, 2, 1, 1, 2, 3};
    return m;
}

Mesh Mesh::roundedBox(float radius, int bandSteps) {
    Mesh m;
    m.name = "roundedbox";
    // Each face is a grid whose lines crowd into the rounded band; every grid point is pushed
    // out from the inner box, so faces meet on shared edge points with the same normals.
    const float core = 0.5f - radius;
    // The lines run from -0.5 to 0.5 with none between -core and core, so one wide cell covers the
    // flat middle. Radius 0.1 and 4 steps give core 0.4 and 10 lines, hence 100 vertices a face.
    std::vector<float> lines;
    for (int i = bandSteps; i >= 0; --i)
        lines.push_back(-core - radius * std::sin((kPi / 2) * static_cast<float>(i) / static_cast<float>(bandSteps)));
    for (int i = 0; i <= bandSteps; ++i)
        lines.push_back(core + radius * std::sin((kPi / 2) * static_cast<float>(i) / static_cast<float>(bandSteps)));
    const int n = static_cast<int>(lines.size());
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-0.5f, 0.5f}) {
            const int first = static_cast<int>(m.vertices.size());
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    float p[3];
                    p[axis] = side;
                    p[(axis + 1) % 3] = lines[static_cast<std::size_t>(i)];
                    p[(axis + 2) % 3] = lines[static_cast<std::size_t>(j)];
                    Vec3 onCube{p[0], p[1], p[2]};
                    // The nearest point of the inner box. For (0.5, 0.5, 0) it is (0.4, 0.4, 0),
                    // so out is (0.707, 0.707, 0) and the vertex (0.471, 0.471, 0). radius must be
                    // above 0, or out is zero, and at most 0.5, or the clamp bounds cross.
                    Vec3 inner{std::clamp(onCube.x, -core, core), std::clamp(onCube.y, -core, core),
                               std::clamp(onCube.z, -core, core)};
                    Vec3 out = normalized(onCube - inner);
                    m.vertices.push_back(inner + out * radius);
                    m.normals.push_back(out);
                }
            }
            for (int i = 0; i + 1 < n; ++i) {
                for (int j = 0; j + 1 < n; ++j) {
                    int a = first + i * n + j, b = a + 1, c = a + n, d = c + 1;
                    m.triangles.insert(m.triangles.end(), {a, b, c, b, d, c});
                }
            }
        }
    }
    return m;
}

Mesh Mesh::ring(float inner, int segments) {
    Mesh m;
    m.name = "ring";
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float c = std::cos(a), sn = std::sin(a);
        // Each step adds an outer and then an inner vertex, so outer ones have even indices and
        // inner ones odd. inner is a fraction of the outer radius: 0.9 gives 0.45.
        m.vertices.push_back({0.5f * c, 0, 0.5f * sn});
        m.vertices.push_back({0.5f * inner * c, 0, 0.5f * inner * sn});
        m.normals.push_back(Vec3::up());
        m.normals.push_back(Vec3::up());
    }
    for (int s = 0; s < segments; ++s) {
        int a = 2 * s, b = a + 1, c = a + 2, d = a + 3;
        m.triangles.insert(m.triangles.end(), {a, b, c, b, d, c});
    }
    return m;
}

Mesh Mesh::disc(int segments) {
    Mesh m;
    m.name = "disc";
    addDisc(m, 0, 0.5f, true, segments);
    return m;
}

Mesh Mesh::torus(float tube, int segments, int tubeSegments) {
    Mesh m;
    m.name = "torus";
    // With tube 0.2 the tube's radius is 0.1 and its centre circle's 0.4, so the outside reaches
    // 0.5. A tube above 0.5 would cross the axis.
    const float a = tube / 2, centre = 0.5f - a;
    std::vector<Ring> profile;
    for (int i = 0; i <= tubeSegments; ++i) {
        float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(tubeSegments);
        profile.push_back({centre + a * std::cos(t), a * std::sin(t), std::cos(t), std::sin(t)});
    }
    addRevolution(m, profile, segments);
    return m;
}

Mesh Mesh::cone(int segments) {
    Mesh m;
    m.name = "cone";
    // The side leans in by atan(0.5 / 2): its normal tilts up by as much.
    const float out = 2 / std::sqrt(4.25f), up = 0.5f / std::sqrt(4.25f);
    // The tip is a whole ring of radius 0, so each segment keeps its own side normal there.
    addRevolution(m, {{0.5f, -1, out, up}, {0, 1, out, up}}, segments);
    addDisc(m, -1, 0.5f, false, segments);
    return m;
}

Mesh Mesh::egg(int segments, int rings) {
    Mesh m;
    m.name = "egg";
    // A sphere's profile stretched to 1.4 high, widened below the middle and narrowed above it.
    auto radius = [](float t) { return std::sin(t) * (1 + 0.14f * std::cos(t)); };
    float widest = 0;
    // Measured at the same angles as the rings, so the widest ring comes out at radius 0.5. With
    // 16 rings that is i = 7, where radius(t) is about 1.008.
    for (int i = 0; i <= rings; ++i) widest = std::max(widest, radius(kPi * static_cast<float>(i) / static_cast<float>(rings)));
    std::vector<Ring> profile;
    for (int i = 0; i <= rings; ++i) {
        float t = kPi * static_cast<float>(i) / static_cast<float>(rings);
        float r = 0.5f * radius(t) / widest, y = -0.7f * std::cos(t);
        // The outward normal of the profile (r(t), y(t)) is (y', -r').
        constexpr float h = 1e-3f;
        // Central differences; the common divisor 2h is left out, as only the direction counts.
        float dr = 0.5f * (radius(t + h) - radius(t - h)) / widest, dy = -0.7f * (std::cos(t + h) - std::cos(t - h));
        float len = std::hypot(dr, dy);
        // The poles are set by hand, with radius 0 and normals straight down and up, because the
        // sine of the float pi is not quite 0.
        if (i == 0) profile.push_back({0, y, 0, -1});
        else if (i == rings) profile.push_back({0, y, 0, 1});
        else profile.push_back({r, y, dy / len, -dr / len});
    }
    addRevolution(m, profile, segments);
    return m;
}

namespace {
struct BuiltInMesh {
    const char* name;
    Mesh (*make)();
};
// Lambdas, because a plain function pointer would lose the default arguments. The order here is
// the order of builtInNames.
const BuiltInMesh kBuiltInMeshes[] = {
    {"cube", [] { return Mesh::cube(); }},         {"box", [] { return Mesh::cube(); }},
    {"sphere", [] { return Mesh::sphere(); }},     {"capsule", [] { return Mesh::capsule(); }},
    {"cylinder", [] { return Mesh::cylinder(); }}, {"plane", [] { return Mesh::plane(); }},
    {"roundedbox", [] { return Mesh::roundedBox(); }}, {"ring", [] { return Mesh::ring(); }},
    {"disc", [] { return Mesh::disc(); }},         {"torus", [] { return Mesh::torus(); }},
    {"cone", [] { return Mesh::cone(); }},         {"egg", [] { return Mesh::egg(); }},
};
}  // namespace

std::optional<Mesh> Mesh::builtIn(std::string_view name) {
    for (const BuiltInMesh& b : kBuiltInMeshes)
        if (name == b.name) {
            Mesh made = b.make();
            // An alias keeps the name asked for: "box" is made by cube(), which names its mesh
            // "cube".
            made.name = std::string(name);
            return made;
        }
    return std::nullopt;
}

const std::vector<std::string>& Mesh::builtInNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const BuiltInMesh& b : kBuiltInMeshes) all.emplace_back(b.name);
        return all;
    }();
    return names;
}
