#pragma once
#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace lh::app::gl {

// A linked GLSL 330 program. The source holds both stages, split by "#pragma stage fragment";
// `defines` lines are inserted after the version line to make variants.
class Program {
  public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Returns false and logs the compiler's lines when a stage does not build.
    bool Build(std::string_view name, std::string_view source, std::string_view defines = {});
    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    // Looked up once after Build; -1 when the program has no such uniform.
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

}  // namespace lh::app::gl
