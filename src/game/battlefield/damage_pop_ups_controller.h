// DamagePopUpsController: the layer of floating damage numbers, fed by rocket hits and laser
// shots.
//
// Show(damage, pos) takes a free pop-up and shows "-" followed by the damage in its shortened
// display form ("-1500", "-12.35k") at the world position. A pop-up is free while its object is
// switched off. When every pop-up is in use, a copy of the first is made below the controller's
// object, switched off, added to `popUpPool` and used, so the pool grows one at a time and only
// when it must. The scene gives at least one pop-up; an empty pool (or one whose pop-ups were all
// destroyed) is a scene error: it is logged and the number is not shown.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "game/battlefield/damage_pop_up.h"

namespace game {

class DamagePopUpsController : public eng::Cloneable<DamagePopUpsController> {
 public:
  static constexpr const char* kName = "DamagePopUpsController";

  std::vector<eng::Ref<DamagePopUp>> popUpPool;  // scene-set, at least one

  void Show(float damageValue, const glm::vec3& pos);
  // The first pop-up that is switched off, or a new copy of the first; null on an empty pool.
  DamagePopUp* GetFreePopUp();

  void RemapReferences(const eng::CloneMap& map) override {
    for (eng::Ref<DamagePopUp>& p : popUpPool) map.Remap(p);
  }
};

}  // namespace game
