/*
 * Draws Dear ImGui's frame data with OpenGL. The constructor builds the shader program, the vertex
 * array with its two buffers and the font texture, whose name goes to ImGui and comes back in the
 * draw commands. Drawing sets the state it needs, then uploads one list at a time over the same
 * buffers and issues its commands in order. A GL context must be current throughout, and the ImGui
 * context must exist at construction and destruction.
 */
#include "app/window/UiRenderer.h"

#include <cstddef>
#include <cstdint>
#include <imgui.h>

#include "app/window/Gl.h"
#include "app/window/GlProgram.h"

namespace {

constexpr const char* kVertexShader = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace

UiRenderer::UiRenderer() {
    program_ = linkGlProgram(kVertexShader, kFragmentShader, "UI");
    uProjection_ = glGetUniformLocation(program_, "uProjection");
    uTexture_ = glGetUniformLocation(program_, "uTexture");

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array records the index buffer binding and the attribute pointers, so draw gets
    // both back by binding it. The GL_ARRAY_BUFFER binding is not recorded, which is why draw
    // binds that buffer again before uploading.
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    pointAttributesAt(0);
    glBindVertexArray(0);

    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "holdpoint";
    // Long lists go past 16-bit indices in parts, each part's vertices at an offset of its own.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // The texture is a single copy of the atlas as it stands here, so fonts have to be added
    // before construction. The pixels stay owned by the atlas.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // GL's default minifying filter expects mipmaps; with none uploaded, the texture would count
    // as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)));
}

// Acts on the vertex array and array buffer bound at the time. With ImGui's usual 20-byte vertex,
// a first vertex of 100 puts positions at byte 2000 and texture coordinates at 2008. Colour bytes
// are normalised, 255 becoming 1.
void UiRenderer::pointAttributesAt(unsigned firstVertex) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    const std::size_t base = firstVertex * sizeof(ImDrawVert);
    auto at = [base](std::size_t field) { return reinterpret_cast<const void*>(base + field); };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(ImDrawVert, col)));
}

UiRenderer::~UiRenderer() {
    // Keeps the atlas from naming a texture that is about to be deleted.
    ImGui::GetIO().Fonts->SetTexID(nullptr);
    glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

void UiRenderer::draw(const ImDrawData& data, int width, int height) {
    if (width <= 0 || height <= 0 || data.CmdListsCount == 0) return;
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage adds up: half over half gives 0.5 + 0.5 * 0.5 =
    // 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glUniform1i(uTexture_, 0);
    // The UI's pixels, top left first, to clip space.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Written column by column, as GL reads it. For an 800 by 600 display at the origin, x maps 0
    // to -1 and 800 to 1, while y maps 0 to 1 and 600 to -1, which keeps the first row on top.
    const float projection[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, projection);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);

    // Each list is one upload into buffers that only ever grow; nothing is read back.
    constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    unsigned boundTexture = 0;
    unsigned vertexOffset = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        const long vertexBytes = static_cast<long>(list.VtxBuffer.Size) * static_cast<long>(sizeof(ImDrawVert));
        const long indexBytes = static_cast<long>(list.IdxBuffer.Size) * static_cast<long>(sizeof(ImDrawIdx));
        // Doubling leaves room to spare: a list of 30000 bytes reserves 60000, and lists up to
        // that size then only rewrite the contents.
        if (vertexBytes > vertexBytes_) {
            vertexBytes_ = vertexBytes * 2;
            glBufferData(GL_ARRAY_BUFFER, vertexBytes_, nullptr, GL_STREAM_DRAW);
        }
        if (indexBytes > indexBytes_) {
            indexBytes_ = indexBytes * 2;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes_, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, list.VtxBuffer.Data);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, list.IdxBuffer.Data);
        if (vertexOffset != 0) pointAttributesAt(vertexOffset = 0);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // The game's UI adds no callbacks of its own.
            if (cmd.UserCallback) continue;
            // Taken from the display's corner and not scaled, so display units must equal viewport
            // pixels. With a height of 600, a clip from 100 to 150 becomes a scissor box starting
            // at 450, 50 high.
            const ImVec4 clip{cmd.ClipRect.x - l, cmd.ClipRect.y - t, cmd.ClipRect.z - l, cmd.ClipRect.w - t};
            // Nothing would show, and glScissor rejects a negative size.
            if (clip.z <= clip.x || clip.w <= clip.y) continue;
            // GL's rows run bottom up.
            glScissor(static_cast<int>(clip.x), static_cast<int>(static_cast<float>(height) - clip.w),
                      static_cast<int>(clip.z - clip.x), static_cast<int>(clip.w - clip.y));
            const auto texture = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID()));
            if (texture != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, texture);
                boundTexture = texture;
            }
            // GL ES 3.0 has no base vertex: the attributes start at the part's first vertex.
            if (cmd.VtxOffset != vertexOffset) pointAttributesAt(vertexOffset = cmd.VtxOffset);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), kIndexType,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
        }
    }
    // Depth testing and face culling stay off, so later drawing that needs them has to turn them
    // on.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}
