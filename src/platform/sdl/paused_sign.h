// The sign over the game while its window is in the background (focus lost, minimised): the
// game stands still then, and the player is told so rather than left with a frozen picture.
#pragma once

#include <glm/glm.hpp>

#include "platform/sdl/overlay_model.h"

namespace platform::sdl {

inline constexpr const char* kPausedText = "Paused";

// Adds a veil over the whole frame of `frame` pixels and, in its middle, a plate reading
// "Paused"; it takes no presses (the game gets none while paused anyway).
void AddPausedSign(OverlayScene& scene, glm::ivec2 frame);

}  // namespace platform::sdl
