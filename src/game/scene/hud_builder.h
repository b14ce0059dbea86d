// Builds the heads-up display under the UI root: the object "InGameUI" with its InGameUI
// component and every part it references, each named after its field so that tools can find it.
//
//   InGameUI
//     SafeArea          UINotchPanel: everything below stays inside the screen's safe area
//       HeaderPanel     crystalBar (+ btnCrystalsShop), coinsBar (+ dpsBar), levelBar,
//                       btnSettings
//       buildingHP      hpBar (castle hit points, "value / max")
//       BannerSafeArea  UIBannerSafeAreaPanel: its bottom rises above a banner advert
//         FooterPanel   btnShop (+ rocketForAdAvailableBadge), btnBuyRocket (+ rocketPriceLabel),
//                       btnUpgrade
//       RightPanel      over the whole safe area, two columns below the hit-point bar:
//         BoostersColumn  (left) btnBoosterPanel (three BoosterPanel readouts), BoosterCheker
//         AdBoostsColumn  (right edge) DamageBoostForAd and LaunchTimeBoostForAd (the places of
//                         the advert boosts); both columns end above the launch pads
//     blocker           full-screen input blocker, last so it covers the rest
//
// The footer sits kBannerRoom above the bottom of the safe area and rises above the banner while
// one is shown (its panel adds the banner's height), so the two never stack gaps. Builds inside
// a creation batch of its own (nested in the caller's, if any), so the components wake only once
// every reference is set.
#pragma once

#include "engine/engine.h"
#include "engine/transform.h"

namespace game {
class InGameUI;
}

namespace game::scene {

// Margin below the footer when no banner is shown, in canvas units.
inline constexpr float kBannerRoom = 24.0f;

InGameUI* BuildHud(eng::Engine& engine, eng::Transform* uiRoot);

}  // namespace game::scene
