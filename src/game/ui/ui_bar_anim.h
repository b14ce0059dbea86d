// UIBarAnim: a counter whose label follows falls of its value one unit per frame (the crystal
// counter), with a short scale pulse when amounts arrive.
//
// It replaces the plain bar's per-frame step: the fill and the booster anchors of UIBar are not
// used. On its first frame the label snaps to `value`. Afterwards a fall of `value` is shown
// counting down by 1 per frame; a rise is not shown until updateView() snaps the label or
// addValueView(a) moves the shown amount `a` closer to the value (the reward windows call it for
// each crystal that lands). addValueView pulses the counter (scale 1.12 for 0.1 s); a pulse that
// is running is not restarted; switching the counter off ends a pulse at scale 1.
#pragma once

#include "engine/routine.h"
#include "game/ui/ui_bar.h"

namespace game {

class UIBarAnim : public eng::Cloneable<UIBarAnim, UIBar> {
 public:
  static constexpr const char* kName = "UIBarAnim";
  static constexpr float kPulseScale = 1.12f;
  static constexpr float kPulseSeconds = 0.1f;

  bool anim = false;      // the scale pulse is running
  double oldValue = 0.0;  // the amount the label shows while counting down

  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Snaps the label to the true value.
  void updateView();
  // Moves the shown amount up by `a` (never past the value; 0 snaps to it) and pulses.
  void addValueView(int a);

 private:
  eng::Routine Pulse();
};

}  // namespace game
