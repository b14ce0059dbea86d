/*
 * Turns an overlay scene into one vertex list and a list of draw commands, then draws them in
 * scene order so later shapes cover earlier ones. Init picks the shared programs or its own and
 * must succeed before Draw does anything; Shutdown returns the object to its starting state, so
 * Init may follow again. Each command owns six consecutive vertices, found through its first
 * index, and a skipped shape adds neither.
 */
#include "platform/sdl/overlay_painter.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

bool OverlayPainter::Init(UiShaders* shared) {
  if (ready_) return true;
  shaders_ = shared ? shared : &own_;
  if (!shared && !own_.Init("overlay", UiShaders::Set::Basic)) return false;
  CreateUiVertexArray(vao_, vbo_);
  glBindVertexArray(0);
  ready_ = gl::CheckErrors("overlay init");
  return ready_;
}

void OverlayPainter::Shutdown() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vbo_ = vao_ = 0;
  own_.Shutdown();
  shaders_ = &own_;
  ready_ = false;
}

void OverlayPainter::Draw(const OverlayScene& scene, int width, int height, TextCache* text) {
  if (!ready_ || scene.shapes.empty() || width <= 0 || height <= 0) return;
  commands_.clear();
  vertices_.clear();
  // Two triangles per rectangle. Texts flip V so that the texture's first row, at V 0, lands on
  // the top edge while y grows upward.
  auto quad = [this](const eng::Rect& r, bool flipV) {
    const float v0 = flipV ? 1.0f : 0.0f, v1 = flipV ? 0.0f : 1.0f;
    const UiVertex c[4] = {{r.x, r.y, 0, v0},
                           {r.x + r.width, r.y, 1, v0},
                           {r.x + r.width, r.y + r.height, 1, v1},
                           {r.x, r.y + r.height, 0, v1}};
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(c[i]);
  };
  for (const OverlayShape& s : scene.shapes) {
    if (s.color.a <= 0.001f) continue;
    Command cmd;
    cmd.style.color = s.color;
    if (s.text.empty()) {
      // Written as a negated test so that a NaN size is skipped too.
      if (!(s.rect.width > 0.0f) || !(s.rect.height > 0.0f)) continue;
      cmd.style.size = {s.rect.width, s.rect.height};
      cmd.style.radius = std::max(0.0f, s.radius);
      // A square corner is the plain rectangle's cheaper code.
      cmd.style.shape = cmd.style.radius > 0.0f ? UiShape::Rounded : UiShape::Rect;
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
      // The share of the spare width left of the text: a 51-pixel text centred in a 200-pixel
      // rectangle at x 100 starts at 100 + 149 * 0.5 = 174.5, rounded to 175.
      const float ax = s.align == TextAlign::Left    ? 0.0f
                       : s.align == TextAlign::Right ? 1.0f
                                                     : 0.5f;
      // Whole pixels keep the glyphs sharp.
      const eng::Rect r{std::round(s.rect.x + (s.rect.width - w) * ax),
                        std::round(s.rect.y + (s.rect.height - h) * 0.5f), w, h};
      cmd.style.text = true;
      cmd.style.size = {w, h};
      cmd.texture = tex.id;
      cmd.first = static_cast<int>(vertices_.size());
      quad(r, true);
    }
    commands_.push_back(cmd);
  }
  if (commands_.empty()) return;

  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha is accumulated separately: a half-transparent shape over an opaque frame leaves 0.5 + 1
  // * 0.5 = 1, where the colour factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shaders_->Begin(width, height);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
               vertices_.data(), GL_STREAM_DRAW);
  for (const Command& c : commands_) {
    if (!shaders_->Use(c.style)) continue;
    if (c.style.text) glBindTexture(GL_TEXTURE_2D, c.texture);
    glDrawArrays(GL_TRIANGLES, c.first, 6);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  // Clearing depth obeys this mask, so leaving it off would stop a later glClear from resetting
  // the depth buffer.
  glDepthMask(GL_TRUE);
  gl::CheckErrors("overlay");
}

}  // namespace platform::sdl
