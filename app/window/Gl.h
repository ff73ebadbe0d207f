#pragma once

// The OpenGL declarations of the front end. Only calls that OpenGL ES 3.0 also has are used,
// so a build for phones' browsers needs no second renderer.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
