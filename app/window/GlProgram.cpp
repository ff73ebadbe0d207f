/*
 * Builds a GL program from two shader bodies: each is compiled behind the version line, then both
 * are linked. The caller owns the program returned; a failed compile or link frees its GL objects
 * and throws WindowError.
 */
#include "app/window/GlProgram.h"

#include <string>

#include "app/window/Gl.h"
#include "app/window/GraphicsWindow.h"

namespace {

// The shader bodies are the same in GLSL 3.30 core and GLSL ES 3.00; only the first line differs.
#ifdef __EMSCRIPTEN__
constexpr const char* kVersion = "#version 300 es\n";
#else
constexpr const char* kVersion = "#version 330 core\n";
#endif

unsigned compile(GLenum kind, const char* body, const char* what) {
    unsigned shader = glCreateShader(kind);
    // GLSL wants #version ahead of everything else, so a body must not bring its own.
    const char* sources[] = {kVersion, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        // The log has to be read before the shader is deleted.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw WindowError(std::string("the ") + what + " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

unsigned linkGlProgram(const char* vertexBody, const char* fragmentBody, const char* what) {
    const unsigned vs = compile(GL_VERTEX_SHADER, vertexBody, what);
    unsigned fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentBody, what);
    } catch (const WindowError&) {
        // The vertex shader has already compiled and would leak if the fragment shader failed.
        glDeleteShader(vs);
        throw;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here and go with the program, so both outcomes of the link
    // are covered.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        throw WindowError(std::string("the ") + what + " shader does not link");
    }
    return program;
}
