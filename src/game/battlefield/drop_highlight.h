// DropHighlight: shows, while a rocket is carried, where a release would put it.
//
// One marker serves the whole board. The dragged cell tells it the slot or pad its drop rule has
// chosen and what a release there would do: a ring on the floor around a slot (move or swap) or
// a pad, in a colour of its own for each, and for a rocket of the same level a glowing column
// around that rocket as well (a merge). A choice the release would refuse (an occupied pad, a
// rocket on a pad, the top level) shows a darker ring, so the player sees why nothing happens.
// The ring breathes gently while shown; nothing of it has a collider.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"

namespace eng {
class GameObject;
class MeshRenderer;
}  // namespace eng

namespace game {

class DropHighlight : public eng::Cloneable<DropHighlight> {
 public:
  enum class Kind { Move, Merge, Pad, Refused };

  static constexpr float kPulsePeriod = 0.8f;  // seconds of one breath of the ring
  static constexpr float kPulseDepth = 0.08f;  // of the ring's size

  // ---- scene-set ----
  eng::MeshRenderer* ring = nullptr;  // unit ring lying on the floor, scaled to the target
  eng::MeshRenderer* glow = nullptr;  // unit column standing on the floor, shown for merges
  glm::vec4 moveColor{1.0f};
  glm::vec4 mergeColor{1.0f};
  glm::vec4 padColor{1.0f};
  glm::vec4 refusedColor{1.0f};
  float slotWidth = 1.0f;  // world width of the ring around a slot
  float padWidth = 1.0f;   // and around a pad

  // Shows the marker around a slot or (`onPad`) a pad whose foot is at `foot` (world); `height`
  // is how tall the merge partner stands.
  void Show(const glm::vec3& foot, float height, Kind kind, bool onPad);
  void Hide();

  bool shown() const { return shown_; }
  Kind kind() const { return kind_; }
  bool onPad() const { return onPad_; }
  glm::vec3 foot() const { return foot_; }

  void Update() override;
  void RemapReferences(const eng::CloneMap& map) override;

 private:
  void Apply();

  bool shown_ = false;
  Kind kind_ = Kind::Move;
  bool onPad_ = false;
  glm::vec3 foot_{0.0f};
  float height_ = 1.0f;
  float phase_ = 0.0f;
};

}  // namespace game
