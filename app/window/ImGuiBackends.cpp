// Dear ImGui's SDL2 back end (the window's input), compiled from the source libimgui-dev ships.
// The UI is drawn by UiRenderer, not by ImGui's OpenGL back end, which reads GL state back.
#include "imgui_impl_sdl.cpp"
