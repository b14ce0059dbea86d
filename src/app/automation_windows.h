// The window and heads-up-display part of the state snapshot: which windows are open, what the
// heads-up display shows, the shop's offers, the upgrade and offline offers, the banner.
#pragma once

#include <nlohmann/json.hpp>

#include "app/game_app.h"

namespace app {

void AddWindowState(GameApp& game, nlohmann::json& state);

}  // namespace app
