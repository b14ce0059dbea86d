/*
 * Shows a damage number by taking an idle pop-up from the pool, or growing the pool by one copy,
 * and handing it the text and position. Showing switches the pop-up on, which is also what marks
 * it as taken.
 */
#include "game/battlefield/damage_pop_ups_controller.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/core/double_extension.h"

namespace game {

void DamagePopUpsController::Show(float damageValue, const glm::vec3& pos) {
  DamagePopUp* popUp = GetFreePopUp();
  if (!popUp) return;
  // Built by appending: `"-" + string` trips a false -Wrestrict in GCC 12 at -O3.
  std::string msg = "-";
  msg += DoubleExtension::ToShortenedString(damageValue);
  popUp->Show(pos, msg);
}

DamagePopUp* DamagePopUpsController::GetFreePopUp() {
  DamagePopUp* first = nullptr;
  for (const eng::Ref<DamagePopUp>& p : popUpPool) {
    if (!p) continue;  // destroyed by someone else: passed over
    // Remembered during the search because it becomes the template if no live pop-up is free.
    if (!first) first = p.get();
    if (!p->gameObject()->activeSelf()) return p.get();
  }
  if (!first) {
    eng::Log::Error(EffectsLog::NoPopUpToShow,
                    "DAMAGE POP UPS: '" + gameObject()->name +
                        "' has no pop-up to show or to copy; the number is not shown");
    return nullptr;
  }
  eng::GameObject* copy = engine().Instantiate(first->gameObject(), transform(), false);
  // Switched off so that Show really changes its state, which runs OnEnable and places the number.
  copy->SetActive(false);
  DamagePopUp* popUp = copy->GetComponent<DamagePopUp>();
  popUpPool.emplace_back(popUp);
  return popUp;
}

}  // namespace game
