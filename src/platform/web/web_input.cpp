/*
 * Collects browser touch, mouse and key events into one queue that the frame loop empties with
 * Take. The html5 callbacks unpack each event and pass it to OnTouch, OnMouse or OnKey, which
 * convert positions with the last geometry given and keep track of what is held. That held state
 * pairs each queued press with one release, also when the mouse leaves the canvas or Release cuts
 * a press short. SetGeometry should be called before events are expected, since positions are
 * converted on arrival and not when taken.
 */
#include "platform/web/web_input.h"

#include <emscripten/html5.h>

#include <cstring>

namespace platform::web {
namespace {

using Kind = WebInputEvent::Kind;

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* self) {
  auto* input = static_cast<WebInput*>(self);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list holds the fingers still resting as well as those this event is about, so the
    // unchanged ones are skipped.
    if (t.isChanged) input->OnTouch(type, static_cast<int>(t.identifier), t.targetX, t.targetY);
  }
  return EM_TRUE;  // the page neither scrolls nor makes mouse events of it
}

EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* self) {
  static_cast<WebInput*>(self)->OnMouse(type, e->button, e->targetX, e->targetY);
  return EM_TRUE;
}

// The result tells the browser whether the key was used; true suppresses its default action.
EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* e, void* self) {
  return static_cast<WebInput*>(self)->OnKey(type == EMSCRIPTEN_EVENT_KEYDOWN, e->key, e->repeat,
                                             e->ctrlKey || e->altKey || e->metaKey);
}

}  // namespace

void WebInput::Install(const std::string& selector) {
  if (installed_) return;
  // Kept because Uninstall must name the same element to take the callbacks off.
  selector_ = selector;
  const char* c = selector_.c_str();
  emscripten_set_touchstart_callback(c, this, false, TouchCallback);
  emscripten_set_touchmove_callback(c, this, false, TouchCallback);
  emscripten_set_touchend_callback(c, this, false, TouchCallback);
  emscripten_set_touchcancel_callback(c, this, false, TouchCallback);
  emscripten_set_mousedown_callback(c, this, false, MouseCallback);
  emscripten_set_mousemove_callback(c, this, false, MouseCallback);
  emscripten_set_mouseup_callback(c, this, false, MouseCallback);
  // The canvas fills the page; a press dragged off it ends where it left.
  emscripten_set_mouseleave_callback(c, this, false, MouseCallback);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, KeyCallback);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, KeyCallback);
  installed_ = true;
}

void WebInput::Uninstall() {
  if (!installed_) return;
  const char* c = selector_.c_str();
  emscripten_set_touchstart_callback(c, nullptr, false, nullptr);
  emscripten_set_touchmove_callback(c, nullptr, false, nullptr);
  emscripten_set_touchend_callback(c, nullptr, false, nullptr);
  emscripten_set_touchcancel_callback(c, nullptr, false, nullptr);
  emscripten_set_mousedown_callback(c, nullptr, false, nullptr);
  emscripten_set_mousemove_callback(c, nullptr, false, nullptr);
  emscripten_set_mouseup_callback(c, nullptr, false, nullptr);
  emscripten_set_mouseleave_callback(c, nullptr, false, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
  installed_ = false;
}

// Empty sizes are ignored and the old ones kept. With the starting value of 1 x 1 this means
// ToScreen cannot divide by zero.
void WebInput::SetGeometry(glm::vec2 cssSize, glm::ivec2 pixels) {
  if (cssSize.x > 0 && cssSize.y > 0) css_ = cssSize;
  if (pixels.x > 0 && pixels.y > 0) pixels_ = pixels;
}

// With a 390 x 844 element and a 1170 x 2532 buffer, the CSS point (100, 200) scales to (300, 600)
// and flips to (300, 1932).
glm::vec2 WebInput::ToScreen(double cssX, double cssY) const {
  const float x = static_cast<float>(cssX) * static_cast<float>(pixels_.x) / css_.x;
  const float y = static_cast<float>(cssY) * static_cast<float>(pixels_.y) / css_.y;
  return {x, static_cast<float>(pixels_.y) - y};
}

// Returns the pointer id of a touch. An unknown touch gets a new id when `create` is set,
// otherwise -1.
int WebInput::FingerId(int identifier, bool create) {
  if (auto it = fingers_.find(identifier); it != fingers_.end()) return it->second;
  if (!create) return -1;
  int id = 1;
  // Finds the lowest free id, starting at 1 because 0 is the mouse. With 1 and 3 in use, 1 is
  // taken, 2 is not, and the break leaves before the increment, so the result is 2.
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (const auto& [touch, pointer] : fingers_) taken = taken || pointer == id;
    if (!taken) break;
  }
  fingers_[identifier] = id;
  return id;
}

