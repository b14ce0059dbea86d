/*
 * Builds the simulated devices on the engine's clock and installs the game's haptics, analytics
 * and store ports over them. The advert SDK is only created here; GameApp::StartAt installs its
 * port. Pump then gives adverts, store and haptics their turn, in that order.
 */
#include "app/services.h"

#include "app/analytics_adapter.h"
#include "app/store_adapter.h"

#include "engine/resources.h"
#include "game/services/haptics_port.h"

namespace app {
namespace {

// The game's vibration requests, recorded by the simulated haptics device.
class HapticsAdapter final : public game::HapticsPort {
 public:
  HapticsAdapter(eng::Engine& engine, platform::Haptics& device)
      : game::HapticsPort(engine), device_(device) {}
  void Play(Impact impact) override {
    switch (impact) {
      case Impact::Light: device_.Light(); break;
      case Impact::Medium: device_.Medium(); break;
      case Impact::Heavy: device_.Heavy(); break;
    }
  }

 private:
  platform::Haptics& device_;
};

platform::AdsSimulationConfig AdsConfig(eng::Engine& engine) {
  const nlohmann::json* settings = engine.Sys<eng::Resources>().LoadJson("gamesettings");
  // Checked before indexing because operator[] on a const json object is undefined for an absent
  // key; a missing or malformed document yields the default config.
  if (settings && settings->is_object() && settings->contains("adsSimulation"))
    return platform::AdsSimulationConfig::FromJson((*settings)["adsSimulation"]);
  return {};
}

}  // namespace

Services::Services(eng::Engine& engine)
    : ads_(std::make_unique<platform::AdsSdk>(engine.clock(), AdsConfig(engine))),
      haptics_(std::make_unique<platform::Haptics>(engine.clock())),
      analytics_(std::make_unique<platform::AnalyticsService>(engine.clock(), engine.app.dataDir)),
      store_(std::make_unique<platform::StoreService>(engine.clock(), engine.app.dataDir)),
      urls_(std::make_unique<platform::UrlRecorder>(engine.clock())) {
  // The engine owns these adapters, which keep plain references to the devices, so it must be
  // destroyed before this object.
  engine.InstallSys<game::HapticsPort>(std::make_unique<HapticsAdapter>(engine, *haptics_));
  engine.InstallSys<game::AnalyticsPort>(std::make_unique<AnalyticsAdapter>(engine, *analytics_));
  engine.InstallSys<game::InAppStorePort>(std::make_unique<StoreAdapter>(engine, *store_));
}

void Services::Pump() {
  ads_->Pump();
  store_->Pump();
  haptics_->Pump();
}

}  // namespace app
