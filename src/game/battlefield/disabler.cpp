#include "game/battlefield/disabler.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace game {

namespace {
// Sixty frames of 1/60 s leave a float residue of a few 1e-7; without this slack a one-second
// timer would run a frame long.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

void Disabler::OnEnable() {
  timer = time;
}

void Disabler::Update() {
  timer -= engine().time().deltaTime;
  if (timer <= kTimeSlack) gameObject()->SetActive(false);
}

}  // namespace game
