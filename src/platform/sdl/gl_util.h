// Small OpenGL 3.3 helpers shared by the renderer's passes: shader programs and error checks.
//
// All functions need a current GL context. Failures are written to the log with the "RENDERER: "
// tag and reported by return value; nothing throws.
#pragma once

#include "platform/sdl/gl_api.h"

#include <string>
#include <string_view>

namespace platform::sdl::gl {

// Compiles and links a vertex + fragment program; 0 on failure (the driver's message is logged).
// Sources open with "#version 330 core"; on OpenGL ES that line is replaced by ES 3.00's and
// high precision, so one source serves both targets.
GLuint LinkProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);

// Logs and clears pending GL errors; returns false if there were any.
bool CheckErrors(std::string_view where);

// An owned program handle that deletes itself.
class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() { Reset(); }

  bool Build(std::string_view name, const char* vs, const char* fs) {
    Reset();
    id_ = LinkProgram(name, vs, fs);
    return id_ != 0;
  }
  void Reset() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
  }
  GLuint id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace platform::sdl::gl
