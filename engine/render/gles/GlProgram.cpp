/*
 * Compiles a vertex and a fragment shader, links them and keeps the program id only once linking
 * has succeeded. An id of zero therefore stands for failure throughout, from a single shader up to
 * the uniform lookup.
 */
#include "engine/render/gles/GlProgram.h"

#include <GLES3/gl3.h>

#include <string>

#include "engine/log/Log.h"

namespace eng {

namespace {

GLuint Compile(const char* name, GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        Log::Errorf("Render: {} {} shader does not compile: {}", name,
                    type == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    // The old program goes first, so a failed rebuild leaves none in place rather than the
    // previous one.
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // Both stages are compiled before either is checked, so one build logs the errors of both.
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here and goes away with the program that
    // holds it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        Log::Errorf("Render: {} program does not link: {}", name, info);
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    return true;
}

int GlProgram::Uniform(const char* name) const {
    return id_ ? glGetUniformLocation(id_, name) : -1;
}

}  // namespace eng
