// DamagePopUp: one floating damage number on the pop-up layer.
//
// Show(pos, msg) keeps the world position, writes the text into the label on the same object
// (looked up once) and switches the object on. When it comes on it caches the main camera and
// puts itself at that camera's screen point of the position; every fixed step the position
// drifts by `velocity` (world units per second) and the number is put where the new point lands
// on screen. Nothing here switches it off: a Disabler on the same object does, which frees it for
// the controller's pool. Without a camera the number stays where it is (logged when shown).
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"
#include "game/battlefield/disabler.h"

namespace game {

class DamagePopUp : public eng::Cloneable<DamagePopUp> {
 public:
  static constexpr const char* kName = "DamagePopUp";

  glm::vec3 velocity{0.0f};     // world units per second (scene-set)
  // Over its last `fadeTime` seconds (as its Disabler counts them) the number fades out.
  float fadeTime = 0.0f;
  glm::vec3 m_pos{0.0f};        // the number's current world position
  eng::Ref<eng::Text> m_txt;    // the label on this object, cached
  eng::Ref<eng::Camera> m_cam;  // the main camera, cached
  eng::Ref<Disabler> m_life;    // the Disabler on this object, cached

  void Show(const glm::vec3& pos, const std::string& msg);

  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;
  void RemapReferences(const eng::CloneMap& map) override {
    map.Remap(m_txt);
    map.Remap(m_cam);
    map.Remap(m_life);
  }

 private:
  // Puts the number at the camera's screen point of m_pos; false without a camera.
  bool Place();
};

}  // namespace game
