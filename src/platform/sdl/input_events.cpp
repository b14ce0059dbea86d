/*
 * Turns SDL events into pointer, key and scroll input for the engine, and into calls back to the
 * application. Handle is the entry point: it maps positions through the geometry last given to
 * SetGeometry, then pushes to eng::Input or scrolls through eng::UiSystem. The held-mouse flag and
 * the two finger maps remember which presses the engine was given, so that a release is pushed
 * only for a press it saw, and SetPaused can end them all. A resize is only reported through
 * onResize; the geometry stays as it was until SetGeometry is called again.
 */
#include "platform/sdl/input_events.h"

#include <SDL2/SDL.h>

#include "engine/input.h"
#include "engine/ui_system.h"

namespace platform::sdl {

void EventTranslator::SetGeometry(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
  SetGeometry(windowPoints, drawablePixels,
              FrameRect{{0, 0}, glm::max(drawablePixels, glm::ivec2(1))});
}

void EventTranslator::SetGeometry(glm::ivec2 windowPoints, glm::ivec2 drawablePixels,
                                  FrameRect frame) {
  // At least 1 in each direction, because MouseToScreen divides by the point size and a window may
  // report zero.
  points_ = glm::max(windowPoints, glm::ivec2(1));
  pixels_ = glm::max(drawablePixels, glm::ivec2(1));
  frame_ = frame;
}

bool EventTranslator::InFrame(glm::vec2 p) const {
  // Both edges count as inside. The y flip makes this matter: a mouse at y = 0 maps to exactly the
  // drawable's full height, which would otherwise miss a frame that fills the window.
  return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(frame_.size.x) &&
         p.y <= static_cast<float>(frame_.size.y);
}

glm::vec2 EventTranslator::MouseToScreen(int x, int y) const {
  // With a 540x960 point window on 1080x1920 pixels the scale is 2, so a mouse at (100, 200)
  // becomes (200, 1920 - 400) = (200, 1520), less the frame's origin.
  const glm::vec2 scale = glm::vec2(pixels_) / glm::vec2(points_);
  return glm::vec2(static_cast<float>(x) * scale.x,
                   static_cast<float>(pixels_.y) - static_cast<float>(y) * scale.y) -
         glm::vec2(frame_.origin);
}

glm::vec2 EventTranslator::FingerToScreen(float x, float y) const {
  return glm::vec2(x * static_cast<float>(pixels_.x), (1.0f - y) * static_cast<float>(pixels_.y)) -
         glm::vec2(frame_.origin);
}

void EventTranslator::ScrollLists(eng::Engine& engine, float dy) {
  // The list under the mouse, or under the middle of the frame when the mouse is elsewhere.
  const glm::vec2 at = InFrame(mousePos_) ? mousePos_ : glm::vec2(frame_.size) * 0.5f;
  // Without a UiSystem in the engine the scroll is dropped.
  if (eng::UiSystem* ui = engine.FindSys<eng::UiSystem>()) ui->ScrollAt(at, {0.0f, dy});
}

// Looks up the pointer id of an SDL finger. An unknown finger gets -1, or with `create` the lowest
// id from 1 up that no other finger holds: with 1 and 2 down, lifting 1 makes the next new finger
// 1 again.
int EventTranslator::FingerId(long long finger, bool create) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!create) return -1;
  auto used = [this](int candidate) {
    for (const auto& [f, pid] : fingers_)
      if (pid == candidate) return true;
    return false;
  };
  int id = 1;
  while (used(id)) ++id;
  fingers_[finger] = id;
  return id;
}

void EventTranslator::SetPaused(bool paused, eng::Engine& engine, const EventCallbacks& callbacks) {
  // Several events can report one change, such as focus lost followed by minimised; only the first
  // gets past here, so onPause runs once per change.
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    eng::Input& input = engine.Sys<eng::Input>();
    if (mouseHeld_) input.PushPointerUp(0, mousePos_);
    mouseHeld_ = false;
    // Each id here has a stored position, since a press writes both maps. Once they are cleared,
    // later motion or release of these fingers finds no id and is ignored until a new press.
    for (const auto& [finger, id] : fingers_) input.PushPointerUp(id, fingerPos_[id]);
    fingers_.clear();
    fingerPos_.clear();
  }
  // Runs after the releases, so the input already holds no pressed pointer when the application
  // hears of the pause.
  if (callbacks.onPause) callbacks.onPause(paused);
}

