/*
 * Turns haptic impacts into camera nudges, looking up the strength by kind and applying it to the
 * scene's camera brain.
 */
#include "app/haptics_nudge.h"

#include "app/game_app.h"
#include "engine/camera_rig_brain.h"

namespace app {

float NudgeStrength(platform::HapticImpact kind) {
  switch (kind) {
    case platform::HapticImpact::Light:
      return 0.04f;
    case platform::HapticImpact::Medium:
      return 0.1f;
    case platform::HapticImpact::Heavy:
      return 0.25f;
  }
  return 0.0f;
}

void ConnectHapticsNudge(GameApp& game) {
  game.SetHapticsHook([&game](platform::HapticImpact kind) {
    // The hook stays set after Shutdown, when there is no engine to dereference.
    if (!game.running()) return;
    if (auto* brain = game.engine().FindObjectOfType<eng::CameraBrain>())
      brain->Nudge(NudgeStrength(kind));
  });
}

}  // namespace app
