#include "engine/core/Mesh.h"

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
            int a = first + i * stride + s, b = a + 1, c = a + stride, d = c + 1;
            m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
        }
    }
}

void addDisc(Mesh& m, float y, float radius, bool up, int segments) {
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

std::optional<Mesh> Mesh::builtIn(std::string_view name) {
    std::optional<Mesh> made;
    if (name == "cube" || name == "box") made = cube();
    else if (name == "sphere") made = sphere();
    else if (name == "capsule") made = capsule();
    else if (name == "cylinder") made = cylinder();
    else if (name == "plane") made = plane();
    if (made) made->name = std::string(name);
    return made;
}
