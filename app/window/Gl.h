#pragma once

// The OpenGL declarations of the front end. Only calls that OpenGL ES 3.0 also has are used,
// so a build for phones' browsers needs no second renderer.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#endif
