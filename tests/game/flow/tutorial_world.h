// A whole game run headless from a first launch, for the tutorial tests: the game is left in
// whatever the start-up chose (the tutorial's first step on a fresh data directory), and the
// player's finger is simulated through the same routes a touch takes — UI buttons through the
// UI hit test, rockets, pads and the castle through the scene's ray casts.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/automation_targets.h"
#include "app/game_app.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui_system.h"
#include "engine/ui_widgets.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/core/game_controller.h"
#include "game/flow/game_states.h"
#include "game/services/ads_test_support.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/tutorial.h"
#include "game/ui/ui_controller.h"

namespace game::test {

class TutorialWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  TutorialWorld() {
    eng::Log::SetStderr(false);
    static std::atomic<int> counter{0};
    root = std::filesystem::temp_directory_path() /
           ("tb_tutorial_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    app::AppOptions o;
    o.headless = true;
    o.dataDir = (root / "data").string();
    o.now = "2024-05-01T09:00:00Z";
    o.seed = 5;
    app = std::make_unique<app::GameApp>(o);
    if (!app->Start()) {
      ADD_FAILURE() << "the game did not start";
      return;
    }
    WaitForCastle();
    bus = engine().CreateObject("TestBus")->AddComponent<BusRecorder>();
  }
  ~TutorialWorld() {
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  TutorialWorld(const TutorialWorld&) = delete;
  TutorialWorld& operator=(const TutorialWorld&) = delete;

  eng::Engine& engine() { return app->engine(); }
  GameController& gc() { return *GameController::Instance(); }
  UIController& ui() { return *UIController::Instance(); }
  InGameUI& hud() { return *ui().GameUI(); }
  Tutorial& overlay() { return *ui().Tutorial(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app->Step(kFrame);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }
  std::string State() { return gc().GetCurrentStateName(); }
  bool Pending() { return gc().GetPendingState() != nullptr; }

  // Quits as the game does (it saves) and starts again on the same data, like a new process.
  void Restart() {
    ASSERT_TRUE(app->Restart());
    WaitForCastle();
    bus = engine().CreateObject("TestBus")->AddComponent<BusRecorder>();
  }

  // ---- the finger ----
  // Presses and releases at the button's middle on two frames; true when its click fired.
  bool Click(eng::Button* button) {
    if (!button) return false;
    const std::optional<glm::vec2> at = engine().Sys<eng::UiSystem>().ButtonCenter(button);
    if (!at) return false;
    int clicks = 0;
    auto id = button->onClick.AddListener([&clicks] { ++clicks; });
    // The click may close the window that owns the button.
    const eng::Ref<eng::Button> alive(button);
    Tap(*at);
    if (alive) alive->onClick.RemoveListener(id);
    return clicks > 0;
  }
  // Screen point of a scene selector ("cell:N", "pad:N", "castle"), aimed as a finger would.
  glm::vec2 Aim(const std::string& selector, app::Aim aim) {
    std::string error;
    const std::optional<glm::vec3> world = app::ResolveScenePoint(engine(), selector, aim, error);
    EXPECT_TRUE(world.has_value()) << selector << ": " << error;
    if (!world) return glm::vec2(0.0f);
    return glm::vec2(eng::Camera::main(engine())->WorldToScreenPoint(*world));
  }
  void Tap(glm::vec2 at) {
    engine().Sys<eng::Input>().PushPointerDown(0, at);
    Step();
    engine().Sys<eng::Input>().PushPointerUp(0, at);
    Step();
  }
  void TapScene(const std::string& selector) { Tap(Aim(selector, app::Aim::Press)); }
  void Drag(const std::string& from, const std::string& to, int moves = 10) {
    const glm::vec2 a = Aim(from, app::Aim::Press);
    glm::vec2 b = Aim(to, app::Aim::Drop);
    eng::Input& input = engine().Sys<eng::Input>();
    input.PushPointerDown(0, a);
    Step();
    // A carried rocket is let go where it is drawn over its slot or pad, as the driver aims it.
    eng::GameObject* pressed = input.PressTarget();
    if (Cell* cell = pressed ? pressed->GetComponent<Cell>() : nullptr; cell && cell->dragging())
      if (auto seen = app::ResolveCarriedSight(to, *cell))
        if (auto pointer = cell->PointerShowingAt(*seen)) b = *pointer;
    for (int i = 1; i <= moves; ++i) {
      input.PushPointerMove(0, a + (b - a) * (static_cast<float>(i) / moves));
      Step();
    }
    input.PushPointerUp(0, b);
    Step();
    StepSeconds(0.5f);  // let a refused drop glide home
  }

  // Rocket level per board slot, -1 for an empty one.
  std::vector<int> Board() {
    std::vector<int> out;
    for (CellPlace* h : gc().cells) {
      const RocketUserData* d = h && h->cell ? h->cell->rocketData() : nullptr;
      out.push_back(d ? d->ID : -1);
    }
    return out;
  }

  std::filesystem::path root;
  std::unique_ptr<app::GameApp> app;
  BusRecorder* bus = nullptr;

 private:
  void WaitForCastle() {
    for (int i = 0; i < 300; ++i) {
      GameController* c = GameController::Instance();
      CastleManager* cm = c ? c->GetCastleManager() : nullptr;
      if (cm && cm->GetCastle() && !c->GetPendingState() && i > 2) return;
      Step();
    }
    ADD_FAILURE() << "no castle after five seconds";
  }
};

}  // namespace game::test
