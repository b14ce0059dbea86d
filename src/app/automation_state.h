// The automation interface's state snapshot: every figure a test or tool reads back, under
// stable names (docs/automation.md lists them with their meaning).
#pragma once

#include <nlohmann/json.hpp>

#include "app/game_app.h"

namespace app {

nlohmann::json SnapshotState(GameApp& game);

}  // namespace app
