// The tutorial part of the state snapshot: where the tutorial stands, what its finger shows and
// which heads-up display buttons it keeps locked.
//
//   "tutorial": {"step": TutorialStep, "state": the current tutorial step's class name or null,
//                "active": whether the overlay is shown,
//                "finger": {"mode": "push" | "drag" | "none", "target": what it points at (a
//                           drag's end) or null, "from": a drag's start or null, "x", "y": its
//                           canvas position from the canvas centre},
//                "locked": [names of the heads-up display buttons that are not interactable]}
#pragma once

#include <nlohmann/json.hpp>

namespace game {
class GameController;
}

namespace app {

nlohmann::json TutorialSnapshot(game::GameController& gc);

}  // namespace app
