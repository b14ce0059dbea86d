#include "game/battlefield/drop_highlight.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render.h"

namespace game {
namespace {

constexpr float kTwoPi = 6.28318530718f;
// The ring sits a hair above the floor so the slot's own socket never hides it.
constexpr float kRingLift = 0.14f;
constexpr float kRingHeight = 0.6f;    // of the ring's unit torus, flattened
constexpr float kGlowWidening = 1.25f;  // the column around a merge partner, wider than it

void SetShown(eng::MeshRenderer* r, bool on) {
  if (r) r->gameObject()->SetActive(on);
}

// A flat colour that also glows, so the marker reads in the shade of every castle's board.
eng::Material Lit(const glm::vec4& color) {
  eng::Material m(color);
  m.SetColor(eng::Material::kEmission, glm::vec4(glm::vec3(color) * 0.6f, 1.0f));
  return m;
}

}  // namespace

void DropHighlight::Show(const glm::vec3& foot, float height, Kind kind, bool onPad) {
  const bool changed = !shown_ || kind != kind_ || foot != foot_;
  onPad_ = onPad;
  shown_ = true;
  kind_ = kind;
  foot_ = foot;
  height_ = height;
  if (changed) phase_ = 0.0f;
  Apply();
}

void DropHighlight::Hide() {
  shown_ = false;
  SetShown(ring, false);
  SetShown(glow, false);
}

void DropHighlight::Update() {
  if (!shown_) return;
  phase_ = std::fmod(phase_ + engine().time().deltaTime / kPulsePeriod, 1.0f);
  Apply();
}

void DropHighlight::Apply() {
  const float breath = 1.0f + kPulseDepth * std::sin(kTwoPi * phase_);
  const float width = onPad_ ? padWidth : slotWidth;
  const glm::vec4 color = kind_ == Kind::Merge   ? mergeColor
                          : kind_ == Kind::Pad     ? padColor
                          : kind_ == Kind::Refused ? refusedColor
                                                   : moveColor;
  if (ring) {
    SetShown(ring, true);
    eng::Transform* t = ring->transform();
    t->SetPosition(foot_ + glm::vec3(0.0f, kRingLift, 0.0f));
    t->SetLocalScale(glm::vec3(width * breath, width * kRingHeight, width * breath));
    ring->material = Lit(color);
  }
  if (glow) {
    const bool merge = kind_ == Kind::Merge;
    SetShown(glow, merge);
    if (merge) {
      eng::Transform* t = glow->transform();
      t->SetPosition(foot_ + glm::vec3(0.0f, 0.5f * height_, 0.0f));
      const float across = width * kGlowWidening * breath;
      t->SetLocalScale(glm::vec3(across, height_, across));
      glm::vec4 c = color;
      c.a *= 0.35f + 0.15f * std::sin(kTwoPi * phase_);
      glow->material = Lit(c);
    }
  }
}

void DropHighlight::RemapReferences(const eng::CloneMap& map) {
  map.Remap(ring);
  map.Remap(glow);
}

}  // namespace game
