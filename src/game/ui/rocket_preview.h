// Rocket previews: the live 3D rocket models that the rocket shop, the upgrade offer and the
// new-rocket window show inside the 2D overlay.
//
// A preview is a clone of the body of the rocket manager's model template for a level (the
// meshes only: no rocket component, collider or effects), under a container node of a window,
// with every object of it on the engine layer "UI" so that the world camera never draws it, and
// the level's shop material. Models inside the overlay are measured in model units of
// kCanvasUnitsPerModelUnit canvas units, which is how UiModelY turns a rectangle's place into a
// height a model can be fitted to. Missing managers, templates or containers are logged
// ("ROCKET PREVIEW: ...") and yield null; nothing here crashes on an absent part.
#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/game_object.h"

namespace eng {
class Canvas;
}

namespace game {

class RocketManager;

inline constexpr float kCanvasUnitsPerModelUnit = 100.0f;
// The tilt of the models of the upgrade and new-rocket windows, about x (15 degrees).
inline constexpr float kPreviewTiltRadians = 0.2617994f;

// Clones the body of rocket `index` under `container`: layer "UI", local position zero, local
// scale one, local rotation as in the template, shop material. Null when it cannot be made.
eng::GameObject* InstantiateRocketPreview(RocketManager* rockets, int index,
                                          eng::GameObject* container);
// Destroys the first child of `container`, if any (the model of a window's previous showing).
void DestroyFirstChild(eng::GameObject* container);
// Half the height (y) and half the width (x) of the world bounds of every mesh of `model` (0 when
// it has none).
float ModelHalfHeight(const eng::GameObject* model);
float ModelHalfWidth(const eng::GameObject* model);
// Height of a rectangle's pivot above the bottom of the screen, in model units; 0 for an object
// without a rectangle above it.
float UiModelY(const eng::GameObject* object);
// Screen pixels per model unit on the canvas `object` lies on (UiModelY divides by it), and on
// a given canvas (null: none).
float PixelsPerModelUnit(const eng::GameObject* object);
float PixelsPerModelUnitOn(const eng::Canvas* canvas);
// The four corners (bottom-left, top-left, top-right, bottom-right) of a rectangle, in model
// units; all zero for an object without a rectangle.
std::array<glm::vec3, 4> UiModelCorners(const eng::GameObject* object);

}  // namespace game
