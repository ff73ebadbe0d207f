// Dear ImGui's SDL2 and OpenGL 3 back ends, compiled from the sources libimgui-dev ships, over
// the GL entry points the system library exports (no loader of their own).
#ifdef __EMSCRIPTEN__
// The browser's WebGL 2 is OpenGL ES 3.0.
#define IMGUI_IMPL_OPENGL_ES3
#include <GLES3/gl3.h>
#else
#define IMGUI_IMPL_OPENGL_LOADER_CUSTOM
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#endif

#include "imgui_impl_opengl3.cpp"
#include "imgui_impl_sdl.cpp"
