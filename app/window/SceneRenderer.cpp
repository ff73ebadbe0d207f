/*
 * Draws a DrawList with OpenGL, using one shader program for meshes, labels and wire spheres
 * alike. A frame goes from opaque items to labels to see-through items, because each stage relies
 * on the depth left by the ones before. Meshes are uploaded when first drawn and cached by
 * address, then uploaded again when their revision or counts change. Labels and wire spheres are
 * rebuilt on each call and share one scratch vector and one streamed buffer.
 */
#include "app/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "app/window/Gl.h"
#include "app/window/GlProgram.h"
#include "engine/core/Mesh.h"

#define STB_EASY_FONT_IMPLEMENTATION
#include <stb_easy_font.h>

namespace {

// Locations 0 and 1 must agree with setupVertexLayout. The normal may leave here with any length;
// the fragment shader normalizes it.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormal * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// uLightDirection is the way the light travels, hence the minus, and must have unit length. With
// ambient 0.3, light 0.7 and a surface tilted 60 degrees from the light, the colour is scaled by
// 0.3 + 0.7 × 0.5 = 0.65. When uUnlit is 1 the plain colour comes out, without light or emission.
constexpr const char* kFragmentShader = R"(
precision highp float;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform float uUnlit;
in vec3 vNormal;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    // Lit on the side the viewer sees, whatever way the triangles wind.
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = uColor.rgb * (uAmbient + uLightColor * diffuse) + uEmission;
    fragColor = vec4(mix(lit, uColor.rgb, uUnlit), uColor.a);
}
)";

// The transpose of the inverse of the model's upper 3 × 3, up to a factor: the cofactors.
std::array<float, 9> normalMatrix(const Matrix4& m) {
    // Normals need this rather than the model matrix when the scale is uneven. Scaling x by 2
    // turns the direction (1, -1, 0) into (2, -1, 0); the cofactors (1, 2, 2) turn its normal (1,
    // 1, 0) into (1, 2, 0), still at right angles. With no division by the determinant, a model
    // flattened to zero on one axis works too. A mirrored model gets reversed normals, which the
    // fragment shader turns back towards the viewer.
    auto a = [&](int r, int c) { return m.at(r, c); };
    std::array<float, 9> n{};
    // Column by column, the order glUniformMatrix3fv reads when told not to transpose.
    auto set = [&](int r, int c, float v) { n[static_cast<std::size_t>(c * 3 + r)] = v; };
    set(0, 0, a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1));
    set(0, 1, a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2));
    set(0, 2, a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
    set(1, 0, a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2));
    set(1, 1, a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0));
    set(1, 2, a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1));
    set(2, 0, a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1));
    set(2, 1, a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2));
    set(2, 2, a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0));
    return n;
}

// Each vertex is six floats, position then normal. The vertex array and its GL_ARRAY_BUFFER must
// both be bound first, since glVertexAttribPointer records the buffer bound at the time.
void setupVertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
}

}  // namespace

SceneRenderer::SceneRenderer() {
    program_ = linkGlProgram(kVertexShader, kFragmentShader, "scene");
    uModel_ = glGetUniformLocation(program_, "uModel");
    uNormal_ = glGetUniformLocation(program_, "uNormal");
    uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uEmission_ = glGetUniformLocation(program_, "uEmission");
    uLightDirection_ = glGetUniformLocation(program_, "uLightDirection");
    uLightColor_ = glGetUniformLocation(program_, "uLightColor");
    uAmbient_ = glGetUniformLocation(program_, "uAmbient");
    uEye_ = glGetUniformLocation(program_, "uEye");
    uUnlit_ = glGetUniformLocation(program_, "uUnlit");

    // The layout is recorded once. Later glBufferData calls replace the contents under the same
    // buffer name, so it stays valid.
    glGenVertexArrays(1, &labels_.vertexArray);
    glGenBuffers(1, &labels_.vertexBuffer);
    glBindVertexArray(labels_.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, labels_.vertexBuffer);
    setupVertexLayout();
    glBindVertexArray(0);
}

