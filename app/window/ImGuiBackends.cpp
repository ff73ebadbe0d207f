// Dear ImGui's SDL2 and OpenGL 3 back ends, compiled from the sources libimgui-dev ships, over
// the GL entry points the system library exports (no loader of their own).
#define IMGUI_IMPL_OPENGL_LOADER_CUSTOM
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "imgui_impl_opengl3.cpp"
#include "imgui_impl_sdl.cpp"
