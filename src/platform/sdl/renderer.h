// Renderer: one frame of the engine's world and UI, drawn with OpenGL 3.3 core.
//
// Render() draws the sky, the 3D scene under the main camera (ScenePass) and the UI tree
// (UiPass) into an off-screen frame (FrameTarget), which Present() copies to the window. The last
// finished frame stays readable: ReadPixels for tests, Screenshot for PNG files. Texts are
// rasterised with SDL2_ttf from the font in the options (DejaVu Sans by default); if the font
// cannot be opened the renderer still draws everything but text (the error is logged).
// Needs a current GL 3.3 context from Init to Shutdown; Init fails (logged) without one.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "platform/sdl/frame_target.h"
#include "platform/sdl/image.h"
#include "platform/sdl/overlay_painter.h"
#include "platform/sdl/scene_pass.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/text_raster.h"
#include "platform/sdl/ui_pass.h"

namespace platform::sdl {

struct RendererOptions {
  int msaaSamples = 4;  // 0 = off
  std::string fontFile = TB_FONT_FILE;
  std::size_t textCacheEntries = 256;
};

struct RenderStats {
  ScenePassStats scene;
  UiPassStats ui;
  int width = 0, height = 0;
};

class Renderer {
 public:
  Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer() { Shutdown(); }

  bool Init(const RendererOptions& options = {});
  void Shutdown();
  bool ready() const { return ready_; }

  // Draws a frame of `engine` at this size (drawable pixels) into the off-screen frame, with
  // `overlay` (the simulated services' screens) over the UI when given.
  void Render(eng::Engine& engine, int width, int height, const OverlayScene* overlay = nullptr);
  // Copies the last frame to the window's framebuffer (scaled if the sizes differ).
  void Present(int windowWidth, int windowHeight);

  // Region of the last frame, from its bottom-left corner; rows of the result run top-down.
  RgbaImage ReadPixels(int x, int y, int w, int h) const;
  RgbaImage Capture() const;
  // Writes the last frame as a PNG file; false (logged) before the first frame or on I/O failure.
  bool Screenshot(const std::string& path) const;

  // Size of the last finished frame in pixels (0 × 0 before the first).
  glm::ivec2 frameSize() const { return {frame_.width(), frame_.height()}; }
  const RenderStats& stats() const { return stats_; }
  TextCache* text() { return text_.get(); }
  TextRasterizer* rasterizer() { return raster_.get(); }

 private:
  FrameTarget frame_;
  ScenePass scene_;
  UiPass ui_;
  OverlayPainter overlay_;
  std::unique_ptr<TextRasterizer> raster_;
  std::unique_ptr<TextCache> text_;
  RenderStats stats_;
  bool ready_ = false;
};

}  // namespace platform::sdl
