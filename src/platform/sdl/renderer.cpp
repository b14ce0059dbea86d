#include "platform/sdl/renderer.h"

#include "platform/sdl/gl_api.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#else
#include <SDL2/SDL.h>
#endif

#include <algorithm>
#include <memory>
#include <string>

#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace platform::sdl {
namespace {

// Lives and dies with an engine, so that a frame drawn from it knows whether it can still be
// drawn again.
class EngineLifeMark final : public eng::System {
 public:
  explicit EngineLifeMark(eng::Engine& engine)
      : eng::System(engine), alive(std::make_shared<char>(0)) {}
  std::shared_ptr<char> alive;
};

// One property of an attachment of the bound framebuffer; 0 when the attachment is absent.
GLint AttachmentParameter(GLenum attachment, GLenum parameter) {
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  if (type == GL_NONE) return 0;
  GLint value = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, parameter, &value);
  return value;
}

}  // namespace

bool Renderer::Init(const RendererOptions& options) {
  if (ready_) return true;
#ifndef __EMSCRIPTEN__
  if (epoxy_gl_version() < 33) {
    eng::Log::Error(RendererLog::OpenGlTooOld,
                    "RENDERER: OpenGL 3.3 is needed; the current context offers " +
                        std::to_string(epoxy_gl_version() / 10) + "." +
                        std::to_string(epoxy_gl_version() % 10));
    return false;
  }
#endif
  options_ = options;
  window_ = {};
  frame_.SetSamples(options.msaaSamples);
  if (!scene_.Init() || !ui_.Init()) {
    Shutdown();
    return false;
  }
  if (!overlay_.Init(&ui_.shaders()))
    eng::Log::Error(RendererLog::OverlaysUnavailable,
                    "RENDERER: the simulated services' screens will not show");
  raster_ = std::make_unique<TextRasterizer>(options.fontFile);
  if (raster_->Init())
    text_ = std::make_unique<TextCache>(*raster_, options.textCacheEntries);
  else
    eng::Log::Error(RendererLog::NoFont, "RENDERER: texts will not be drawn (no usable font)");
  ready_ = true;
  const std::string rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // A software rasteriser pays for every extra sample on the CPU; multisampling there would cost
  // several times the frame for smoother edges, so it is kept for GPUs.
  const bool software = rendererName.find("llvmpipe") != std::string::npos ||
                        rendererName.find("softpipe") != std::string::npos ||
                        rendererName.find("SwiftShader") != std::string::npos;
  if (software) frame_.SetSamples(0);
  eng::Log::Info(RendererLog::OpenGlVersion,
                 std::string("RENDERER: OpenGL ") +
                     reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                     rendererName + (software ? " (software, no multisampling)" : ""));
  return true;
}

void Renderer::Shutdown() {
  ReleaseFences();
  text_.reset();
  raster_.reset();
  overlay_.Shutdown();
  ui_.Shutdown();
  scene_.Shutdown();
  frame_.Release();
  lastEngine_ = nullptr;
  engineAlive_.reset();
  lastOverlay_.reset();
  lastSize_ = {0, 0};
  path_ = loggedPath_ = FramePath::kNone;
  loggedWhy_.clear();
  readable_ = false;
  ready_ = false;
}

void Renderer::DrawFrame(eng::Engine& engine, int width, int height, const OverlayScene* overlay) {
  stats_.width = width;
  stats_.height = height;
  scene_.Draw(engine, width, height);
  stats_.scene = scene_.stats();
  if (text_) text_->BeginFrame();
  ui_.Draw(engine, width, height, text_.get(), &scene_);
  stats_.ui = ui_.stats();
  if (overlay) overlay_.Draw(*overlay, width, height, text_.get());
}

void Renderer::Remember(eng::Engine& engine, int width, int height, const OverlayScene* overlay,
                        FramePath path) {
  lastEngine_ = &engine;
  engineAlive_ = engine.Sys<EngineLifeMark>().alive;
  // Only a frame in the window may have to be drawn again; the off-screen one is kept as it is.
  if (path == FramePath::kWindow && overlay)
    lastOverlay_ = *overlay;
  else
    lastOverlay_.reset();
  lastScreen_ = engine.screen;
  lastSize_ = {width, height};
  path_ = path;
  readable_ = path == FramePath::kOffscreen;
}

