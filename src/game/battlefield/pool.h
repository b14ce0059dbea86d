// Pool: a small pool of scene objects (the laser's beam effects) in which an inactive object
// counts as free.
//
// On its first frame the pool takes every child of its own object, switches it off and lists it
// in `objects`, in child order. GetObject hands out the last listed object that is not active in
// the scene, switched on; when every one is in use it instantiates a copy of the first, makes it
// a child of the pool's object and lists it too, so the pool grows by one only when it must.
// Objects are never switched off by the pool: each must switch itself off when its effect is
// over (a Disabler on it).
//
// Listed objects that were destroyed are passed over (the copy is made of the first one still
// there); a pool with nothing left to copy logs an error and hands out nothing, and callers skip
// their effect.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace game {

class Pool : public eng::Cloneable<Pool> {
 public:
  static constexpr const char* kName = "Pool";

  std::vector<eng::Ref<eng::GameObject>> objects;

  void Start() override;
  // A free object, switched on; null (with an error logged) when there is nothing to copy.
  eng::GameObject* GetObject();

  void RemapReferences(const eng::CloneMap& map) override {
    for (eng::Ref<eng::GameObject>& o : objects) map.Remap(o);
  }
};

}  // namespace game
