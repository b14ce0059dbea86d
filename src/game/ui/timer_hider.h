// TimerHider: fades its object out over `time` seconds and then switches it off.
//
// Each time the object becomes active the fade starts again from fully opaque. The fade drives
// the object's CanvasGroup alpha when it has one, else the alpha of its Graphic (colour kept);
// with neither, the object is simply switched off after `time`. The faded alpha is kept within
// 0..1, and a `time` of 0 or less hides the object on its next frame.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_widgets.h"

namespace game {

class TimerHider : public eng::Cloneable<TimerHider> {
 public:
  static constexpr const char* kName = "TimerHider";

  float time = 1.0f;                       // seconds of the fade
  eng::Ref<eng::CanvasGroup> canvasGroup;  // found on the own object at creation
  eng::Ref<eng::Graphic> graphic;          // found on the own object at creation
  float timer = 0.0f;                      // seconds left
  glm::vec4 tmpColor{1.0f};

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void RemapReferences(const eng::CloneMap& map) override {
    map.Remap(canvasGroup);
    map.Remap(graphic);
  }

 private:
  void SetAlpha(float alpha);
};

}  // namespace game
