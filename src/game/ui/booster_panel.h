// BoosterPanel: a readout of one permanent booster's current value (the right-hand panel).
//
// Every frame it asks the booster manager for the value of `m_type` at the player's level. The
// laser shows its damage as a shortened amount ("1500", "12.5k"); the percentage boosters show
// "+" and the value as a plain decimal ("+2", "+1.5") followed by `sufix` (for example "%").
// Without a label, controller or booster manager it shows nothing and reports nothing.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"
#include "game/battlefield/booster_data.h"

namespace game {

class BoosterManager;

class BoosterPanel : public eng::Cloneable<BoosterPanel> {
 public:
  static constexpr const char* kName = "BoosterPanel";

  // ---- scene-set ----
  BoostersType m_type = BoostersType::Rocket;
  std::string sufix;
  eng::Ref<eng::Text> m_label;

  // The text shown for `multiplier` of `type`.
  static std::string Format(BoostersType type, float multiplier, const std::string& sufix);

  void Update() override;
  void RemapReferences(const eng::CloneMap& map) override { map.Remap(m_label); }

 private:
  eng::Ref<BoosterManager> boosterManager;  // fetched from the game controller on first use
  // What the label was last made from; it is rebuilt only when that changes (or someone else
  // wrote the label), so the per-frame refresh costs no allocation.
  float m_shownMultiplier = 0.0f;
  BoostersType m_shownType = BoostersType::Laser;
  std::string m_shownSufix, m_shownText;
  bool m_shownValid = false;
};

}  // namespace game
