// Services: the simulated device services of one run (adverts, store, analytics, haptics) and
// their connection to the game. They live beside the engine, share its clock, and deliver their
// notifications only when pumped — once per frame, before the frame runs — so every callback
// reaches the game on the main thread, never inside the call that started the operation.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "platform/ads/ads_sdk.h"
#include "platform/analytics/analytics_service.h"
#include "platform/haptics/haptics.h"
#include "platform/headless/url_recorder.h"
#include "platform/store/store_service.h"

namespace app {

class Services {
 public:
  // Reads the simulation settings from the "gamesettings" resource and installs the game's
  // ports (haptics, ...) on `engine`.
  explicit Services(eng::Engine& engine);

  void Pump();

  platform::AdsSdk& ads() { return *ads_; }
  platform::Haptics& haptics() { return *haptics_; }
  platform::AnalyticsService& analytics() { return *analytics_; }
  platform::StoreService& store() { return *store_; }
  // The addresses a run without a window was asked to open.
  platform::UrlRecorder& urls() { return *urls_; }

 private:
  std::unique_ptr<platform::AdsSdk> ads_;
  std::unique_ptr<platform::Haptics> haptics_;
  std::unique_ptr<platform::AnalyticsService> analytics_;
  std::unique_ptr<platform::StoreService> store_;
  std::unique_ptr<platform::UrlRecorder> urls_;
};

}  // namespace app
