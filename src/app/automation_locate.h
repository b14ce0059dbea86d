// The automation driver's "locate" command: where on the screen a finger would press a target,
// without pressing it. It is how a driver outside the game (the browser tests, which touch the
// page for real) aims its own touches at what `click`, `tap` and `drag` would aim at.
//
// Promises: reads only, runs no frame. A button (an object carrying one, or with one below it,
// as `click` finds it) is located at its centre through the UI's own layout; any other target is
// a scene selector of tap and drag (cell:N, pad:N, castle, a name or path), located at its press
// point, or with "aim":"drop" at its drop point — while a press carries a rocket, for cell:N and
// pad:N the point where the finger lets go for the carried rocket to be drawn over that slot or
// pad, as drag aims. A target that is not shown or not in front of the camera answers ok:true
// with "onScreen":false; an unknown one answers ok:false.
#pragma once

#include <nlohmann/json.hpp>

#include "app/game_app.h"

namespace app {

// Handles {"cmd":"locate","target":T,"aim":"press"|"drop"}: answers "x", "y" (screen pixels,
// origin bottom-left), "onScreen", "kind" ("button" or "scene") and "screen" ({"width","height"}).
nlohmann::json LocateCommand(GameApp& game, const nlohmann::json& command);

}  // namespace app
