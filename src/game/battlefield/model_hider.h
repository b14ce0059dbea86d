// ModelHider: keeps `model` switched on exactly while it stands higher than `topBorder`.
//
// Every frame the model's world height is compared with the border's; equal heights count as
// not above, so the model is off there. `bottomBorder` is kept for the scene but not consulted.
// The hider should sit on an object other than the model, or switching the model off would stop
// the hider too. A missing model or border is a scene error: logged once, then nothing happens.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace game {

class ModelHider : public eng::Cloneable<ModelHider> {
 public:
  static constexpr const char* kName = "ModelHider";

  eng::Ref<eng::GameObject> model;
  eng::Ref<eng::GameObject> topBorder;
  eng::Ref<eng::GameObject> bottomBorder;

  void Update() override;
  void RemapReferences(const eng::CloneMap& map) override {
    map.Remap(model);
    map.Remap(topBorder);
    map.Remap(bottomBorder);
  }

 private:
  bool m_reported = false;  // the scene error is logged once, not every frame
};

}  // namespace game
