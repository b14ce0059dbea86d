// NoMoreRocketSlotsWarning: the "no free cell" notice shown when a rocket cannot be placed.
//
// Show() switches `container` on; nothing here hides it again. The scene puts a TimerHider on
// the container, which fades it out and switches it off after a moment.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace game {

class NoMoreRocketSlotsWarning : public eng::Cloneable<NoMoreRocketSlotsWarning> {
 public:
  static constexpr const char* kName = "NoMoreRocketSlotsWarning";

  eng::Ref<eng::GameObject> container;

  void Show() {
    if (container) container->SetActive(true);
  }
  void RemapReferences(const eng::CloneMap& map) override { map.Remap(container); }
};

}  // namespace game
