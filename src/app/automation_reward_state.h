// The state snapshot's part for the crystal shop, the reward windows and the settings window:
// "crystalShop" (rows in order: id, price text, badges shown), "reward" (null, or the open
// reward window's title, label, crystals in flight and its animator's "open") and "settings"
// (the two toggles as the controller holds them and as the icons show them).
#pragma once

#include <nlohmann/json.hpp>

namespace app {

void AddRewardState(nlohmann::json& state);

}  // namespace app
