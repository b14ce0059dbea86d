// Window: the desktop window with its OpenGL 3.3 core context (loaded through libepoxy).
//
// Portrait 540 × 960 points by default, resizable and high-dpi aware: the drawable (pixels) may
// be larger than the window (points), and everything that draws or reads the pointer works in
// drawable pixels. Vsync is asked for (adaptive first, then plain); vsync() says whether the
// driver took it, so the caller knows whether it must pace frames itself. Fullscreen uses the
// desktop resolution. The window's own framebuffer is asked for single-sampled, without alpha,
// with a 24-bit depth buffer, so a frame can be drawn straight into it; a driver that cannot give
// the depth buffer gets a window without one (the renderer then draws off-screen). Open fails
// (logged with SDL's reason) when no video driver or no 3.3 core context is available; the window
// then stays closed. One SDL video user among possibly several: Open/Close pair
// SDL_InitSubSystem/SDL_QuitSubSystem.
#pragma once

#include <glm/glm.hpp>
#include <string>

typedef struct SDL_Window SDL_Window;
typedef void* SDL_GLContext;

namespace platform::sdl {

// Keeps every shared library loaded now (the GL driver among them) loaded until the process
// ends. Closing the video subsystem unloads the GL driver, and memory its globals still point to
// would then be reported as leaked by LeakSanitizer; pinning keeps those pointers visible.
// Window::Close does it in sanitizer builds; tests that open windows may call it themselves.
void PinLoadedLibraries();

struct WindowOptions {
  std::string title = "Tallow Beacon";
  int width = 540;  // points
  int height = 960;
  bool fullscreen = false;
  bool resizable = true;
  bool highDpi = true;
  bool vsync = true;
  bool hidden = false;      // for tests and tools that only read frames back
  bool depthBuffer = true;  // off: colour only, every frame then goes through an off-screen copy
};

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() { Close(); }

  bool Open(const WindowOptions& options = {});
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  SDL_Window* handle() const { return window_; }
  unsigned id() const;
  glm::ivec2 size() const;          // points
  glm::ivec2 drawableSize() const;  // pixels
  // Drawable pixels per window point on each axis (1 without high-dpi).
  glm::vec2 pixelsPerPoint() const;

  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool vsync() const { return vsync_; }

  void Swap();

 private:
  bool Create(const WindowOptions& options, bool depth);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool fullscreen_ = false;
  glm::ivec2 windowedSize_{0};  // points, as it was before going full screen
  bool vsync_ = false;
  bool videoInit_ = false;
};

}  // namespace platform::sdl