// The GL context must still be current here, as the deletes go to it.
SceneRenderer::~SceneRenderer() {
    forgetMeshes();
    release(labels_);
    glDeleteProgram(program_);
}

// The label mesh has no index buffer, so that one is deleted only if present.
void SceneRenderer::release(GpuMesh& mesh) {
    glDeleteBuffers(1, &mesh.vertexBuffer);
    if (mesh.indexBuffer) glDeleteBuffers(1, &mesh.indexBuffer);
    glDeleteVertexArrays(1, &mesh.vertexArray);
    mesh = GpuMesh{};
}

// An entry outlives its mesh until this runs. Since the key is an address, a new mesh placed where
// an old one was, with the same revision and counts, would be drawn with the old geometry.
void SceneRenderer::forgetMeshes() {
    for (auto& [mesh, gpu] : meshes_) release(gpu);
    meshes_.clear();
}

// A mesh edited in place must change its revision: moving vertices without adding any leaves the
// counts equal, and the cached copy would go on being drawn.
const SceneRenderer::GpuMesh& SceneRenderer::upload(const Mesh& mesh) {
    auto [it, fresh] = meshes_.try_emplace(&mesh);
    GpuMesh& gpu = it->second;
    if (!fresh && gpu.revision == mesh.revision && gpu.vertexCount == mesh.vertices.size() &&
        gpu.triangleCount == mesh.triangles.size())
        return gpu;
    // The old GL objects go first, because the new names generated below overwrite the only record
    // of them.
    if (!fresh) release(gpu);

    // With a normal per vertex the mesh is drawn smooth, as given; without, each triangle gets
    // its own corners and its face's normal, so boxes keep their edges.
    std::vector<float> vertices;
    std::vector<unsigned> indices;
    // An empty mesh counts as smooth, 0 being equal to 0, and uploads no indices.
    const bool smooth = mesh.normals.size() == mesh.vertices.size();
    if (smooth) {
        vertices.reserve(mesh.vertices.size() * 6);
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vec3 p = mesh.vertices[i], n = mesh.normals[i];
            vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        indices.assign(mesh.triangles.begin(), mesh.triangles.end());
    } else {
        vertices.reserve(mesh.triangles.size() * 6);
        // Leftover indices that make no whole triangle are dropped: 7 indices give two triangles.
        // The indices themselves are not checked and must lie within the vertices.
        for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const Vec3 a = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t])];
            const Vec3 b = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 1])];
            const Vec3 c = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t + 2])];
            // The winding decides only the sign, which the fragment shader corrects.
            const Vec3 n = normalized(cross(b - a, c - a));
            for (Vec3 p : {a, b, c}) {
                // Simply counts up, so that flat and smooth meshes can share glDrawElements. A box
                // of 12 triangles becomes 36 vertices here.
                indices.push_back(static_cast<unsigned>(vertices.size() / 6));
                vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
            }
        }
    }
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    // This binding is stored in the vertex array, so it has to happen while that is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);
    setupVertexLayout();
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(indices.size());
    gpu.revision = mesh.revision;
    gpu.vertexCount = mesh.vertices.size();
    gpu.triangleCount = mesh.triangles.size();
    return gpu;
}

// Sets uniforms on the program in use, so glUseProgram must come first.
void SceneRenderer::useItem(const Matrix4& model, Rgba color, Rgba emission, float unlit) {
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.m.data());
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, normalMatrix(model).data());
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    glUniform3f(uEmission_, emission.r, emission.g, emission.b);
    glUniform1f(uUnlit_, unlit);
}

