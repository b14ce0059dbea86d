// Where the game's portrait frame sits in a window of any shape.
//
// The game is laid out for portrait screens from 9:21 (the narrowest phones) to 3:4 (tablets).
// A window inside that range is the frame. A wider one (a landscape desktop window) shows the
// frame at the window's full height, centred, with a backdrop at the sides; a narrower one shows
// it at the full width, centred, with the backdrop above and below. Never stretched: the frame
// keeps the shape the game is drawn for.
#pragma once

#include <glm/glm.hpp>

namespace platform::sdl {

inline constexpr float kNarrowestFrame = 9.0f / 21.0f;  // width / height
inline constexpr float kWidestFrame = 3.0f / 4.0f;

struct FrameRect {
  glm::ivec2 origin{0};  // pixels from the window's bottom-left corner
  glm::ivec2 size{0};
  bool operator==(const FrameRect&) const = default;
};

// The frame inside a drawable of `window` pixels (each side at least 1).
FrameRect FitFrame(glm::ivec2 window);

}  // namespace platform::sdl
