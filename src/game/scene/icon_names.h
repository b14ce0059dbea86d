// Names of the game's icons: pictures the renderer draws for an Image whose sprite is one of
// these (platform/sdl/ui_icons.h draws each). They are in their own colours, so an Image showing
// one is white; every place that shows a thing uses its one name here, so the shop, the side
// panel and the windows show the same picture. The crystal packs' and the no-adverts product's
// icons are named by the product data (data/inapp_products.json).
#pragma once

#include <array>

#include "game/battlefield/booster_data.h"

namespace game::scene::icons {

inline constexpr const char* kGear = "icon_gear";
inline constexpr const char* kLevelBadge = "icon_level_badge";
inline constexpr const char* kCrystal = "icon_crystal";
inline constexpr const char* kNoAdverts = "no_ads_sign";

// By BoostersType value: Laser, Rocket, Earning.
inline constexpr std::array<const char*, kBoostersTypeCount> kBoosters{
    "icon_booster_laser", "icon_booster_rocket", "icon_booster_earning"};

inline const char* Booster(BoostersType type) {
  return kBoosters[static_cast<std::size_t>(type)];
}

}  // namespace game::scene::icons
