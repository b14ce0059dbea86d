// UiLayer: an off-screen picture the UI pass paints one icon into, so the icon fades as a whole.
//
// An icon is several overlapping shapes. Drawn straight into the frame at an alpha below 1, each
// shape would let the ones under it show through. Painted here at full opacity (its shapes
// blended over one another as usual), then laid over the frame once at the icon's alpha, every
// pixel of it is one blend of what the icon shows there.
//
// Usage, inside a UI pass: Ensure(width, height) once the frame's size is known (false: no layer
// can be had, logged once; draw the icon straight instead); Begin(box) binds the layer with its
// box cleared and scissored; the icon's shapes are drawn as usual; End() binds the frame's
// framebuffer again; Compose(box, alpha) lays the box over it from vertices the caller has bound
// (UiVertex, uv = the box's place in the layer: see UvOf). The layer has the frame's size and the
// same viewport, so shapes are drawn at their screen coordinates. Compose leaves its own program,
// texture and blending bound: the caller sets its own again.
// Needs a current GL 3.3 (or WebGL 2) context between Ensure and Shutdown.
#pragma once

#include "platform/sdl/gl_api.h"

#include <glm/glm.hpp>

#include "platform/sdl/gl_util.h"

namespace platform::sdl {

// Whole pixels from the bottom-left corner.
struct LayerBox {
  int x = 0, y = 0, w = 0, h = 0;
};

class UiLayer {
 public:
  UiLayer() = default;
  UiLayer(const UiLayer&) = delete;
  UiLayer& operator=(const UiLayer&) = delete;
  ~UiLayer() { Shutdown(); }

  bool Ensure(int width, int height);
  void Shutdown();

  void Begin(const LayerBox& box);
  void End();
  void Compose(const LayerBox& box, float alpha, GLint firstVertex);

  // The texture coordinates of a point of the frame (pixels) in the layer.
  glm::vec2 UvOf(glm::vec2 pixel) const;

 private:
  bool Create(int width, int height);

  gl::Program program_;
  GLint alphaAt_ = -1, screenAt_ = -1;
  GLuint fbo_ = 0, texture_ = 0;
  GLint outer_ = 0;  // the framebuffer Begin found bound
  int width_ = 0, height_ = 0;
  bool failed_ = false;  // a program or buffer that cannot be made is not tried again
};

}  // namespace platform::sdl
