/*
 * Turns a sprite name into an icon, or a shape with an optional corner radius. The tests run in a
 * fixed order and the first match returns: icon library, "rounded:" prefix, "pill", the word
 * table, then the rounded fallback. Parsing has no failure result, so a name that matches nothing
 * still gets a shape.
 */
#include "platform/sdl/ui_sprites.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>
#include <utility>

#include "platform/sdl/ui_icons.h"

namespace platform::sdl {
namespace {

// Longer words first where one contains another ("rounded" before "round...").
constexpr std::array<std::pair<std::string_view, UiShape>, 17> kWords{{
    {"rounded", UiShape::Rounded},
    {"triangle", UiShape::Triangle},
    {"diamond", UiShape::Diamond},
    {"crystal", UiShape::Diamond},
    {"circle", UiShape::Ellipse},
    {"cross", UiShape::Cross},
    {"close", UiShape::Cross},
    {"check", UiShape::Check},
    {"ring", UiShape::Ring},
    {"coin", UiShape::Coin},
    {"star", UiShape::Star},
    {"play", UiShape::Play},
    {"plus", UiShape::Plus},
    {"pill", UiShape::Rounded},
    {"tick", UiShape::Check},
    {"rect", UiShape::Rect},
    {"gem", UiShape::Diamond},
}};

}  // namespace

UiSprite ParseSpriteName(std::string_view name) {
  UiSprite sprite;
  if (name.empty()) return sprite;
  if (const UiIcon* icon = FindUiIcon(name)) {
    sprite.icon = icon;
    return sprite;
  }
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  if (lower.rfind("rounded:", 0) == 0) {
    float r = 0.0f;
    const char* begin = lower.data() + 8;
    const char* end = lower.data() + lower.size();
    auto [ptr, ec] = std::from_chars(begin, end, r);
    sprite.shape = UiShape::Rounded;
    // The whole remainder must be a number from zero up: "rounded:12" gives 12, while
    // "rounded:12px" stops at the "p" and keeps the default of -1.
    if (ec == std::errc() && ptr == end && r >= 0.0f) sprite.radiusUnits = r;
    return sprite;
  }
  if (lower.find("pill") != std::string::npos) {
    sprite.shape = UiShape::Rounded;
    sprite.radiusUnits = 1e6f;  // clamped to half the short side: fully round ends
    return sprite;
  }
  // Table order decides, not position in the name: "star_ring" gives Ring, since "ring" is listed
  // before "star".
  for (const auto& [word, shape] : kWords) {
    if (lower.find(word) != std::string::npos) {
      sprite.shape = shape;
      return sprite;
    }
  }
  sprite.shape = UiShape::Rounded;
  return sprite;
}

}  // namespace platform::sdl