void SceneRenderer::draw(const DrawList& list, PixelSize size) {
    const DrawView& view = list.view();
    glViewport(0, 0, size.width, size.height);
    glClearColor(view.sky.r, view.sky.g, view.sky.b, 1);
    // Clearing depth works only while depth writes are on, which is why the see-through pass below
    // turns them back on when it ends.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!view.hasCamera) return;

    // Set anew each frame, as other drawing in the same context may have changed it. Culling is
    // off so that both sides of a surface show.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUseProgram(program_);
    const Matrix4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(uLightDirection_, view.lightDirection.x, view.lightDirection.y, view.lightDirection.z);
    glUniform3f(uLightColor_, view.lightColor.r, view.lightColor.g, view.lightColor.b);
    glUniform3f(uAmbient_, view.ambient.r, view.ambient.g, view.ambient.b);
    glUniform3f(uEye_, view.eye.x, view.eye.y, view.eye.z);

    // Holds pointers into the list's items, good only during this call.
    transparent_.clear();
    for (const DrawItem& item : list.items()) {
        if (item.color.a < 0.999f) {
            transparent_.push_back(&item);
            continue;
        }
        const GpuMesh& gpu = upload(*item.mesh);
        useItem(item.model, item.color, item.emission, 0);
        glBindVertexArray(gpu.vertexArray);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // Blending is still off, so a label's alpha has no effect. Labels come before the see-through
    // items so that glass in front of a sign tints it.
    drawLabels(list);

    // See-through surfaces last, farthest first, over what is behind them.
    if (!transparent_.empty()) {
        // Measured to the model's origin, its fourth column, not to the nearest point of the
        // surface.
        auto distanceOf = [&](const DrawItem* i) {
            return distance(view.eye, Vec3{i->model.at(0, 3), i->model.at(1, 3), i->model.at(2, 3)});
        };
        std::sort(transparent_.begin(), transparent_.end(),
                  [&](const DrawItem* a, const DrawItem* b) { return distanceOf(a) > distanceOf(b); });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Still tested against the opaque depth, but not written, so one see-through surface
        // cannot cut out another.
        glDepthMask(GL_FALSE);
        for (const DrawItem* item : transparent_) {
            const GpuMesh& gpu = upload(*item->mesh);
            useItem(item->model, item->color, item->emission, 0);
            glBindVertexArray(gpu.vertexArray);
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

// Relies on draw having set the program and the view's uniforms.
void SceneRenderer::drawLabels(const DrawList& list) {
    if (list.labels().empty()) return;
    // Labels sit on surfaces: drawn a touch nearer, so the surface never hides them.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    glBindVertexArray(labels_.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, labels_.vertexBuffer);
    for (const LabelItem& label : list.labels()) {
        // stb_easy_font takes a writable string; it only reads it.
        labelText_.assign(*label.text);
        std::string& text = labelText_;
        // stb_easy_font writes 4 vertices of 16 bytes per quad and stops where the buffer ends; a
        // character takes up to 11 quads ("8" takes 10), so room for the average cut lone digits short.
        constexpr std::size_t kMostQuadsPerCharacter = 11, kQuadBytes = 64;
        // "12" gets 2 × 11 × 64 + 64 = 1472 bytes. The extra quad keeps the buffer from being
        // empty when the text is.
        labelQuads_.resize(text.size() * kMostQuadsPerCharacter * kQuadBytes + kQuadBytes);
        char* chars = text.data();
        const int quads = stb_easy_font_print(0, 0, chars, nullptr, labelQuads_.data(), static_cast<int>(labelQuads_.size()));
        const float w = static_cast<float>(stb_easy_font_width(chars));
        // Capital letters and digits are 7 units high from the top of the line.
        constexpr float kGlyphHeight = 7;
        // The font's strokes are one unit wide, a hairline on a sign seen from afar: each grows
        // by this much on every side, which still leaves the gaps inside an "8" or an "e" open.
        constexpr float kStrokeGrowth = 0.2f;
        const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
        // Lines are 12 units apart, so one line is 7 high and two are 19.
        const float h = kGlyphHeight + (lines - 1) * 12;
        // Scales font units so that a capital letter is label.size high: a size of 0.7 gives 0.1
        // per unit.
        const float k = label.size / kGlyphHeight;
        // Each line centred on its own: stb_easy_font starts every line at x = 0, 12 units apart.
        lineShifts_.clear();
        // Using <= gives a shift to the empty line after a final newline, and to empty text, so
        // lineShifts_ has at least one entry for the clamp below.
        for (std::size_t from = 0; from <= text.size();) {
            const std::size_t cut = std::min(text.find('\n', from), text.size());
            const char saved = text[cut];
            text[cut] = '\0';
            lineShifts_.push_back((w - static_cast<float>(stb_easy_font_width(text.data() + from))) / 2);
            text[cut] = saved;
            from = cut + 1;
        }
        labelVertices_.clear();
        for (int q = 0; q < quads; ++q) {
            const char* quad = labelQuads_.data() + q * 64;
            float corners[4][2];
            float first[2];
            std::copy_n(quad, sizeof first, reinterpret_cast<char*>(first));
            const auto line = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(first[1], 0.0f) / 12), 0,
                                                      lineShifts_.size() - 1);
            const float shift = lineShifts_[line];
            for (int v = 0; v < 4; ++v) {
                float xy[2];
                std::copy_n(quad + v * 16, sizeof xy, reinterpret_cast<char*>(xy));
                // Corners 1 and 2 are the quad's right side, 2 and 3 its bottom.
                xy[0] += v == 1 || v == 2 ? kStrokeGrowth : -kStrokeGrowth;
                xy[1] += v >= 2 ? kStrokeGrowth : -kStrokeGrowth;
                // Moves the text's centre to the origin and turns y upwards, as the font counts it
                // down from the top.
                corners[v][0] = (xy[0] + shift - w / 2) * k;
                corners[v][1] = (h / 2 - xy[1]) * k;
            }
            // Two triangles per quad. The normal only fills the layout, since labels are drawn
            // unlit.
            for (int v : {0, 1, 2, 0, 2, 3})
                labelVertices_.insert(labelVertices_.end(), {corners[v][0], corners[v][1], 0, 0, 0, -1});
        }
        useItem(label.model, label.color, {0, 0, 0, 1}, 1);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(labelVertices_.size() * sizeof(float)),
                     labelVertices_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(labelVertices_.size() / 6));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Can be called apart from draw, so it sets the program, view matrix and eye itself. The light
// uniforms are left alone because the lines are unlit.
void SceneRenderer::drawWireSphere(const DrawView& view, Vec3 centre, float radius, Rgba color) {
    if (!view.hasCamera) return;
    glUseProgram(program_);
    const Matrix4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(uEye_, view.eye.x, view.eye.y, view.eye.z);
    constexpr int kSegments = 48;
    labelVertices_.clear();
    // Three great circles, as line segments.
    for (int axis = 0; axis < 3; ++axis) {
        for (int s = 0; s < kSegments; ++s) {
            for (int end = 0; end < 2; ++end) {
                // A segment's end is the next one's start, 7.5 degrees on, and the last end
                // reaches the full turn, which closes the circle.
                float a = 2 * 3.14159265f * static_cast<float>(s + end) / kSegments;
                float u = std::cos(a) * radius, v = std::sin(a) * radius;
                Vec3 p = axis == 0 ? Vec3{0, u, v} : axis == 1 ? Vec3{u, 0, v} : Vec3{u, v, 0};
                p += centre;
                labelVertices_.insert(labelVertices_.end(), {p.x, p.y, p.z, 0, 1, 0});
            }
        }
    }
    // The points are in world space already, so the model must not move them.
    useItem(Matrix4{}, color, {0, 0, 0, 1}, 1);
    // Lets the rings show through walls. It stays off on return; draw turns it on again for
    // itself.
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(labels_.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, labels_.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(labelVertices_.size() * sizeof(float)), labelVertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(labelVertices_.size() / 6));
    glBindVertexArray(0);
    glUseProgram(0);
}
