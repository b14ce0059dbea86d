// The game scene, built in code: every object, component and reference a scene editor would set.
#pragma once

#include "engine/engine.h"

namespace game::scene {

// Name under which the game scene is registered with the scene system.
inline constexpr const char* kGameSceneName = "Game";

// Registers the scene readers of game components (castles, ...) and the "Game" scene builder
// with the engine's scene system. Safe to call more than once.
void RegisterGameScene(eng::Engine& engine);

// Builds the whole game scene into `engine` inside one creation batch.
void BuildGameScene(eng::Engine& engine);

}  // namespace game::scene
