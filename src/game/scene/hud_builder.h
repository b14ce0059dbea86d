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
//       RightPanel      btnBoosterPanel (three BoosterPanel readouts), BoosterCheker,
//                       DamageBoostForAd and LaunchTimeBoostForAd (the places of the advert
//                       boosts)
//     blocker           full-screen input blocker, last so it covers the rest
//
// The footer keeps kBannerRoom free below it even without a banner, and rises further while a
// banner is shown. Builds inside a creation batch of its own (nested in the caller's, if any), so
// the components wake only once every reference is set.
#pragma once

#include "engine/engine.h"
#include "engine/transform.h"

namespace game {
class InGameUI;
}

namespace game::scene {

// Room kept free below the footer for a banner advert, in canvas units.
inline constexpr float kBannerRoom = 170.0f;

InGameUI* BuildHud(eng::Engine& engine, eng::Transform* uiRoot);

}  // namespace game::scene
