#include "platform/sdl/overlay_painter.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {

const char* kOverlayVs = R"(#version 330 core
layout(location = 0) in vec2 aPosition;  // screen pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kOverlayFs = R"(#version 330 core
in vec2 vUv;
uniform int uText;
uniform sampler2D uTexture;
uniform vec2 uSize;
uniform float uRadius;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  if (uText != 0) {
    fragColor = vec4(uColor.rgb, uColor.a * texture(uTexture, vUv).r);
    return;
  }
  vec2 h = uSize * 0.5;
  vec2 p = (vUv - 0.5) * uSize;
  float r = min(uRadius, min(h.x, h.y));
  vec2 q = abs(p) - h + r;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float coverage = clamp(0.5 - d, 0.0, 1.0);
  if (coverage <= 0.0) discard;
  fragColor = vec4(uColor.rgb, uColor.a * coverage);
}
)";

}  // namespace

bool OverlayPainter::Init() {
  if (ready_) return true;
  if (!program_.Build("overlay", kOverlayVs, kOverlayFs)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
  ready_ = gl::CheckErrors("overlay init");
  return ready_;
}

void OverlayPainter::Shutdown() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vbo_ = vao_ = 0;
  program_.Reset();
  ready_ = false;
}

void OverlayPainter::Draw(const OverlayScene& scene, int width, int height, TextCache* text) {
  if (!ready_ || scene.shapes.empty() || width <= 0 || height <= 0) return;
  struct Command {
    int first = 0;
    bool text = false;
    GLuint texture = 0;
    glm::vec4 color{1.0f};
    glm::vec2 size{0.0f};
    float radius = 0.0f;
  };
  std::vector<Command> commands;
  vertices_.clear();
  auto quad = [this](const eng::Rect& r, bool flipV) {
    const float v0 = flipV ? 1.0f : 0.0f, v1 = flipV ? 0.0f : 1.0f;
    const Vertex c[4] = {{r.x, r.y, 0, v0},
                         {r.x + r.width, r.y, 1, v0},
                         {r.x + r.width, r.y + r.height, 1, v1},
                         {r.x, r.y + r.height, 0, v1}};
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(c[i]);
  };
  for (const OverlayShape& s : scene.shapes) {
    if (s.color.a <= 0.001f) continue;
    Command cmd;
    cmd.color = s.color;
    if (s.text.empty()) {
      if (s.rect.width <= 0.0f || s.rect.height <= 0.0f) continue;
      cmd.size = {s.rect.width, s.rect.height};
      cmd.radius = std::max(0.0f, s.radius);
      cmd.first = static_cast<int>(vertices_.size());
      quad(s.rect, false);
    } else {
      if (!text) continue;
      TextStyle style;
      style.pixelSize = std::clamp(s.textPixels, 4, 512);
      style.bold = s.bold;
      style.wrapWidth = std::max(1, static_cast<int>(std::floor(s.rect.width)));
      style.align = s.align;
      const TextTexture tex = text->Get(s.text, style);
      if (!tex.id) continue;
      const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
      const float ax = s.align == TextAlign::Left    ? 0.0f
                       : s.align == TextAlign::Right ? 1.0f
                                                     : 0.5f;
      // Whole pixels keep the glyphs sharp.
      const eng::Rect r{std::round(s.rect.x + (s.rect.width - w) * ax),
                        std::round(s.rect.y + (s.rect.height - h) * 0.5f), w, h};
      cmd.text = true;
      cmd.texture = tex.id;
      cmd.size = {w, h};
      cmd.first = static_cast<int>(vertices_.size());
      quad(r, true);
    }
    commands.push_back(cmd);
  }
  if (commands.empty()) return;

  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(program_.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  const GLint uText = program_.Uniform("uText"), uSize = program_.Uniform("uSize");
  const GLint uRadius = program_.Uniform("uRadius"), uColor = program_.Uniform("uColor");
  for (const Command& c : commands) {
    glUniform1i(uText, c.text ? 1 : 0);
    glUniform2f(uSize, c.size.x, c.size.y);
    glUniform1f(uRadius, c.radius);
    glUniform4f(uColor, c.color.r, c.color.g, c.color.b, c.color.a);
    glBindTexture(GL_TEXTURE_2D, c.text ? c.texture : 0);
    glDrawArrays(GL_TRIANGLES, c.first, 6);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  gl::CheckErrors("overlay");
}

}  // namespace platform::sdl
