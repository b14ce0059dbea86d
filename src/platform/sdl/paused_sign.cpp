/*
 * Adds a dimming veil, then a centred pill-shaped plate with its text, in that order because later
 * shapes cover earlier ones.
 */
#include "platform/sdl/paused_sign.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {

constexpr glm::vec4 kVeil{0.05f, 0.06f, 0.10f, 0.55f};
constexpr glm::vec4 kPlate{0.16f, 0.12f, 0.10f, 0.95f};
constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void AddPausedSign(OverlayScene& scene, glm::ivec2 frame) {
  const float w = static_cast<float>(std::max(frame.x, 1));
  const float h = static_cast<float>(std::max(frame.y, 1));
  scene.AddRect(eng::Rect{0.0f, 0.0f, w, h}, kVeil);
  const float plateW = std::round(w * 0.56f), plateH = std::round(h * 0.085f);
  // At 1080 by 1920 the plate is 605 by 163 at (238, 879), with a corner radius of 81.5 and
  // 81-pixel text.
  const eng::Rect plate{std::round((w - plateW) / 2), std::round((h - plateH) / 2), plateW, plateH};
  scene.AddRect(plate, kPlate, plateH / 2);
  scene.AddText(plate, kPausedText, std::max(12, static_cast<int>(plateH * 0.5f)), kText, true);
}

}  // namespace platform::sdl
