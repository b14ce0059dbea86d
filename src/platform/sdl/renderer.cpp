#include "platform/sdl/renderer.h"

#include <string>

#include <epoxy/gl.h>

#include "engine/log.h"

namespace platform::sdl {

bool Renderer::Init(const RendererOptions& options) {
  if (ready_) return true;
  if (epoxy_gl_version() < 33) {
    eng::Log::Error("RENDERER: OpenGL 3.3 is needed; the current context offers " +
                    std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10));
    return false;
  }
  frame_.SetSamples(options.msaaSamples);
  if (!scene_.Init() || !ui_.Init()) {
    Shutdown();
    return false;
  }
  if (!overlay_.Init()) eng::Log::Error("RENDERER: the simulated services' screens will not show");
  raster_ = std::make_unique<TextRasterizer>(options.fontFile);
  if (raster_->Init())
    text_ = std::make_unique<TextCache>(*raster_, options.textCacheEntries);
  else
    eng::Log::Error("RENDERER: texts will not be drawn (no usable font)");
  ready_ = true;
  const std::string rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // A software rasteriser pays for every extra sample on the CPU; multisampling there would cost
  // several times the frame for smoother edges, so it is kept for GPUs.
  const bool software = rendererName.find("llvmpipe") != std::string::npos ||
                        rendererName.find("softpipe") != std::string::npos ||
                        rendererName.find("SwiftShader") != std::string::npos;
  if (software) frame_.SetSamples(0);
  eng::Log::Info(std::string("RENDERER: OpenGL ") +
                 reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " + rendererName +
                 (software ? " (software, no multisampling)" : ""));
  return true;
}

void Renderer::Shutdown() {
  text_.reset();
  raster_.reset();
  overlay_.Shutdown();
  ui_.Shutdown();
  scene_.Shutdown();
  frame_.Release();
  ready_ = false;
}

void Renderer::Render(eng::Engine& engine, int width, int height, const OverlayScene* overlay) {
  stats_ = {};
  if (!ready_ || !frame_.Begin(width, height)) return;
  stats_.width = frame_.width();
  stats_.height = frame_.height();
  scene_.Draw(engine, frame_.width(), frame_.height());
  stats_.scene = scene_.stats();
  if (text_) text_->BeginFrame();
  ui_.Draw(engine, frame_.width(), frame_.height(), text_.get(), &scene_);
  stats_.ui = ui_.stats();
  if (overlay) overlay_.Draw(*overlay, frame_.width(), frame_.height(), text_.get());
  frame_.Finish();
  gl::CheckErrors("frame");
}

void Renderer::Present(int windowWidth, int windowHeight) {
  if (ready_) frame_.BlitToWindow(windowWidth, windowHeight);
}

RgbaImage Renderer::ReadPixels(int x, int y, int w, int h) const {
  return frame_.ReadPixels(x, y, w, h);
}

RgbaImage Renderer::Capture() const {
  return frame_.ReadPixels(0, 0, frame_.width(), frame_.height());
}

bool Renderer::Screenshot(const std::string& path) const {
  RgbaImage image = Capture();
  if (image.empty()) {
    eng::Log::Error("RENDERER: no frame has been drawn yet; screenshot \"" + path +
                    "\" not written");
    return false;
  }
  // The frame's alpha is whatever blending left behind; a screenshot is opaque.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return WritePng(image, path);
}

}  // namespace platform::sdl