void Renderer::Render(eng::Engine& engine, int width, int height, const OverlayScene* overlay) {
  stats_ = {};
  path_ = FramePath::kNone;
  lastSize_ = {0, 0};
  readable_ = false;
  if (!ready_ || !frame_.Begin(width, height)) return;
  DrawFrame(engine, frame_.width(), frame_.height(), overlay);
  frame_.Finish();
  Remember(engine, frame_.width(), frame_.height(), overlay, FramePath::kOffscreen);
  gl::CheckErrors("frame");
}

const Renderer::WindowBuffer& Renderer::CheckWindowBuffer() {
  if (window_.checked) return window_;
  window_.checked = true;
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
#ifdef __EMSCRIPTEN__
  const GLenum colour = GL_BACK;  // OpenGL ES's name for the default framebuffer's colour
#else
  const GLenum colour = GL_BACK_LEFT;
#endif
  const GLint red = AttachmentParameter(colour, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE);
  const GLint green = AttachmentParameter(colour, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE);
  const GLint blue = AttachmentParameter(colour, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE);
  const GLint depth = AttachmentParameter(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
  GLint sampleBuffers = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  gl::CheckErrors("window framebuffer query");
  // The same buffers as the off-screen frame's, so both ways give the same picture: 8-bit
  // colour, one sample, and 24-bit depth (other depth precisions settle near ties differently).
  if (red != 8 || green != 8 || blue != 8)
    window_.shortfall = "the window's colour is not 8 bits a channel (" + std::to_string(red) +
                        "/" + std::to_string(green) + "/" + std::to_string(blue) + ")";
  else if (sampleBuffers != 0)
    window_.shortfall = "the window's framebuffer is multisampled";
  else if (depth != 24)
    window_.shortfall =
        depth == 0 ? "the window has no depth buffer"
                   : "the window's depth buffer has " + std::to_string(depth) + " bits, not 24";
  window_.fits = window_.shortfall.empty();
  return window_;
}

void Renderer::LogPath(FramePath path, const std::string& why) {
  if (path == loggedPath_ && why == loggedWhy_) return;
  loggedPath_ = path;
  loggedWhy_ = why;
  if (path == FramePath::kWindow)
    eng::Log::Info(RendererLog::DrawsIntoWindow,
                   "RENDERER: frames are drawn straight into the window");
  else
    eng::Log::Info(RendererLog::DrawsOffScreen,
                   "RENDERER: frames are drawn off-screen and copied to the window: " + why);
}

void Renderer::ReleaseFences() {
  for (GLsync fence : inFlight_) glDeleteSync(fence);
  inFlight_.clear();
}

void Renderer::WaitForRoom() {
  // Two frames in flight let the game step and draw one while the driver finishes the other; a
  // deeper queue only adds delay. A driver that never signals is waited for a second at most.
  constexpr std::size_t kFramesInFlight = 2;
  constexpr GLuint64 kPatienceNs = 1'000'000'000;
  while (inFlight_.size() >= kFramesInFlight) {
    glClientWaitSync(inFlight_.front(), GL_SYNC_FLUSH_COMMANDS_BIT, kPatienceNs);
    glDeleteSync(inFlight_.front());
    inFlight_.pop_front();
  }
}

void Renderer::RenderToWindow(eng::Engine& engine, int width, int height, int windowWidth,
                              int windowHeight, const OverlayScene* overlay) {
  if (!ready_) {
    stats_ = {};
    return;
  }
  // The browser paces the page's frames itself, and WebGL allows no waiting on a fence.
  if (!gl::kGlesTarget) WaitForRoom();
  DrawToWindow(engine, std::max(width, 1), std::max(height, 1), windowWidth, windowHeight, overlay);
  if (gl::kGlesTarget) return;
  if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) inFlight_.push_back(fence);
}

