// A whole game run headless (app::GameApp) for the game tests that need the built scene: a
// private copy of the data resources with the values a test changes, a fresh data directory,
// a recorder of every bus event and the headless sound log.
//
// After construction the first castle stands, the game is in play with the tutorial finished
// (whatever a first launch chose) and the recorder is empty. Frames are 1/60 s.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_app.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "game/battlefield/booster_manager.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/core/game_controller.h"
#include "game/flow/game_states.h"
#include "game/flow/tutorial_skip.h"
#include "game/services/ads_test_support.h"
#include "game/ui/ui_controller.h"
#include "platform/headless/headless_audio.h"

namespace game::test {

struct GameWorldOptions {
  // Edits of the "gamesettings" and "BoosterGameData" resources before the game starts.
  std::function<void(nlohmann::json&)> settings;
  std::function<void(nlohmann::json&)> boosters;
  // Steps the game as a window does, with the work that only changes what is drawn (where the
  // damage numbers sit on screen, particles' looks), for tests of what a player sees.
  bool drawsFrames = false;
};

class GameWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit GameWorld(const GameWorldOptions& options = {}) {
    eng::Log::SetStderr(false);
    static std::atomic<int> counter{0};
    root = std::filesystem::temp_directory_path() /
           ("tb_world_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(root);
    const std::filesystem::path resources = root / "resources";
    std::filesystem::create_directories(root);
    std::filesystem::copy(eng::Application{}.resourceDir, resources,
                          std::filesystem::copy_options::recursive);
    Edit(resources / "gamesettings.json", options.settings);
    Edit(resources / "BoosterGameData.json", options.boosters);

    app::AppOptions o;
    o.headless = true;
    o.dataDir = (root / "data").string();
    o.resourceDir = resources.string();
    o.now = "2024-05-01T09:00:00Z";
    o.seed = 11;
    app = std::make_unique<app::GameApp>(o);
    if (!app->Start()) {
      ADD_FAILURE() << "the game did not start";
      return;
    }
    engine().app.drawsFrames = options.drawsFrames;
    for (int i = 0; i < 120 && !(GameController::Instance() && castle()); ++i) Step();
    if (!castle()) {
      ADD_FAILURE() << "no castle after two seconds";
      return;
    }
    Play();
    bus = engine().CreateObject("TestBus")->AddComponent<BusRecorder>();
    Step();
    bus->Clear();
    soundsFrom = audio().PlayCount();
  }
  ~GameWorld() {
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  eng::Engine& engine() { return app->engine(); }
  GameController& gc() { return *GameController::Instance(); }
  BoosterManager& boosters() { return *gc().GetBoosterManager(); }
  UIController& ui() { return *UIController::Instance(); }
  Castle* castle() {
    GameController* c = GameController::Instance();
    CastleManager* cm = c ? c->GetCastleManager() : nullptr;
    return cm ? cm->GetCastle() : nullptr;
  }
  platform::HeadlessAudio& audio() {
    return *engine().Sys<eng::Audio>().backendAs<platform::HeadlessAudio>();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app->Step(kFrame);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }
  // Runs frames until no state change is pending (at most a few).
  void Settle() {
    for (int i = 0; i < 5 && gc().GetPendingState(); ++i) Step();
  }
  std::string State() { return gc().GetCurrentStateName(); }
  // Play, with the tutorial counted as finished (set last: leaving a tutorial step counts on).
  void Play() {
    Settle();
    gc().GoToGame();
    Settle();
    FinishSkippedTutorial(gc());
  }

  void SetBoosterLevel(BoostersType type, int level) {
    for (BoosterUserData& record : *boosters().BoostersData())
      if (record.BoosterType == type) record.Level = level;
  }

  // ---- the finger ----
  glm::vec2 ScreenOf(const glm::vec3& world) {
    const glm::vec3 s = eng::Camera::main(engine())->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The middle of what is shown of the current castle.
  glm::vec3 CastlePoint() {
    Castle* c = castle();
    if (auto* col = c->gameObject()->GetComponentInChildren<eng::Collider>())
      return col->bounds().center();
    return c->transform()->position() + glm::vec3(0, 10, 0);
  }
  void PointerDown(glm::vec2 at) {
    engine().Sys<eng::Input>().PushPointerDown(0, at);
    Step();
  }
  void PointerUp(glm::vec2 at) {
    engine().Sys<eng::Input>().PushPointerUp(0, at);
    Step();
  }
  void Tap(glm::vec2 at) {
    PointerDown(at);
    PointerUp(at);
  }

  static bool Logged(const std::string& text, std::uint64_t since) {
    for (const eng::LogEntry& e : eng::Log::Since(since))
      if (e.text == text) return true;
    return false;
  }

  // Plays of this clip since the world was ready.
  int Plays(const std::string& clip) {
    int n = 0;
    for (const platform::HeadlessPlay& p : audio().PlaysSince(soundsFrom)) n += p.clip == clip;
    return n;
  }

  std::filesystem::path root;
  std::unique_ptr<app::GameApp> app;
  BusRecorder* bus = nullptr;
  std::uint64_t soundsFrom = 0;

 private:
  static void Edit(const std::filesystem::path& file,
                   const std::function<void(nlohmann::json&)>& edit) {
    if (!edit) return;
    nlohmann::json doc;
    {
      std::ifstream in(file);
      in >> doc;
    }
    edit(doc);
    std::ofstream(file) << doc.dump(2);
  }
};

}  // namespace game::test
