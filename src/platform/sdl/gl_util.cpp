/*
 * Turns shader sources into linked programs and drains GL's error queue, logging each failure and
 * returning 0 or false for it. LinkProgram passes both sources through Compile, which adapts them
 * with ForTarget and fetches the driver's message with InfoLog. The shader objects are given up
 * before LinkProgram returns, so the program is all the caller owns.
 */
#include "platform/sdl/gl_util.h"

#include <cstdio>
#include <vector>

#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace platform::sdl::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL counts the terminating null in the length, so 1 still means an empty log.
  if (length <= 1) return {};
  std::vector<char> text(static_cast<std::size_t>(length));
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

// A shader is written once, in GLSL 3.30 core; on OpenGL ES its version line becomes ES 3.00's,
// with the high precision GLSL ES wants declared.
std::string ForTarget(const char* source) {
  constexpr std::string_view kDesktopVersion = "#version 330 core\n";
  std::string_view text(source);
  if (!kGlesTarget) return std::string(text);
  // GLSL ES wants its version line first, so the desktop line is cut off before the ES header goes
  // on. The match is exact, newline included.
  if (text.starts_with(kDesktopVersion)) text.remove_prefix(kDesktopVersion.size());
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n" + std::string(text);
}

GLuint Compile(std::string_view name, GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  // This string must live until glShaderSource has copied it, since sourceText points into it; the
  // null lengths argument makes GL read up to the terminating null.
  const std::string text = ForTarget(source);
  const char* sourceText = text.c_str();
  glShaderSource(shader, 1, &sourceText, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    eng::Log::Error(RendererLog::ShaderDidNotCompile,
                    "RENDERER: " + std::string(name) +
                        (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                        " shader failed to compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint LinkProgram(std::string_view name, const char* vertexSource, const char* fragmentSource) {
  // Both stages are compiled before either is checked, so one run logs the errors of both.
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here; GL frees it when the program goes, on the
  // failure path below too.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    eng::Log::Error(
        RendererLog::ProgramDidNotLink,
        "RENDERER: " + std::string(name) + " program failed to link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

bool CheckErrors(std::string_view where) {
  bool clean = true;
  // glGetError hands out one recorded error per call, so it is asked until none is left. An error
  // may come from any GL call since the last check, not just from `where`; GL_INVALID_OPERATION is
  // logged as 0x0502.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    eng::Log::Error(
        RendererLog::GlError, "RENDERER: GL error 0x" + [e] {
          char buf[16];
          std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(e));
          return std::string(buf);
        }() + " at " + std::string(where));
    clean = false;
  }
  return clean;
}

}  // namespace platform::sdl::gl
