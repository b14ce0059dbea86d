// The world box of what a model draws: the union of its active mesh renderers' unit shapes.
//
// Every mesh shape fills at most the unit cube of its object, so the box of the eight corners
// of each renderer's unit cube holds all that the model shows. The board uses its centre as the
// point where the player sees a rocket.
#pragma once

#include <optional>

#include "engine/physics.h"

namespace eng {
class GameObject;
}

namespace game {

// None when the model is absent or draws nothing.
std::optional<eng::Bounds> ModelWorldBounds(const eng::GameObject* model);

}  // namespace game
