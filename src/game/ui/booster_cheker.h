// BoosterCheker: the damage-boost mark beside the damage-per-second bar.
//
// Every frame its icon and label are drawn while the game controller's damage boost is active
// and hidden otherwise (the graphics are enabled and disabled; their objects stay active).
// Absent parts are skipped.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

namespace game {

class BoosterCheker : public eng::Cloneable<BoosterCheker> {
 public:
  static constexpr const char* kName = "BoosterCheker";

  // ---- scene-set ----
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Text> label;

  void Update() override;
  void RemapReferences(const eng::CloneMap& map) override {
    map.Remap(icon);
    map.Remap(label);
  }
};

}  // namespace game
