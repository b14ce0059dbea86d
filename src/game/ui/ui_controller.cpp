/*
 * Finds the windows, the in-game UI and the tutorial overlay below its object and forwards show
 * and hide requests to them. Awake gathers the references and subscribes to the event for full
 * rocket slots; Start then brings up the header and footer. Later requests do nothing for a part
 * that is absent, so callers need not check first.
 */
#include "game/ui/ui_controller.h"

#include "engine/ui_canvas.h"
#include "game/battlefield/damage_pop_ups_controller.h"
#include "game/core/event_manager.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/no_more_rocket_slots_warning.h"
#include "game/ui/tutorial.h"

namespace game {

void UIController::Awake() {
  Singleton<UIController>::Awake();
  m_windows.clear();
  // Passing false leaves out windows on inactive objects, which then get neither Setup nor an
  // entry in the list. The two lookups after the loop pass true, so an overlay that starts
  // switched off is still found.
  for (UIBaseWindow* w : gameObject()->GetComponentsInChildren<UIBaseWindow>(false)) {
    w->Setup(this);
    m_windows.emplace_back(w);
  }
  m_gameUI = gameObject()->GetComponentInChildren<InGameUI>(true);
  m_tutorial = gameObject()->GetComponentInChildren<game::Tutorial>(true);
  EventManager::StartListening(GameEvent::NO_MORE_SLOTS,
                               Listener(this, &UIController::ShowNoMoreRocketSlotsWarning));
}

void UIController::Start() {
  ShowHeader();
  ShowFooter();
}

// The display parts are assumed present in the scene; a missing one is skipped rather than
// followed, so a partial overlay (tests, tools) cannot crash the game.
void UIController::ShowHeader() {
  if (InGameUI* ui = GameUI()) ui->ShowHeader();
}

void UIController::HideHeader() {
  if (InGameUI* ui = GameUI()) ui->HideHeader();
}

void UIController::ShowFooter() {
  if (InGameUI* ui = GameUI()) ui->ShowFooter();
}

void UIController::HideFooter() {
  if (InGameUI* ui = GameUI()) ui->HideFooter();
}

// Leaves the damage pop-ups as they are, unlike ShowGameUI and HideGameUI.
void UIController::ShowHeaderOnly() {
  InGameUI* ui = GameUI();
  if (!ui) return;
  ui->ShowHeader();
  ui->HideBuildingHP();
  ui->HideFooter();
}

void UIController::ShowGameUI() {
  // Comes before the null check, so the pop-ups are switched on even when there is no in-game UI.
  ShowDamagePopUps();
  InGameUI* ui = GameUI();
  if (!ui) return;
  ui->ShowHeader();
  ui->ShowFooter();
  ui->ShowBuildingHP();
}

void UIController::HideGameUI() {
  HideDamagePopUps();
  HideAll();
}

// Covers the header, footer and building HP but not the damage pop-ups, which HideGameUI switches
// off separately.
void UIController::HideAll() {
  InGameUI* ui = GameUI();
  if (!ui) return;
  ui->HideHeader();
  ui->HideFooter();
  ui->HideBuildingHP();
}

void UIController::Enable3DFooter(bool value) {
  if (value) {
    ShowFooter();
  } else {
    HideFooter();
  }
}

void UIController::ShowTutorial() {
  if (game::Tutorial* t = Tutorial()) t->gameObject()->SetActive(true);
}

void UIController::HideTutorial() {
  if (game::Tutorial* t = Tutorial()) t->gameObject()->SetActive(false);
}

void UIController::ShowDamagePopUps() {
  SetDamagePopUpsShown(true);
}
void UIController::HideDamagePopUps() {
  SetDamagePopUpsShown(false);
}

// Looked up on each call rather than cached; null when the pop-ups object is unset or has no such
// component.
game::DamagePopUpsController* UIController::DamagePopUpsController() const {
  return damagePopUps ? damagePopUps->GetComponent<game::DamagePopUpsController>() : nullptr;
}

void UIController::SetDamagePopUpsShown(bool shown) {
  if (!damagePopUps) return;
  // Only the Canvas component is switched. The object's own active state is left alone, so hiding
  // the pop-ups does not deactivate their controller.
  if (eng::Canvas* canvas = damagePopUps->GetComponent<eng::Canvas>()) canvas->SetEnabled(shown);
}

// Runs as the NO_MORE_SLOTS listener registered in Awake; the event's arguments are ignored.
void UIController::ShowNoMoreRocketSlotsWarning(const EventArgs* /*parameters*/) {
  if (noMoreRocketSlotsWarning) noMoreRocketSlotsWarning->Show();
}

}  // namespace game
