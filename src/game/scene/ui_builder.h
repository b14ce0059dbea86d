// Builds the 2D overlay of the game: the root object "UI" with its eng::Canvas, the window
// manager (UIController) and the safe-area manager (UICanvasSafeArea), and below it, in drawing
// order:
//   DamagePopUps              the layer of floating damage numbers, with its own eng::Canvas
//                             and its DamagePopUpsController; its pool "DamagePopUp0".."7"
//                             (bold labels, each switched off 1 s after it shows) starts off
//   InGameUI                  the heads-up display (hud_builder.h)
//   NoMoreRocketSlotsWarning  the "no free cell" notice; its "container" fades out over 2 s
//                             (TimerHider) and starts switched off
//   Tutorial                  the tutorial overlay (tutorial_builder.h), switched off until a
//                             tutorial step shows it
//   the modal windows         one object per window (window_builders.h), containers closed
// Everything is built inside one creation batch, so the window manager's creation step sees
// every window and display part, all active, when the batch closes.
#pragma once

#include "engine/engine.h"
#include "engine/game_object.h"

namespace game::scene {

// Seconds the no-more-slots warning stays on screen while it fades.
inline constexpr float kNoMoreSlotsWarningSeconds = 2.0f;

eng::GameObject* BuildUiRoot(eng::Engine& engine);

}  // namespace game::scene
