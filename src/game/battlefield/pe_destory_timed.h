// PEDestoryTimed: a marker left on some particle-effect objects. It does nothing: its first-frame
// and per-frame hooks are empty on purpose, and the effects it sits on are switched off by a
// Disabler (or by their owner) instead.
#pragma once

#include "engine/component.h"

namespace game {

class PEDestoryTimed : public eng::Cloneable<PEDestoryTimed> {
 public:
  static constexpr const char* kName = "PEDestoryTimed";

  void Start() override {}
  void Update() override {}
};

}  // namespace game
