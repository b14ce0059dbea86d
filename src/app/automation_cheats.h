// The automation driver's "cheat" command: runs one of the developers' cheat handlers by name
// ("giveMoney", "nextCastle", "upgradeRocket", "reset"), the handlers players cannot reach.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.h"

namespace app {

// Runs the cheat `name`; false with `error` when the name is unknown or the cheats are absent.
bool RunCheat(eng::Engine& engine, const std::string& name, std::string& error);

}  // namespace app
