/*
 * Turns one pending purchase into rectangles, texts and buttons of an overlay scene; it draws
 * nothing itself and leaves the purchase as it is. Sizes are multiples of the unit from
 * OverlayUnit, and the rows are placed downwards from the sheet's top edge, with y growing
 * upwards.
 */
#include "platform/sdl/store_sheet.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {

constexpr glm::vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.55f};
constexpr glm::vec4 kSheet{0.98f, 0.98f, 0.99f, 1.0f};
constexpr glm::vec4 kHandle{0.80f, 0.81f, 0.84f, 1.0f};
constexpr glm::vec4 kInk{0.12f, 0.13f, 0.16f, 1.0f};
constexpr glm::vec4 kMuted{0.45f, 0.47f, 0.52f, 1.0f};
constexpr glm::vec4 kPrice{0.10f, 0.46f, 0.86f, 1.0f};
constexpr glm::vec4 kBuy{0.16f, 0.66f, 0.33f, 1.0f};
constexpr glm::vec4 kCancel{0.86f, 0.87f, 0.90f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Font size in whole pixels for a size in layout units, at least 8 so that text in a small window
// does not shrink to nothing: 32 units at u = 0.2 give 6.4, rounded to 6, then raised to 8.
int Px(float units, float u) {
  return std::max(8, static_cast<int>(std::lround(units * u)));
}

}  // namespace

void AddPurchaseSheet(const PendingPurchase& purchase, const eng::Screen& screen,
                      OverlayScene& scene) {
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  const float u = OverlayUnit(screen.width, screen.height);
  scene.modal = true;
  scene.AddRect(eng::Rect{0, 0, w, h}, kBackdrop);

  const float sheetW = std::min(w, 1080.0f * u), sheetH = std::min(h, 720.0f * u);
  const float radius = 56.0f * u;
  // The sheet runs past the bottom edge so only its top corners are rounded.
  const eng::Rect sheet{(w - sheetW) * 0.5f, -radius, sheetW, sheetH + radius};
  scene.AddRect(sheet, kSheet, radius);
  // The rectangle starts at -radius and is sheetH + radius high, so its upper edge lies at sheetH.
  const float top = sheetH;
  const float x = sheet.x, width = sheet.width;
  scene.AddRect(eng::Rect{x + (width - 120.0f * u) * 0.5f, top - 40.0f * u, 120.0f * u, 12.0f * u},
                kHandle, 6.0f * u);
  scene.AddText(eng::Rect{x + 60.0f * u, top - 150.0f * u, width - 120.0f * u, 90.0f * u},
                "Confirm purchase", Px(56, u), kInk, true);
  const std::string& title = purchase.title.empty() ? purchase.productId : purchase.title;
  scene.AddText(eng::Rect{x + 60.0f * u, top - 250.0f * u, width - 120.0f * u, 80.0f * u}, title,
                Px(46, u), kInk);
  scene.AddText(eng::Rect{x + 60.0f * u, top - 360.0f * u, width - 120.0f * u, 100.0f * u},
                purchase.priceString.empty() ? "Price unknown" : purchase.priceString, Px(66, u),
                kPrice, true);
  scene.AddText(eng::Rect{x + 60.0f * u, top - 440.0f * u, width - 120.0f * u, 60.0f * u},
                "Simulated store: nothing is charged", Px(32, u), kMuted);

  // Keeps 60 units free at either side and between the buttons. At u = 1 a sheet 1080 wide has
  // room for 450 each, capped to 420, which puts left 90 from the sheet's edge; a sheet 600 wide
  // gives 210 each and left is 60 from the edge.
  const float buttonW = std::min(420.0f * u, (width - 180.0f * u) * 0.5f);
  const float buttonH = 130.0f * u;
  const float gap = 60.0f * u;
  const float left = x + (width - 2.0f * buttonW - gap) * 0.5f;
  const float y = top - 640.0f * u;
  scene.AddButton(eng::Rect{left, y, buttonW, buttonH}, kCancel, buttonH * 0.5f, "Cancel",
                  Px(50, u), kInk, OverlayAction::CancelPurchase);
  scene.AddButton(eng::Rect{left + buttonW + gap, y, buttonW, buttonH}, kBuy, buttonH * 0.5f, "Buy",
                  Px(50, u), kWhite, OverlayAction::ConfirmPurchase);
}

}  // namespace platform::sdl
