// WebInput: the page's touches, mouse and keys, as the engine's pointer and key events.
//
// Pointers: the left mouse button is pointer 0; each finger gets its own small id from 1 up,
// reused after it lifts. Positions are drawing-buffer pixels with the origin at the BOTTOM-left
// (the page's y runs down, so it is flipped), scaled from the canvas's CSS pixels. Touches are
// kept from the page (no scrolling, zooming or mouse events made up from them). Escape, and the
// browser's own back (a history entry the page keeps pushed, see web_page.h), are the back key;
// letter keys without Ctrl, Alt or Meta are letter key-downs; key repeats are ignored.
//
// Events are queued as they come and taken by the frontend before each frame (Take), which
// offers them to the service screens and then to the engine, in order. Release() lets go of every
// held pointer where it last was (a pause must not leave a drag stuck). Main thread only.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::web {

struct WebInputEvent {
  // PointerLeave: the mouse left the canvas (nothing stays hovered).
  enum class Kind { PointerDown, PointerMove, PointerUp, PointerLeave, BackDown, BackUp, Letter };
  Kind kind = Kind::PointerMove;
  int pointer = 0;
  glm::vec2 position{0.0f};
  char letter = 0;
};

class WebInput {
 public:
  WebInput() = default;
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;
  ~WebInput() { Uninstall(); }

  // Listens on the canvas (`selector`) for pointers and on the window for keys.
  void Install(const std::string& selector);
  void Uninstall();
  // The canvas's CSS size and drawing-buffer size, for scaling and the y flip.
  void SetGeometry(glm::vec2 cssSize, glm::ivec2 pixels);

  // A back key press and release (the browser's back button).
  void PushBack();
  // Ends every held pointer where it last was.
  void Release();
  std::vector<WebInputEvent> Take();

  glm::vec2 ToScreen(double cssX, double cssY) const;

  // For the html5 callbacks.
  void OnTouch(int type, int identifier, double x, double y);
  void OnMouse(int type, int button, double x, double y);
  bool OnKey(bool down, const char* key, bool repeat, bool modifiers);

 private:
  int FingerId(int identifier, bool create);

  std::string selector_;
  bool installed_ = false;
  glm::vec2 css_{1.0f, 1.0f};
  glm::ivec2 pixels_{1, 1};
  bool mouseHeld_ = false;
  glm::vec2 mousePos_{0.0f};
  std::unordered_map<int, int> fingers_;  // touch identifier → pointer id
  std::unordered_map<int, glm::vec2> fingerPos_;
  std::vector<WebInputEvent> queue_;
};

}  // namespace platform::web
