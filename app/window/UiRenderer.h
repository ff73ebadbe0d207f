#pragma once

struct ImDrawData;

/// Draws Dear ImGui's draw lists with OpenGL over the frame, and owns the UI font's texture.
/// It sets every state it needs and asks the driver for none: a query of GL state waits for the
/// GPU to finish the frame so far, which in a browser costs the whole frame's drawing.
/// Needs a current GL context and ImGui's fonts added.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Draws `data` into the drawable of `width` × `height` pixels, blended over what is there;
    /// leaves blending and the scissor test off.
    void draw(const ImDrawData& data, int width, int height);

private:
    // The vertex attributes read the bound vertex buffer from its vertex `firstVertex` on.
    void pointAttributesAt(unsigned firstVertex);

    unsigned program_ = 0, vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, fontTexture_ = 0;
    int uProjection_ = -1, uTexture_ = -1;
    long vertexBytes_ = 0, indexBytes_ = 0;
};
