#pragma once

/// Compiles and links a GL program from the bodies of its two shaders; the first line (GLSL 3.30
/// core on the desktop, GLSL ES 3.00 in a browser) is put before each. `what` names it in the
/// WindowError thrown when it does not compile or link. Needs a current GL context.
unsigned linkGlProgram(const char* vertexBody, const char* fragmentBody, const char* what);
