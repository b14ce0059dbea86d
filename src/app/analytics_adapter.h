// AnalyticsAdapter: the game's AnalyticsPort over the simulated analytics event service
// (platform::AnalyticsService), which writes each event as one JSON line in the data directory.
//
// Install it on the engine of a run:
//   engine.InstallSys<game::AnalyticsPort>(
//       std::make_unique<app::AnalyticsAdapter>(engine, services.analytics()));
// The service must outlive the adapter (the engine is torn down before the services). An event
// without a parameter map stays one without ("params": null), an empty map stays empty ({}).
#pragma once

#include "game/services/analytics_port.h"
#include "platform/analytics/analytics_service.h"

namespace app {

class AnalyticsAdapter final : public game::AnalyticsPort {
 public:
  AnalyticsAdapter(eng::Engine& engine, platform::AnalyticsService& service)
      : game::AnalyticsPort(engine), service_(service) {}

  void CustomEvent(const std::string& name, const std::optional<Params>& params) override;

 private:
  platform::AnalyticsService& service_;
};

}  // namespace app
