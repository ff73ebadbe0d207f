#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/GraphicsWindow.h"
#include "engine/media/DrawList.h"

struct Mesh;

/// Draws a frame's draw list with OpenGL: lit meshes in their main and emission colours under
/// one directional light and ambient, 3D text labels, the sky. Needs a current GL context.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Clears to the sky and draws every item and label into a viewport of `size`.
    void draw(const DrawList& list, PixelSize size);
    /// Wire spheres (the editor's selection drawing) over the frame, in world space.
    void drawWireSphere(const DrawView& view, Vec3 centre, float radius, Rgba color);
    /// Forgets every uploaded mesh (a new scene brings new ones).
    void forgetMeshes();

private:
    struct GpuMesh {
        unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
        std::uint32_t revision = 0;
        std::size_t vertexCount = 0, triangleCount = 0;
    };
    const GpuMesh& upload(const Mesh& mesh);
    void release(GpuMesh& mesh);
    void drawLabels(const DrawList& list);
    void useItem(const Matrix4& model, Rgba color, Rgba emission, float unlit);

    unsigned program_ = 0;
    int uModel_ = -1, uNormal_ = -1, uViewProjection_ = -1, uColor_ = -1, uEmission_ = -1, uLightDirection_ = -1,
        uLightColor_ = -1, uAmbient_ = -1, uEye_ = -1, uUnlit_ = -1;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    // Per-frame scratch, kept so that steady frames do not allocate.
    std::vector<const DrawItem*> transparent_;
    std::vector<float> labelVertices_;
    std::vector<char> labelQuads_;
    std::vector<float> lineShifts_;
    std::string labelText_;
    GpuMesh labels_;
};
