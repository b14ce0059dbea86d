// EventTranslator: SDL events → the engine's input and the application's life cycle.
//
// Pointers: the left mouse button is pointer 0; each touch finger gets its own small id from 1
// up, reused after it lifts. Positions are drawable pixels with the origin at the BOTTOM-left
// (SDL's y runs down, so it is flipped): mouse points are scaled by the high-dpi factor, finger
// positions (0..1 of the window) by the drawable size. Mouse events that SDL synthesises from
// touches are dropped, so a touch is never seen twice. Escape and the Android back key are the
// back key (key repeats ignored). F11 and Alt+Enter ask for a fullscreen switch.
// Letter keys without Ctrl, Alt or the system key are letter key-downs (repeats ignored).
// Desktop scrolling: the mouse wheel, the arrow keys and the page keys scroll the list under the
// mouse (under the frame's middle when the mouse is elsewhere), as a drag of the list would.
//
// Life cycle: focus lost, minimised, hidden or sent to the background → OnPause(true), once;
// focus regained, restored, shown or back in the foreground → OnPause(false), once. A pointer
// held when the pause comes is released where it last was, so no drag stays stuck. Window
// close and SDL_QUIT → OnQuit, and Handle returns false. A resize → OnResize.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <unordered_map>

#include "platform/sdl/frame_fit.h"

#include "engine/engine.h"

union SDL_Event;

namespace platform::sdl {

struct EventCallbacks {
  std::function<void(bool paused)> onPause;
  std::function<void()> onQuit;
  std::function<void()> onToggleFullscreen;
  std::function<void()> onResize;
};

class EventTranslator {
 public:
  // One wheel notch or arrow key scrolls a list by this share of the frame's height; a page key
  // by this one.
  static constexpr float kWheelStep = 0.08f;
  static constexpr float kPageStep = 0.6f;

  // Window size in points and drawable size in pixels, for scaling and the y flip, and where the
  // game's frame lies in the drawable (the whole of it unless given): positions are given in the
  // frame's pixels, and a press outside the frame (on the backdrop) reaches nothing.
  void SetGeometry(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);
  void SetGeometry(glm::ivec2 windowPoints, glm::ivec2 drawablePixels, FrameRect frame);
  // Whether losing focus counts as going to the background (on by default, as on a phone).
  void SetPauseOnFocusLoss(bool on) { pauseOnFocusLoss_ = on; }

  // Applies one event; false when it asks the application to quit.
  bool Handle(const SDL_Event& event, eng::Engine& engine, const EventCallbacks& callbacks);

  bool paused() const { return paused_; }
  // Mouse position in window points → engine screen pixels.
  glm::vec2 MouseToScreen(int x, int y) const;
  // Normalised finger position → engine screen pixels.
  glm::vec2 FingerToScreen(float x, float y) const;

 private:
  void SetPaused(bool paused, eng::Engine& engine, const EventCallbacks& callbacks);
  // Scrolls the list under the mouse by `dy` pixels of the frame (positive: the rows below).
  void ScrollLists(eng::Engine& engine, float dy);
  int FingerId(long long finger, bool create);

  glm::ivec2 points_{540, 960};
  glm::ivec2 pixels_{540, 960};
  FrameRect frame_{{0, 0}, {540, 960}};
  bool InFrame(glm::vec2 p) const;
  bool pauseOnFocusLoss_ = true;
  bool paused_ = false;
  bool mouseHeld_ = false;
  glm::vec2 mousePos_{0.0f};
  std::unordered_map<long long, int> fingers_;  // SDL finger id → pointer id
  std::unordered_map<int, glm::vec2> fingerPos_;
};

}  // namespace platform::sdl