void WebInput::OnTouch(int type, int identifier, double x, double y) {
  const glm::vec2 p = ToScreen(x, y);
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
    if (fingers_.count(identifier)) return;  // a start of a finger already down
    const int id = FingerId(identifier, true);
    fingerPos_[id] = p;
    queue_.push_back({Kind::PointerDown, id, p, 0});
    return;
  }
  const int id = FingerId(identifier, false);
  // A finger held while Release ran is no longer known, so its later moves and its lift are
  // dropped. It must touch down again to count.
  if (id < 0) return;
  fingerPos_[id] = p;
  if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
    queue_.push_back({Kind::PointerMove, id, p, 0});
    return;
  }
  queue_.push_back({Kind::PointerUp, id, p, 0});  // end or cancel
  // Forgetting the touch frees its id for the next finger.
  fingers_.erase(identifier);
  fingerPos_.erase(id);
}

void WebInput::OnMouse(int type, int button, double x, double y) {
  // Presses and releases count for the left button alone. Moves and leaving carry no button
  // change, so they pass whatever `button` says.
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && type != EMSCRIPTEN_EVENT_MOUSELEAVE && button != 0)
    return;
  mousePos_ = ToScreen(x, y);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (!mouseHeld_) queue_.push_back({Kind::PointerDown, 0, mousePos_, 0});
      mouseHeld_ = true;
      break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
    // Leaving with the button held queues the release first and then PointerLeave. The mouse-up
    // that may follow finds nothing held and adds no second release.
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
      if (mouseHeld_) queue_.push_back({Kind::PointerUp, 0, mousePos_, 0});
      mouseHeld_ = false;
      if (type == EMSCRIPTEN_EVENT_MOUSELEAVE)
        queue_.push_back({Kind::PointerLeave, 0, mousePos_, 0});
      break;
    default:
      queue_.push_back({Kind::PointerMove, 0, mousePos_, 0});
      break;
  }
}

bool WebInput::OnKey(bool down, const char* key, bool repeat, bool modifiers) {
  if (std::strcmp(key, "Escape") == 0 || std::strcmp(key, "GoBack") == 0 ||
      std::strcmp(key, "BrowserBack") == 0) {
    // Repeats are not queued but still return true, so holding the key does not fall through to
    // the browser.
    if (!repeat) queue_.push_back({down ? Kind::BackDown : Kind::BackUp, 0, {}, 0});
    return true;
  }
  const char c = key[0];
  // The browser names keys with words, so a second character rules out "Enter" or "F5", which also
  // begin with a letter. Shift is not among the modifiers, so the letter may arrive as a capital.
  // Letter releases are left to the browser.
  if (down && !repeat && !modifiers && key[1] == '\0' &&
      ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
    queue_.push_back({Kind::Letter, 0, {}, c});
    return true;
  }
  return false;  // the browser keeps its own keys (reload, zoom, developer tools)
}

// Queues both halves at once, because the browser's back action has no separate release.
void WebInput::PushBack() {
  queue_.push_back({Kind::BackDown, 0, {}, 0});
  queue_.push_back({Kind::BackUp, 0, {}, 0});
}

// Each finger's last position was stored by OnTouch, so the drag ends where it was and does not
// jump. Clearing the maps keeps a second call from releasing anything twice.
void WebInput::Release() {
  if (mouseHeld_) queue_.push_back({Kind::PointerUp, 0, mousePos_, 0});
  mouseHeld_ = false;
  for (const auto& [touch, id] : fingers_)
    queue_.push_back({Kind::PointerUp, id, fingerPos_[id], 0});
  fingers_.clear();
  fingerPos_.clear();
}

std::vector<WebInputEvent> WebInput::Take() {
  std::vector<WebInputEvent> out;
  // The swap leaves the queue empty, so each event is handed out once and later ones wait for the
  // next call.
  out.swap(queue_);
  return out;
}

}  // namespace platform::web
