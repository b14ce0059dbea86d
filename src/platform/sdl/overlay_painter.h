// OverlayPainter: draws an OverlayScene (rounded rectangles and texts) over the frame.
//
// Rectangles are signed-distance rounded boxes with a one-pixel smooth edge, drawn with the UI's
// programs (ui_shaders.h): the UI pass's own when Init is given them, else a set of its own with
// only the rectangle, rounded rectangle and text ones (each program costs memory, so the renderer
// shares one set between both passes); texts come from the
// renderer's TextCache, centred vertically in their rectangle and aligned left, centre or right.
// Without a text cache the texts are skipped. Needs a current GL 3.3 context between Init and
// Shutdown; Draw leaves blending on and depth testing off, as the UI pass does.
#pragma once

#include "platform/sdl/gl_api.h"

#include <vector>

#include "platform/sdl/gl_util.h"
#include "platform/sdl/overlay_model.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/ui_shaders.h"

namespace platform::sdl {

class OverlayPainter {
 public:
  OverlayPainter() = default;
  OverlayPainter(const OverlayPainter&) = delete;
  OverlayPainter& operator=(const OverlayPainter&) = delete;
  ~OverlayPainter() { Shutdown(); }

  // `shared`, when given, must stay initialised until Shutdown.
  bool Init(UiShaders* shared = nullptr);
  void Shutdown();
  // Draws into the bound framebuffer of this size.
  void Draw(const OverlayScene& scene, int width, int height, TextCache* text);

 private:
  struct Command {
    int first = 0;
    UiQuadStyle style;
    GLuint texture = 0;  // of a text
  };

  UiShaders own_;
  UiShaders* shaders_ = &own_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<UiVertex> vertices_;
  std::vector<Command> commands_;
  bool ready_ = false;
};

}  // namespace platform::sdl
