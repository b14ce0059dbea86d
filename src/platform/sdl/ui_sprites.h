// Procedural UI sprites: how an Image's `sprite` name becomes a shape.
//
// There are no bitmap sprites on the desktop build; an Image draws a shape from this small set,
// chosen by its sprite name: an empty name is a plain rectangle; a name that is, or contains, one
// of the shape words below (case-insensitive, "icon_star" → star) draws that shape; any other
// name draws a rounded rectangle, the look of a button or panel. "rounded:N" sets the corner
// radius to N canvas units. Words: rect, rounded, pill, circle, ring, coin, diamond (also crystal,
// gem), star, triangle, play, cross (also close), plus, check (also tick).
// Circles, rings and coins stretch to ellipses with their rectangle unless the Image has
// preserveAspect; icons always keep their aspect, centred in the rectangle.
// A name of the icon library (ui_icons.h: "icon_gear", "crystal_pack_chest", ...) is looked up
// first and draws that picture.
#pragma once

#include <string_view>

namespace platform::sdl {

// Shader shape ids; the UI fragment shader has the matching numbers.
enum class UiShape {
  Rect = 0,
  Rounded = 1,
  Ellipse = 2,
  Ring = 3,
  Diamond = 4,
  Star = 5,
  Triangle = 6,
  Play = 7,
  Cross = 8,
  Plus = 9,
  Check = 10,
  Coin = 11,
};

struct UiIcon;

struct UiSprite {
  UiShape shape = UiShape::Rect;
  const UiIcon* icon = nullptr;  // a picture of several shapes instead of `shape`
  float radiusUnits = -1.0f;     // corner radius in canvas units; < 0: the shape's default
};

UiSprite ParseSpriteName(std::string_view name);

}  // namespace platform::sdl
