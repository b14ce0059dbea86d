// The game scene, built in code: every object, component and reference a scene editor would set.
#pragma once

#include "engine/engine.h"
#include "game/scene/battlefield_builder.h"

namespace game {
class BoosterManager;
class CastleManager;
class GameController;
class RocketManager;
}  // namespace game

namespace game::scene {

// Name under which the game scene is registered with the scene system.
inline constexpr const char* kGameSceneName = "Game";

// What a test may leave out; the game always builds the whole scene.
struct GameSceneOptions {
  // The analytics, the ad manager and the in-app store manager: without them a test adds the
  // one it drives, over a port of its own.
  bool services = true;
  // The 2D overlay: the heads-up display, the windows, the tutorial's layer.
  bool ui = true;
};

// What callers reach for once the scene stands.
struct GameScene {
  GameController* controller = nullptr;
  RocketManager* rockets = nullptr;
  BoosterManager* boosters = nullptr;
  CastleManager* castles = nullptr;
  Battlefield field;
  eng::GameObject* uiRoot = nullptr;  // null without the overlay
};

// Registers the scene readers of game components (castles, ...) and the "Game" scene builder
// with the engine's scene system. Safe to call more than once.
void RegisterGameScene(eng::Engine& engine);

// Builds the game scene into `engine` inside one creation batch. A caller that opens its own
// batch around this call may still change what was built before anything wakes.
GameScene BuildGameScene(eng::Engine& engine, const GameSceneOptions& options = {});

}  // namespace game::scene
