#include "platform/sdl/window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <algorithm>

#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace platform::sdl {

void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name)
          (void)dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
        return 0;
      },
      nullptr);
}

bool Window::Open(const WindowOptions& options) {
  if (window_) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    eng::Log::Error(WindowLog::VideoFailed,
                    std::string("WINDOW: SDL video failed to start: ") + SDL_GetError());
    return false;
  }
  videoInit_ = true;
  // Touches must not also arrive as mouse events, and the mouse must not fake touches: each
  // device reaches the engine once.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

  if (!Create(options, options.depthBuffer) && !(options.depthBuffer && Create(options, false))) {
    Close();
    return false;
  }
  vsync_ = false;
  if (options.vsync) vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
  const glm::ivec2 p = size(), d = drawableSize();
  eng::Log::Info(WindowLog::Opened,
                 "WINDOW: " + std::to_string(p.x) + "x" + std::to_string(p.y) + " points, " +
                     std::to_string(d.x) + "x" + std::to_string(d.y) + " pixels, video driver " +
                     SDL_GetCurrentVideoDriver() + (vsync_ ? ", vsync" : ", no vsync"));
  return true;
}

// One attempt at the window and its context with these framebuffer attributes. On failure the
// reason is logged (as a warning when a second attempt without depth follows) and nothing is
// left open but the video subsystem.
bool Window::Create(const WindowOptions& options, bool depth) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // No alpha asked for: a window with an alpha channel can turn see-through under a compositor.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  // Frames are drawn straight into the window when it has the depth buffer the off-screen frame
  // would have; no stencil is used anywhere, and multisampling is the off-screen frame's job.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  const bool retry = depth;  // a failure with depth is followed by an attempt without
  auto fail = [&](const std::string& what) {
    const std::string line = "WINDOW: " + what + (retry ? " (with a depth buffer)" : "");
    if (retry)
      eng::Log::Warning(WindowLog::ContextRetried, line);
    else
      eng::Log::Error(WindowLog::ContextFailed, line);
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  };

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int w = std::clamp(options.width, 64, 16384), h = std::clamp(options.height, 64, 16384);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             w, h, flags);
  if (!window_) return fail(std::string("cannot create the window: ") + SDL_GetError());
  fullscreen_ = options.fullscreen;
  context_ = SDL_GL_CreateContext(window_);
  if (!context_)
    return fail(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
  SDL_GL_MakeCurrent(window_, context_);
  if (epoxy_gl_version() < 33) return fail("the OpenGL context is older than 3.3");
  return true;
}

void Window::Close() {
#if defined(__SANITIZE_ADDRESS__)
  PinLoadedLibraries();  // only the leak checker needs the driver kept
#endif
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoInit_ = false;
}

unsigned Window::id() const {
  return window_ ? SDL_GetWindowID(window_) : 0;
}

glm::ivec2 Window::size() const {
  glm::ivec2 s(0);
  if (window_) SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 s(0);
  if (window_) SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

glm::vec2 Window::pixelsPerPoint() const {
  glm::ivec2 pts = size(), px = drawableSize();
  if (pts.x <= 0 || pts.y <= 0 || px.x <= 0 || px.y <= 0) return glm::vec2(1.0f);
  return glm::vec2(px) / glm::vec2(pts);
}

void Window::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  const glm::ivec2 before = size();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    eng::Log::Warning(WindowLog::FullscreenRefused,
                      std::string("WINDOW: fullscreen switch refused: ") + SDL_GetError());
    return;
  }
  fullscreen_ = on;
  if (on) {
    windowedSize_ = before;
  } else if (windowedSize_.x > 0 && windowedSize_.y > 0 && size() != windowedSize_) {
    // Without a window manager to do it (a bare X server), leaving full screen keeps the
    // desktop's size; the window goes back to the size it had.
    SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
  }
}

void Window::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace platform::sdl
