// CastlePhase: one stage of a castle — its own hit points and the model shown while it stands.
//
// A castle (castle.h) owns its phases as child objects and shows exactly one of them, the phase
// being fought; the phase's own object is what is shown and hidden. The phase holds only data:
// every rule about hit points (carry-over, falling, paying coins) lives in Castle.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class CastlePhase : public eng::Cloneable<CastlePhase> {
 public:
  float maxHP = 0.0f;                // hit points when fresh (scene data)
  eng::GameObject* model = nullptr;  // the phase's model (scene data); nothing reads it
  float HP = 0.0f;                   // hit points left

  void RemapReferences(const eng::CloneMap& map) override { map.Remap(model); }
};

}  // namespace game
