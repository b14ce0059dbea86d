// Renderer: one frame of the engine's world and UI, drawn with OpenGL 3.3 core.
//
// A frame is the sky, the 3D scene under the main camera (ScenePass), the UI tree (UiPass) and
// the simulated services' screens. Render() draws it into an off-screen frame (FrameTarget);
// RenderToWindow() puts it in the window's framebuffer, drawn straight into it when the window
// can hold the frame as the off-screen one would (same size, no multisampling wanted, 8-bit
// colour, single-sampled, a 24-bit depth buffer), else drawn off-screen and copied over (scaled
// if the sizes differ). Which way frames go is logged whenever it changes. At most two frames
// handed to the window are ever unfinished: the next one waits for the older to be done, so a
// driver whose swaps do not wait cannot pile frames up (their memory and their delay).
//
// The last frame stays readable either way: ReadPixels for tests, Capture, Screenshot for PNG
// files, PresentAgain. A frame that went straight to the window is drawn again the first time it
// is needed after the swap (which leaves the window's buffer undefined): into the window's back
// buffer, and copied from there, so it is the very picture the window showed (a window resized
// since gets it drawn off-screen at its own size). It is drawn from the engine as it stands then:
// the caller must not change the engine between drawing a frame and reading it, or the reading
// shows the change (its screen excepted: the frame is drawn for the screen it was drawn for). A
// frame whose engine is gone can no longer be read (logged). A read frame's alpha is whatever
// the buffer it was drawn into keeps (the window's may have none). Texts are rasterised with
// stb_truetype from the font in the options (DejaVu Sans by default); if the font cannot be opened
// the renderer still draws everything but text (the error is logged).
// Needs a current GL 3.3 context from Init to Shutdown; Init fails (logged) without one.
#pragma once

#include <deque>
#include <memory>
#include <optional>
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
  // Off: every frame is drawn off-screen and copied to the window (the way for comparisons).
  bool drawIntoWindow = true;
};

// Where the last frame was drawn.
enum class FramePath { kNone, kOffscreen, kWindow };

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
  // Draws a frame as Render does and leaves it in the window's framebuffer of this size, ready
  // to be swapped: straight into it when it can take the frame, else through the off-screen one.
  void RenderToWindow(eng::Engine& engine, int width, int height, int windowWidth, int windowHeight,
                      const OverlayScene* overlay = nullptr);
  // Puts the last frame in the window's framebuffer again (scaled if the sizes differ), as after
  // a swap. False, with nothing drawn, when there is no frame that can be shown.
  bool PresentAgain(int windowWidth, int windowHeight);

  // Region of the last frame, from its bottom-left corner; rows of the result run top-down.
  RgbaImage ReadPixels(int x, int y, int w, int h);
  RgbaImage Capture();
  // Writes the last frame as a PNG file; false (logged) before the first frame or on I/O failure.
  bool Screenshot(const std::string& path);

  // Size of the last finished frame in pixels (0 × 0 before the first).
  glm::ivec2 frameSize() const { return lastSize_; }
  FramePath lastPath() const { return path_; }
  const RenderStats& stats() const { return stats_; }
  TextCache* text() { return text_.get(); }
  TextRasterizer* rasterizer() { return raster_.get(); }

 private:
  struct WindowBuffer {
    bool checked = false;
    bool fits = false;      // it can take a frame as the off-screen one would
    std::string shortfall;  // why not
  };

  void DrawFrame(eng::Engine& engine, int width, int height, const OverlayScene* overlay);
  void Remember(eng::Engine& engine, int width, int height, const OverlayScene* overlay,
                FramePath path);
  bool EnsureReadable();
  const WindowBuffer& CheckWindowBuffer();
  void LogPath(FramePath path, const std::string& why);
  void DrawToWindow(eng::Engine& engine, int width, int height, int windowWidth, int windowHeight,
                    const OverlayScene* overlay);
  void WaitForRoom();
  void ReleaseFences();

  FrameTarget frame_;
  ScenePass scene_;
  UiPass ui_;
  OverlayPainter overlay_;
  std::unique_ptr<TextRasterizer> raster_;
  std::unique_ptr<TextCache> text_;
  RenderStats stats_;
  RendererOptions options_;
  WindowBuffer window_;
  // The last frame: what it was drawn from, so that one drawn into the window can be drawn again
  // after the swap; `engineAlive_` expires with its engine.
  eng::Engine* lastEngine_ = nullptr;
  std::weak_ptr<void> engineAlive_;
  std::optional<OverlayScene> lastOverlay_;
  eng::Screen lastScreen_;  // the engine's screen then (a resize since must not show)
  glm::ivec2 lastSize_{0, 0};
  FramePath path_ = FramePath::kNone;
  bool readable_ = false;        // the off-screen frame holds the last frame
  std::deque<GLsync> inFlight_;  // one fence per frame handed to the window, oldest first
  FramePath loggedPath_ = FramePath::kNone;
  std::string loggedWhy_;
  bool ready_ = false;
};

}  // namespace platform::sdl
