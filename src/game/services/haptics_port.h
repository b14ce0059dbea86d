// HapticsPort: how the game asks the device for a vibration. The app installs the device's
// implementation as an engine system (Engine::InstallSys<HapticsPort>); without one, nothing
// vibrates.
#pragma once

#include "engine/engine.h"

namespace game {

class HapticsPort : public eng::System {
 public:
  enum class Impact { Light = 0, Medium = 1, Heavy = 2 };
  using eng::System::System;
  eng::SystemOrder order() const override { return eng::SystemOrder::Services; }
  virtual void Play(Impact impact) = 0;
};

}  // namespace game
