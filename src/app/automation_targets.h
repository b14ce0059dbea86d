// Targets of automation commands: objects named by a name or a path, UI buttons, and points of
// the 3D scene.
//
// A path is '/'-separated from any object: "ShopWindow/row:3/btnBuy" finds the first active
// object named "ShopWindow", then below it the 4th child (0-based index 3) named "row", then
// the descendant "btnBuy" (searched depth-first through the whole subtree, so intermediate
// containers need not be named). A plain name finds the first object with that name, active
// ones first. Scene selectors for tap/drag: "cell:N" (board holder N), "pad:N" (launch pad N),
// "castle" (the current castle), or any object name / path.
//
// A point is aimed for a purpose. A press aims where a finger sees the object: near the top of
// its collider, because from the camera the foot of a board cell is hidden behind the cell of
// the row in front of it. A drop aims at the object's own position; a rocket carried to a slot
// or a pad is instead aimed by sight, as the board measures it: released where the carried
// rocket is drawn over that slot's rocket (standing in the slot when it is empty) or standing
// on that pad. The castle is aimed at its middle.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/engine.h"

namespace game {
class Cell;
}

namespace app {

// The object a name or path denotes, or null. `error` says why when null.
eng::GameObject* ResolveObject(eng::Engine& engine, const std::string& target, std::string& error);

enum class Aim { Press, Drop };

// World position of a scene selector, or nothing (with `error`).
std::optional<glm::vec3> ResolveScenePoint(eng::Engine& engine, const std::string& selector,
                                           Aim aim, std::string& error);

// Where the rocket `carried` must be seen to be dropped on a board selector: "cell:N" over that
// slot's rocket, or standing in it when it is empty; "pad:N" standing on that pad. Nothing for
// any other selector or an index beyond the board.
std::optional<glm::vec3> ResolveCarriedSight(const std::string& selector, const game::Cell& carried);

}  // namespace app
