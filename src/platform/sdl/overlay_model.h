// Overlay model: what the desktop draws above the game in place of a phone's own screens — the
// simulated advert, banner and purchase sheet, and the shading of emulated safe areas.
//
// A scene is plain data: shapes in drawing order (rounded rectangles and texts in screen pixels,
// origin bottom-left) and the buttons that can be pressed, each with the action it stands for.
// The same scene serves drawing (OverlayPainter) and pointer handling (VendorOverlays), so what
// is pressed is always what is seen. No GL here.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/sdl/text_raster.h"

namespace platform::sdl {

struct OverlayShape {
  eng::Rect rect;  // screen pixels, origin bottom-left
  glm::vec4 color{1.0f};
  float radius = 0.0f;  // corner radius in pixels (rectangles)
  std::string text;     // set: a text placed in `rect` instead of a rectangle
  int textPixels = 0;
  bool bold = false;
  TextAlign align = TextAlign::Center;  // horizontal; texts are centred vertically
};

enum class OverlayAction {
  None,             // takes the press and does nothing (a banner, a card)
  CloseAdvert,      // ends the full-screen advert as closed early
  ConfirmPurchase,  // the player pays for the pending purchase
  CancelPurchase,   // the player cancels it
};

struct OverlayButton {
  eng::Rect rect;
  OverlayAction action = OverlayAction::None;
  std::string label;
};

struct OverlayScene {
  std::vector<OverlayShape> shapes;
  // Later buttons lie on top of earlier ones.
  std::vector<OverlayButton> buttons;
  // While set, every press belongs to the overlay: the game sees none.
  bool modal = false;
  // Presses here belong to the overlay even when it is not modal (the banner).
  std::vector<eng::Rect> blocking;

  void AddRect(const eng::Rect& rect, glm::vec4 color, float radius = 0.0f);
  // A button: its face, its label, and the place it answers to.
  void AddButton(const eng::Rect& rect, glm::vec4 face, float radius, const std::string& label,
                 int textPixels, glm::vec4 textColor, OverlayAction action);
  void AddText(const eng::Rect& rect, const std::string& text, int pixels, glm::vec4 color,
               bool bold = false, TextAlign align = TextAlign::Center);
  // Topmost button under `p`, or null.
  const OverlayButton* ButtonAt(glm::vec2 p) const;
  // Whether a press at `p` belongs to the overlay.
  bool Takes(glm::vec2 p) const;
  // The first text shape with exactly this text, or null (tests and tools).
  const OverlayShape* FindText(const std::string& text) const;
};

// Pixels per unit of the 1080 × 1920 phone layout on a screen of this size.
float OverlayUnit(int width, int height);

}  // namespace platform::sdl
