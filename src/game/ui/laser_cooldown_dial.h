// LaserCooldownDial: the laser's cooldown, drawn on the castle where the last shot hit.
//
// While the laser cools down (its `cooldownTimer` above 0) a ring stands over the point the last
// shot hit and fills clockwise from empty at the shot to whole when the laser may fire again; then
// it is gone. It reads the laser's own timer every frame, so what it shows is the real cooldown
// (the laser's `cooldownTime` from the scene, whatever boosts or ticks did to the timer). It lives
// on the damage pop-up layer, so it shows and hides with the play screen's pop-ups.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

namespace game {

class LaserStrike;

class LaserCooldownDial : public eng::Cloneable<LaserCooldownDial> {
 public:
  static constexpr const char* kName = "LaserCooldownDial";

  eng::Ref<eng::GameObject> dial;  // shown only while the laser cools down
  eng::Ref<eng::Image> fill;       // radial fill: the part of the cooldown already gone
  eng::Ref<LaserStrike> laser;     // found through the game controller when not set

  // The share of the cooldown that has passed, 0 at a shot to 1 when the laser is ready; 1 while
  // there is no laser.
  float Progress();

  void Update() override;

 private:
  LaserStrike* Laser();
};

}  // namespace game
