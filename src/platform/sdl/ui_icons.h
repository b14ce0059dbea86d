// The game's icons: pictures made of the UI's own shapes (ui_sprites.h), drawn wherever an Image
// names one as its sprite, so a shop row, the side panel and a window that show the same thing
// show the same picture.
//
// An icon is a list of parts laid out in a square of side 2 centred on the origin, y up; the
// renderer fits that square into the middle of the Image's rectangle (icons keep their aspect)
// and draws the parts in order, later ones over earlier ones. Each part's colour is multiplied by
// the Image's displayed colour: an icon in its own colours is shown by a white Image, and a
// button's pressed or disabled tint still darkens or fades it. One-colour icons (the gear) are
// white and take the Image's colour. Parts overlap; an icon faded as a whole (alpha below 1) is
// painted opaque off-screen and faded as one picture (ui_layer.h), so no part shows through the
// ones over it.
//
// Names are matched whole and case-insensitively; a name that is no icon falls back to the shape
// words of ui_sprites.h.
#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/sdl/ui_sprites.h"

namespace platform::sdl {

struct UiIconPart {
  UiShape shape = UiShape::Ellipse;
  glm::vec2 center{0.0f};        // in the icon's square, -1..1
  glm::vec2 size{2.0f};          // width and height in the square's units (2: all of it)
  float rotationDegrees = 0.0f;  // counter-clockwise about the part's centre
  glm::vec4 color{1.0f};
  float radius = -1.0f;  // Rounded parts: corner radius in the square's units; < 0: round ends
};

struct UiIcon {
  std::vector<UiIconPart> parts;
};

// The icon of this name, or null when the name is none. The icon lives as long as the program.
const UiIcon* FindUiIcon(std::string_view name);

// Every icon name, for tests and reviews.
const std::vector<std::string_view>& UiIconNames();

}  // namespace platform::sdl
