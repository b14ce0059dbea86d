// EffectPulse: a short swell-and-fade of a drawn effect (a flash, a shock ring, a beam), then off.
//
// Play() switches the object on and runs the pulse from its start: over `duration` seconds the
// object's local scale goes from `fromScale` to `toScale` (fast at first, easing out; or late,
// with `scaleLate`) and every mesh below it fades from `fromAlpha` to `toAlpha` of its own
// colours (slowly at first, so the flash reads before it goes); the glow fades with it. At the
// end the object switches itself off, unless `deactivateAtEnd` is false (a pooled beam whose
// Disabler frees it). `playOnEnable` replays the pulse whenever the object is switched on.
//
// A pulse only changes how an effect is drawn: it takes no random numbers and touches no game
// state, so runs with and without it are the same run.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/ui_rect.h"

namespace eng {
class GameObject;
}

namespace game {

class EffectPulse : public eng::Cloneable<EffectPulse> {
 public:
  static constexpr const char* kName = "EffectPulse";

  float duration = 0.3f;  // seconds
  glm::vec3 fromScale{1.0f};
  glm::vec3 toScale{1.0f};
  float fromAlpha = 1.0f;  // × each mesh's own alpha and glow
  float toAlpha = 0.0f;
  // Flashes swell fast and ease out; a beam keeps its body and thins fast at the end (true).
  bool scaleLate = false;
  bool playOnEnable = false;
  bool deactivateAtEnd = true;

  // Every pulse on `root` and below it, from their start (inactive ones too).
  static void PlayAll(eng::GameObject* root);

  void Play();
  bool playing() const { return playing_.value; }
  float elapsed() const { return elapsed_.value; }
  glm::vec3 ScaleAt(float seconds) const;
  float AlphaAt(float seconds) const;

  void OnEnable() override;
  void Update() override;

 private:
  struct Look {
    eng::Ref<eng::MeshRenderer> mesh;
    glm::vec4 color1{1.0f};
    glm::vec4 color2{1.0f};
    bool gradient = false;
    glm::vec4 emission{0.0f};
  };
  void Restart();
  void Apply();
  // The meshes' own colours, taken the first time (a clone takes its own).
  void TakeLooks();

  eng::NotCloned<float> elapsed_;
  eng::NotCloned<bool> playing_;
  eng::NotCloned<bool> looksTaken_;
  eng::NotCloned<std::vector<Look>> looks_;
};

}  // namespace game
