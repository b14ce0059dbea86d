// Shared set-up for the heads-up display and widget tests: the controller's small game world
// (tests/game/core/controller_world.h) with the scene's 2D overlay, a 1080 × 1920 screen, and
// presses on buttons through the pointer, as a finger would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui_rect.h"
#include "engine/ui_system.h"
#include "engine/ui_widgets.h"
#include "game/core/controller_world.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/ui_controller.h"

namespace game::test {

// Texts of the log lines written since `seq`, oldest first.
inline std::vector<std::string> LogSince(std::uint64_t seq) {
  std::vector<std::string> out;
  for (const eng::LogEntry& e : eng::Log::Since(seq)) out.push_back(e.text);
  return out;
}

// A press and a release at the centre of the active button named `name`, on consecutive frames.
// False when no active button has that name.
inline bool Click(eng::Engine& engine, std::string_view name, float dt = 1.0f / 60.0f) {
  eng::Button* button = engine.Sys<eng::UiSystem>().FindButton(name);
  if (!button) return false;
  const glm::vec2 at = eng::Center(button->GetComponent<eng::RectTransform>()->ScreenRect());
  auto& input = engine.Sys<eng::Input>();
  input.PushPointerDown(0, at);
  engine.Frame(dt);
  input.PushPointerUp(0, at);
  engine.Frame(dt);
  return true;
}

// The controller world with the game's UI root, started and brought to play.
struct HudWorld {
  explicit HudWorld(WorldOptions options = {}) : world(Prepare(std::move(options))) {
    uiRoot = world.uiRoot;
    uic = UIController::Instance();
    hud = uic ? uic->GameUI() : nullptr;
    world.StartUp();
    for (int i = 0; i < 20 && world.State() != "GamePlayState"; ++i) world.Step();
  }

  eng::Engine& engine() { return world.engine; }
  GameController* gc() { return world.gc; }

  ControllerWorld world;
  eng::GameObject* uiRoot = nullptr;
  UIController* uic = nullptr;
  InGameUI* hud = nullptr;

 private:
  static WorldOptions Prepare(WorldOptions o) {
    o.start = false;
    o.ui = true;
    return o;
  }
};

}  // namespace game::test
