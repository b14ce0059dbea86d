// Builds the laser of the game scene: the object "LaserStrike" with its LaserStrike component,
// the beam pool "LaserPool" and the impact burst "LaserExplosion".
//
//   LaserStrike         LaserStrike (buildingLayer = the "Building" layer, 1 s cooldown)
//     LaserPool         Pool of three beams "LaserBeam0".."LaserBeam2", built inactive; each is
//                       a long glowing rod along its +Z (a white core "beam", with the "Fire"
//                       animator, in a red "sheath") that thins away and switches itself off
//                       0.35 s after it is shown (EffectPulse, Disabler)
//     LaserExplosion    a one-shot burst, moved to every hit
//     LaserHitFlash     a white-hot "ball" and a "ring" facing the camera, moved to every hit,
//                       swelling and fading in a quarter of a second
//
// Beams start high over the board, above the top of the view at every screen shape, 15 units
// either side of its middle, so a shot comes down out of the sky; the laser turns them at the
// hit, and the rod is as long as the way to a castle, so it ends at the wall.
#pragma once

#include "engine/engine.h"

namespace game {
class LaserStrike;
}

namespace game::scene {

struct GameLayers;

// Beam start above the board (the x is drawn per shot), in the pool's space.
inline constexpr float kLaserBeamHeight = 150.0f;
inline constexpr float kLaserBeamZ = 20.0f;
inline constexpr float kLaserBeamLength = 135.0f;
inline constexpr float kLaserBeamSeconds = 0.35f;
inline constexpr float kLaserCooldownSeconds = 1.0f;
inline constexpr int kLaserBeamCount = 3;
inline constexpr float kLaserFlashSeconds = 0.22f;
inline constexpr float kLaserRingSeconds = 0.3f;

// Call inside the scene's creation batch; the caller hands the result to the game controller.
LaserStrike* BuildLaserStrike(eng::Engine& engine, const GameLayers& layers);

}  // namespace game::scene
