// UIBar: a value shown as a label and, optionally, a fill bar (coins, damage per second, the
// castle's hit points).
//
// The owner writes `value` / `maxValue` (directly or through SetValue / SetMaxValue); every frame
// the bar draws them: the fill is value / maxValue, the label is prefix + shortened value
// (+ " / " + shortened maxValue when showMaxValue) + suffix, numbers shortened the one way the
// game shows amounts. When both booster anchors are set the label sits at `posBoosterOn` while
// the damage boost runs and at `posBoosterOff` otherwise, making room for the boost mark.
// Absent parts (no fill, no label, no anchors) are skipped silently.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_rect.h"
#include "engine/ui_widgets.h"

namespace game {

class UIBar : public eng::Cloneable<UIBar> {
 public:
  static constexpr const char* kName = "UIBar";

  eng::Ref<eng::Image> progressBar;  // may be absent
  eng::Ref<eng::Text> label;         // may be absent
  float value = 0.0f;
  float valueAnim = 0.0f;  // used by UIBarAnim only
  float maxValue = 0.0f;
  bool showMaxValue = false;
  std::string prefix;
  std::string suffix;
  eng::Ref<eng::RectTransform> posBoosterOn;   // may be absent
  eng::Ref<eng::RectTransform> posBoosterOff;  // may be absent

  void SetValue(float v) { value = v; }
  void SetMaxValue(float v) { maxValue = v; }

  void Update() override;
  void RemapReferences(const eng::CloneMap& map) override;

  // The label text for an amount: prefix + shortened(amount) + suffix.
  std::string Compose(float amount) const;
  std::string Compose(double amount) const;

 private:
  // The text last written and what it was made from: the label is rebuilt only when one of
  // them changed (or someone else wrote the label), which keeps per-frame refreshes cheap.
  struct Shown {
    float value = 0.0f;
    float maxValue = 0.0f;
    bool showMaxValue = false;
    std::string prefix, suffix, text;
    bool valid = false;
  };
  void RefreshLabel();
  Shown m_shown;
};

}  // namespace game