void Renderer::DrawToWindow(eng::Engine& engine, int width, int height, int windowWidth,
                            int windowHeight, const OverlayScene* overlay) {
  std::string why;
  if (!options_.drawIntoWindow)
    why = "asked for";
  else if (frame_.plannedSamples() > 0)
    why = "multisampling";
  else if (windowWidth != width || windowHeight != height)
    why = "the window's size differs from the frame's";
  else if (!CheckWindowBuffer().fits)
    why = window_.shortfall;
  if (!why.empty()) {
    LogPath(FramePath::kOffscreen, why);
    Render(engine, width, height, overlay);
    if (path_ == FramePath::kOffscreen) frame_.BlitToWindow(windowWidth, windowHeight);
    return;
  }
  LogPath(FramePath::kWindow, "");
  stats_ = {};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  DrawFrame(engine, width, height, overlay);
  Remember(engine, width, height, overlay, FramePath::kWindow);
  gl::CheckErrors("frame");
}

bool Renderer::EnsureReadable() {
  if (path_ == FramePath::kNone) return false;
  if (readable_) return true;
  if (engineAlive_.expired()) {
    eng::Log::Error(RendererLog::FrameEngineGone,
                    "RENDERER: the engine of the last frame is gone; the frame cannot be read");
    path_ = FramePath::kNone;
    lastSize_ = {0, 0};
    lastOverlay_.reset();
    return false;
  }
  // The frame went straight to the window and a swap may have undone it there: the same engine,
  // unchanged since, is drawn again. Drawn into the window's back buffer (whose contents mean
  // nothing after the swap) and copied from there, it is the very picture the window was given:
  // a driver rasterises its window's buffer and an off-screen one a little differently (edge
  // pixels, rounding of blends). Only a window resized since gets it drawn off-screen instead.
  // Its engine's screen may have followed such a resize; the frame is drawn for the screen it was
  // drawn for.
  const RenderStats kept = stats_;
  eng::Engine& engine = *lastEngine_;
  const eng::Screen current = engine.screen;
  engine.screen = lastScreen_;
  const OverlayScene* overlay = lastOverlay_ ? &*lastOverlay_ : nullptr;
  glm::ivec2 drawable(0);
#ifdef __EMSCRIPTEN__
  emscripten_webgl_get_drawing_buffer_size(emscripten_webgl_get_current_context(), &drawable.x,
                                           &drawable.y);
#else
  if (SDL_Window* window = SDL_GL_GetCurrentWindow())
    SDL_GL_GetDrawableSize(window, &drawable.x, &drawable.y);
#endif
  bool ok = false;
  if (drawable == lastSize_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, lastSize_.x, lastSize_.y);
    DrawFrame(engine, lastSize_.x, lastSize_.y, overlay);
    ok = frame_.CopyFromWindow(lastSize_.x, lastSize_.y);
  } else if (frame_.Begin(lastSize_.x, lastSize_.y)) {
    DrawFrame(engine, frame_.width(), frame_.height(), overlay);
    frame_.Finish();
    ok = true;
  }
  engine.screen = current;
  stats_ = kept;
  readable_ = ok;
  gl::CheckErrors("frame drawn again");
  return ok;
}

bool Renderer::PresentAgain(int windowWidth, int windowHeight) {
  if (!ready_ || !EnsureReadable()) return false;
  frame_.BlitToWindow(windowWidth, windowHeight);
  return true;
}

RgbaImage Renderer::ReadPixels(int x, int y, int w, int h) {
  if (!EnsureReadable()) return {};
  return frame_.ReadPixels(x, y, w, h);
}

RgbaImage Renderer::Capture() {
  return ReadPixels(0, 0, lastSize_.x, lastSize_.y);
}

bool Renderer::Screenshot(const std::string& path) {
  RgbaImage image = Capture();
  if (image.empty()) {
    eng::Log::Error(RendererLog::NoFrameToRead,
                    "RENDERER: there is no frame to read; screenshot \"" + path + "\" not written");
    return false;
  }
  // The frame's alpha is whatever blending left behind; a screenshot is opaque.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return WritePng(image, path);
}

}  // namespace platform::sdl
