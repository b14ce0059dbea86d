#include "app/game_app.h"

#include "app/ads_adapter.h"
#include "app/app_log_ids.h"
#include "app/system_url.h"
#include "engine/log.h"
#include "engine/scenes.h"
#include "game/scene/game_scene.h"
#include "platform/headless/headless_audio.h"

namespace app {

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  Shutdown();
}

bool GameApp::Start() {
  eng::WallTime start;
  if (options_.now.empty()) {
    start = eng::SystemClock().UtcNow();
  } else if (!eng::ParseIso8601(options_.now.c_str(), start)) {
    eng::Log::Error(AppLog::NowNotATime, "APP: --now is not an ISO-8601 time from " +
                                             std::string(eng::WallRangeText()) + ": " +
                                             options_.now);
    return false;
  } else if (!eng::InWallRange(start)) {
    eng::Log::Error(
        AppLog::NowOutOfRange,
        "APP: --now " + options_.now + " is outside the accepted range " + eng::WallRangeText());
    return false;
  }
  return StartAt(start);
}

bool GameApp::StartAt(eng::WallTime wallStart) {
  dataDir_ = ResolveDataDir(options_);
  if (dataDir_.empty()) return false;
  std::unique_ptr<eng::Clock> clock;
  if (options_.headless || options_.automation)
    clock = std::make_unique<eng::ManualClock>(wallStart);
  else
    clock = std::make_unique<eng::SystemClock>();
  engine_ = std::make_unique<eng::Engine>(std::move(clock), options_.seed);
  eng::Engine& e = *engine_;
  // The app's one log: what it wrote before this engine, this run's lines and the next run's.
  e.registry().Adopt(eng::Registry::Detached().Share<eng::LogBook>());
  e.app.dataDir = dataDir_;
  if (!options_.resourceDir.empty()) e.app.resourceDir = options_.resourceDir;
  e.app.isEditor = options_.dev;
  e.app.drawsFrames = !options_.headless;
  // A window run gets the device's sound from the frontend's default backend.
  if (options_.headless || options_.automation) platform::UseHeadlessAudio(e);
  services_ = std::make_unique<Services>(e);
  services_->store().SetInitializationFailure(storeInitFailure_);
  services_->haptics().SetHook(hapticsHook_);
  // Without a window nothing is opened: the request is logged and kept for the automation.
  if (options_.headless || options_.automation)
    e.app.openUrl = [urls = &services_->urls()](const std::string& url) { return urls->Open(url); };
  else
    e.app.openUrl = OpenUrlWithSystem;
  // The ad manager reaches the simulated SDK only through this port; the engine owns the adapter
  // and is torn down before the services, so the SDK outlives it.
  e.InstallSys<game::AdsPort>(std::make_unique<AdsAdapter>(e, services_->ads()));
  quitSent_ = false;
  game::scene::RegisterGameScene(e);
  auto& scenes = e.Sys<eng::SceneManager>();
  e.SetActiveScene(game::scene::kGameSceneName);
  scenes.LoadSceneAsync(game::scene::kGameSceneName, false, nullptr);
  if (servicesWatcher_) servicesWatcher_(services_.get());
  return true;
}

void GameApp::Step(float dt) {
  if (!engine_) return;
  eng::EngineScope current(*engine_);  // the services' callbacks reach this run's game
  services_->Pump();
  engine_->Frame(dt);
}

void GameApp::Pause() {
  if (engine_) engine_->SendApplicationPause(true);
}

void GameApp::Resume() {
  if (engine_) engine_->SendApplicationPause(false);
}

void GameApp::Quit() {
  if (!engine_ || quitSent_) return;
  quitSent_ = true;
  engine_->SendApplicationQuit();
}

bool GameApp::Restart() {
  eng::WallTime wall = engine_ ? engine_->clock().UtcNow() : eng::SystemClock().UtcNow();
  Quit();
  Shutdown();
  return StartAt(wall);
}

void GameApp::SetStoreInitFailure(std::optional<platform::InitializationFailureReason> reason) {
  storeInitFailure_ = reason;
  if (services_) services_->store().SetInitializationFailure(reason);
}

void GameApp::SetHapticsHook(std::function<void(platform::HapticImpact)> hook) {
  hapticsHook_ = std::move(hook);
  if (services_) services_->haptics().SetHook(hapticsHook_);
}

void GameApp::SetServicesWatcher(std::function<void(Services*)> watcher) {
  servicesWatcher_ = std::move(watcher);
  if (servicesWatcher_ && services_) servicesWatcher_(services_.get());
}

void GameApp::Shutdown() {
  if (services_ && servicesWatcher_) servicesWatcher_(nullptr);
  // The engine goes first: its components may still talk to the services while torn down.
  engine_.reset();
  services_.reset();
}

}  // namespace app
