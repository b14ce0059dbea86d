// Builds the two advert boost buttons of the heads-up display's right-hand panel, each inside the
// place the display leaves for it (the groups "DamageBoostForAd" and "LaunchTimeBoostForAd").
//
//   btnDamageBoost      DamageBoostForAd: fills its place; always on screen
//   btnLaunchTimeBoost  LaunchTimeBoostForAd: anchored past the screen's right edge, so that its
//                       anchored x 0 is out of view and −250 brings it onto its place; it starts
//                       out and slides in at once (10 s in, 20 s out while idle)
// Each button: background "Bkg" (the button's own image, "rounded:40" idle, "pill" while the boost
// runs), a CanvasGroup for its transparency, "icon" (the idle caption), "BoostIndicator" (a
// radial dial, hidden while idle) and the time text "timer" (hidden while idle).
#pragma once

#include "engine/engine.h"
#include "engine/transform.h"

namespace game {
class DamageBoostForAd;
class LaunchTimeBoostForAd;
}  // namespace game

namespace game::scene {

inline constexpr float kLaunchBoostShowSeconds = 10.0f;
inline constexpr float kLaunchBoostHideSeconds = 20.0f;

DamageBoostForAd* BuildDamageBoostButton(eng::Engine& engine, eng::Transform* place);
LaunchTimeBoostForAd* BuildLaunchTimeBoostButton(eng::Engine& engine, eng::Transform* place);

}  // namespace game::scene
