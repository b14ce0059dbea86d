// Haptics nudge: on the desktop, where there is nothing to vibrate, a haptic impact gives the
// camera a short nudge instead — light < medium < heavy. Only the window runs connect it (the
// plain one and the one under --automation); headless runs never nudge, so their camera poses
// stay comparable from run to run.
#pragma once

#include "platform/haptics/haptics.h"

namespace app {

class GameApp;

// Nudge strength (world units) of each kind of impact.
float NudgeStrength(platform::HapticImpact kind);

// Sets the game's haptics hook to nudge the camera brain of the running game, for this run and
// every run a restart makes (GameApp::SetHapticsHook). The hook looks the brain up at every
// impact, so it survives a reload of the scene; with no brain it does nothing. `game` must
// outlive the hook (clear it with game.SetHapticsHook(nullptr) otherwise).
void ConnectHapticsNudge(GameApp& game);

}  // namespace app
