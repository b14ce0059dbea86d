// Langolier: the kill zone. Whatever collider enters its trigger volume has its object
// destroyed (at the end of the frame); a rocket destroyed this way never explodes and deals no
// damage. The zone never destroys its own object.
#pragma once

#include "engine/component.h"

namespace game {

class Langolier : public eng::Cloneable<Langolier> {
 public:
  void OnTriggerEnter(eng::Collider* other) override;
};

}  // namespace game
