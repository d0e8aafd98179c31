/*
 * Turns GLSL text into linked GL programs that run on desktop GL and on ES. The header from
 * glslHeader goes in front of both stage sources, since a version line must come first in a
 * shader. linkProgram passes each stage through compile, which returns 0 and fills the error
 * string when the driver refuses. The error string is left untouched on success, so test the
 * returned id instead.
 */
#include "platform/render/GlProgram.h"

#include <glad/gl.h>

#include <cstring>

namespace eng {

namespace {

GLuint compile(GLenum type, const std::string& src, std::string& error) {
    const GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::string glslHeader(const char* esPrecision, const std::string& defines) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es = version && std::strstr(version, "OpenGL ES");
    // The head ends in a newline but `defines` is joined straight to the shader source, so it must
    // end its own last line.
    const std::string head = es ? std::string("#version 300 es\nprecision ") + esPrecision + " float;\n" : "#version 330 core\n";
    return head + defines;
}

unsigned linkProgram(const std::string& header, const std::string& vertex, const std::string& fragment, std::string& error) {
    const GLuint v = compile(GL_VERTEX_SHADER, header + vertex, error);
    if (!v) return 0;
    const GLuint f = compile(GL_FRAGMENT_SHADER, header + fragment, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
    glLinkProgram(id);
    // A shader still attached to a program is merely flagged here; GL frees it together with the
    // program, so the failure path below needs no further shader cleanup.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(id);
        return 0;
    }
    return id;
}

}  // namespace eng
