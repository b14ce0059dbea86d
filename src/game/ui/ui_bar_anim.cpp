#include "game/ui/ui_bar_anim.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/transform.h"

namespace game {

void UIBarAnim::Start() {
  updateView();
}

void UIBarAnim::Update() {
  if (oldValue > value) {
    oldValue = std::max(oldValue - 1.0, static_cast<double>(value));
    if (label) label->text = Compose(oldValue);
  }
}

void UIBarAnim::updateView() {
  if (label) label->text = Compose(value);
  valueAnim = value;
  oldValue = value;
}

void UIBarAnim::addValueView(int a) {
  if (a == 0) {
    valueAnim = value;
  } else {
    valueAnim = std::min(value, valueAnim + static_cast<float>(a));
  }
  if (label) label->text = Compose(valueAnim);
  // A hidden counter has nothing to pulse, and a routine cannot run on it.
  if (!anim && gameObject()->activeInHierarchy()) StartCoroutine(Pulse());
}

void UIBarAnim::OnDisable() {
  // Switching the counter off ends the pulse routine before it can undo itself; undo it here so
  // the counter is not left enlarged and the next pulse is not refused forever.
  if (anim) {
    transform()->SetLocalScale({1.0f, 1.0f, 0.0f});
    anim = false;
  }
}

eng::Routine UIBarAnim::Pulse() {
  anim = true;
  transform()->SetLocalScale({kPulseScale, kPulseScale, 0.0f});
  co_await eng::WaitForSeconds{kPulseSeconds};
  transform()->SetLocalScale({1.0f, 1.0f, 0.0f});
  anim = false;
}

}  // namespace game