bool EventTranslator::Handle(const SDL_Event& e, eng::Engine& engine,
                             const EventCallbacks& callbacks) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      if (callbacks.onQuit) callbacks.onQuit();
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      SetPaused(true, engine, callbacks);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false, engine, callbacks);
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (callbacks.onQuit) callbacks.onQuit();
          return false;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // With the setting off, a focus loss changes nothing, and the focus gain that follows is
          // stopped by the equality check in SetPaused.
          if (pauseOnFocusLoss_) SetPaused(true, engine, callbacks);
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          SetPaused(true, engine, callbacks);
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          SetPaused(false, engine, callbacks);
          return true;
        case SDL_WINDOWEVENT_LEAVE:
          engine.Sys<eng::Input>().PushPointerLeave();  // nothing stays hovered
          return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          if (callbacks.onResize) callbacks.onResize();
          return true;
        default:
          return true;
      }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      // Stored even when the press is then refused, because ScrollLists picks its list by the
      // latest mouse position.
      mousePos_ = MouseToScreen(e.button.x, e.button.y);
      if (mouseHeld_ || !InFrame(mousePos_)) return true;  // the backdrop takes no press
      engine.Sys<eng::Input>().PushPointerDown(0, mousePos_);
      mouseHeld_ = true;
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      mousePos_ = MouseToScreen(e.button.x, e.button.y);
      // The release is pushed even outside the frame, so a drag that ends over the backdrop still
      // ends. A press that was refused gets no release.
      if (mouseHeld_) engine.Sys<eng::Input>().PushPointerUp(0, mousePos_);
      mouseHeld_ = false;
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      mousePos_ = MouseToScreen(e.motion.x, e.motion.y);
      // Over the backdrop beside the game's frame the mouse hovers nothing; a drag goes on.
      if (!mouseHeld_ && !InFrame(mousePos_))
        engine.Sys<eng::Input>().PushPointerLeave();
      else
        engine.Sys<eng::Input>().PushPointerMove(0, mousePos_);
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // A flipped direction means SDL reports the wheel with its sign reversed, so it is turned
      // back here.
      const float notches =
          static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
      // A notch up shows the rows above, as a finger drawing the list down does.
      ScrollLists(engine, -notches * kWheelStep * static_cast<float>(frame_.size.y));
      return true;
    }
    case SDL_FINGERDOWN: {
      const glm::vec2 p = FingerToScreen(e.tfinger.x, e.tfinger.y);
      // Checked before an id is handed out, so a finger that lands on the backdrop stays unknown
      // and its later motion and release are ignored too.
      if (!InFrame(p)) return true;
      int id = FingerId(static_cast<long long>(e.tfinger.fingerId), true);
      fingerPos_[id] = p;
      engine.Sys<eng::Input>().PushPointerDown(id, p);
      return true;
    }
    case SDL_FINGERMOTION: {
      int id = FingerId(static_cast<long long>(e.tfinger.fingerId), false);
      if (id < 0) return true;  // a finger that went down before we were listening (or outside)
      glm::vec2 p = FingerToScreen(e.tfinger.x, e.tfinger.y);
      fingerPos_[id] = p;
      engine.Sys<eng::Input>().PushPointerMove(id, p);
      return true;
    }
    case SDL_FINGERUP: {
      int id = FingerId(static_cast<long long>(e.tfinger.fingerId), false);
      if (id < 0) return true;
      engine.Sys<eng::Input>().PushPointerUp(id, FingerToScreen(e.tfinger.x, e.tfinger.y));
      // Forgotten only after the release is pushed; this frees the id for the next finger.
      fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
      fingerPos_.erase(id);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Scancode sc = e.key.keysym.scancode;
      if (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK) {
        // Repeats are swallowed here, so holding the key gives one down and one up.
        if (e.key.repeat) return true;
        if (down)
          engine.Sys<eng::Input>().PushBackKeyDown();
        else
          engine.Sys<eng::Input>().PushBackKeyUp();
        return true;
      }
      // Repeats are let through, so holding a key keeps scrolling. In a frame 1000 pixels high an
      // arrow moves 80 pixels and a page key 600, negative for upward.
      if (down && (sc == SDL_SCANCODE_UP || sc == SDL_SCANCODE_DOWN || sc == SDL_SCANCODE_PAGEUP ||
                   sc == SDL_SCANCODE_PAGEDOWN)) {
        const bool page = sc == SDL_SCANCODE_PAGEUP || sc == SDL_SCANCODE_PAGEDOWN;
        const bool upward = sc == SDL_SCANCODE_UP || sc == SDL_SCANCODE_PAGEUP;
        const float step = (page ? kPageStep : kWheelStep) * static_cast<float>(frame_.size.y);
        ScrollLists(engine, upward ? -step : step);
        return true;
      }
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      // Letters by the layout's meaning, not their place, for the development shortcuts;
      // chords belong to the desktop.
      const SDL_Keycode sym = e.key.keysym.sym;
      // Letters with Ctrl, Alt or the system key fail this test and fall through to the fullscreen
      // check, where they match nothing.
      if (down && !e.key.repeat && sym >= SDLK_a && sym <= SDLK_z &&
          (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0) {
        engine.Sys<eng::Input>().PushKeyDown(static_cast<char>('a' + (sym - SDLK_a)));
        return true;
      }
      // Repeats are excluded, or holding F11 would keep switching back and forth.
      if (down && !e.key.repeat &&
          (sc == SDL_SCANCODE_F11 ||
           (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))))
        if (callbacks.onToggleFullscreen) callbacks.onToggleFullscreen();
      return true;
    }
    default:
      return true;
  }
}

}  // namespace platform::sdl
