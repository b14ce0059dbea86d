// GameApp: one run of the game — the engine, the device services and the game scene.
//
// Headless runs (tests, the automation driver, tools) use a manual clock that starts at the
// options' `now` (or the current UTC time) and moves only with frames and explicit moves, so a
// run with the same seed repeats. Step() pumps the services, then runs one engine frame.
// Restart() ends the game as quitting does (the game saves), then starts a fresh engine and scene
// on the same data directory, as a new process would; the wall clock carries on. A restart
// replaces the services too: whoever keeps a pointer to them (the window's vendor screens)
// follows them with SetServicesWatcher instead of holding on past their end.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/services.h"
#include "engine/engine.h"

namespace app {

class GameApp {
 public:
  explicit GameApp(AppOptions options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Creates the engine and services and requests the game scene (built on the first frame).
  // False when the data directory cannot be used.
  bool Start();
  void Step(float dt);
  void Pause();
  void Resume();
  // Tells the game it is quitting (it saves); the engine stays up until Shutdown or Restart.
  void Quit();
  bool Restart();
  void Shutdown();

  bool running() const { return engine_ != nullptr; }
  bool quitRequested() const { return engine_ && engine_->app.quitRequested; }
  eng::Engine& engine() { return *engine_; }
  Services& services() { return *services_; }
  eng::ManualClock* manualClock() { return engine_ ? engine_->manualClock() : nullptr; }
  const AppOptions& options() const { return options_; }
  const std::string& dataDir() const { return dataDir_; }

  // Makes the simulated store's initialisation fail with `reason` (nullopt: succeed again): the
  // one under way if it has not answered yet, else the next. Kept across Restart, as a store that
  // is down on the device stays down when the game starts again.
  void SetStoreInitFailure(std::optional<platform::InitializationFailureReason> reason);
  std::optional<platform::InitializationFailureReason> storeInitFailure() const {
    return storeInitFailure_;
  }

  // Gives the haptics device of this run, and of every run a Restart makes, `hook` (see
  // platform::Haptics::SetHook); an empty function removes it. Kept across Restart like the
  // store's failure, so a window run keeps its camera nudge after `app restart`.
  void SetHapticsHook(std::function<void(platform::HapticImpact)> hook);

  // `watcher` is told of every set of services: at once with the current one (when the game
  // runs), with each new one as Start or Restart makes it, and with null just before the old one
  // is torn down (Shutdown, Restart). One watcher at a time; null stops watching. Whoever sets
  // it must clear it before it goes, unless it outlives this GameApp.
  void SetServicesWatcher(std::function<void(Services*)> watcher);

 private:
  bool StartAt(eng::WallTime wallStart);

  AppOptions options_;
  std::string dataDir_;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<Services> services_;
  std::function<void(Services*)> servicesWatcher_;
  bool quitSent_ = false;
  std::optional<platform::InitializationFailureReason> storeInitFailure_;
  std::function<void(platform::HapticImpact)> hapticsHook_;
};

}  // namespace app
