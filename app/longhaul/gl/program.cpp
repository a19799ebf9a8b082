/*
 * Builds a GL program from one text that holds both shader stages. Build cuts the text at the
 * marker, puts a common head before each half, compiles both through Compile and links them. Every
 * call needs a current GL context, the destructor included.
 */
#include "app/longhaul/gl/program.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace lh::app::gl {
namespace {

// Returns 0 on failure, after logging the driver's message (cut to fit 2047 characters) and
// deleting the shader, so the caller has nothing to free.
GLuint Compile(GLenum stage, const std::string& text, std::string_view name) {
    GLuint shader = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("shader ") + std::string(name) + ": " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

bool Program::Build(std::string_view name, std::string_view source, std::string_view defines) {
    constexpr std::string_view kSplit = "#pragma stage fragment";
    const size_t split = source.find(kSplit);
    if (split == std::string_view::npos) {
        Log::Error(std::string("shader ") + std::string(name) + ": no fragment stage");
        return false;
    }
    // GLSL wants the version line ahead of all other code, so the defines follow it. VERTEX is
    // defined for the first half alone, which lets code tell the stages apart.
    const std::string head = "#version 330 core\n" + std::string(defines) + "\n";
    const std::string vs = head + "#define VERTEX\n" + std::string(source.substr(0, split));
    const std::string fs = head + std::string(source.substr(split + kSplit.size()));
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Detached, the stages are really deleted: an attached one keeps its compiled code (the
    // driver's largest share of a program) for as long as the program lives.
    glDetachShader(program, v);
    glDetachShader(program, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(std::string("shader ") + std::string(name) + ": " + log);
        glDeleteProgram(program);
        return false;
    }
    // The old program is replaced only once the new one has linked; after a failed rebuild id_
    // still names the old one. Uniform locations taken before a successful rebuild belong to the
    // deleted program and must be looked up again.
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

}  // namespace lh::app::gl
