// AnalyticsPort: how the game hands named custom events to the analytics event service.
//
// The app installs the device's implementation as an engine system
// (engine.InstallSys<AnalyticsPort>(...)) and the analytics component finds it with
// engine().FindSys<AnalyticsPort>(). Without one installed, events go nowhere.
//
// An event carries string parameters or none at all; "none" (nullopt) and an empty map are two
// different events for the service, and both are passed on as given. The service's answer is not
// looked at: a failure there never reaches the game.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/engine.h"

namespace game {

class AnalyticsPort : public eng::System {
 public:
  using Params = std::map<std::string, std::string>;
  using eng::System::System;
  eng::SystemOrder order() const override { return eng::SystemOrder::Services; }

  virtual void CustomEvent(const std::string& name, const std::optional<Params>& params) = 0;
};

}  // namespace game
