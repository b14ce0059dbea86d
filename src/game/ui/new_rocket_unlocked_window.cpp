/*
 * Fills the window with the catalog entry whose index is the stored level, and chooses the next
 * state when the button is pressed. Show runs the base window first and then the fill, so each
 * showing reads the level afresh. The button's listener, added in Awake and removed in OnDestroy,
 * leads to a tutorial step or to play.
 */
#include "game/ui/new_rocket_unlocked_window.h"

#include <string>

#include "engine/log.h"
#include "game/battlefield/rocket_manager.h"
#include "game/core/game_controller.h"
#include "game/flow/tutorial_states.h"
#include "game/ui/rocket_preview.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_log_ids.h"

namespace game {

void NewRocketUnlockedWindow::Awake() {
  UIBaseWindow::Awake();
  if (btnOk) m_okListener = btnOk->onClick.AddListener([this] { TakeNewRocket(); });
}

void NewRocketUnlockedWindow::OnDestroy() {
  UIBaseWindow::OnDestroy();
  // The listener captures `this`, so it must not stay on a button that outlives the window.
  if (btnOk && m_okListener) btnOk->onClick.RemoveListener(m_okListener);
}

GameController* NewRocketUnlockedWindow::Controller() {
  if (!m_gameController) m_gameController = GameController::Instance();
  return m_gameController.get();
}

void NewRocketUnlockedWindow::Show() {
  UIBaseWindow::Show();
  ShowNewRocket();
}

void NewRocketUnlockedWindow::ShowNewRocket() {
  GameController* gc = Controller();
  if (!gc) return;
  RocketManager* rockets = gc->GetRocketManager();
  const int level = gc->Level();
  const RocketData* entry = rockets ? rockets->CatalogEntry(level) : nullptr;
  if (!entry) {
    eng::Log::Error(
        RocketWindowsLog::NewRocketUnknown,
        "NEW ROCKET WINDOW: rocket " + std::to_string(level) + " is not in the catalog");
    return;
  }
  // Runs only once the entry is known, so a level outside the catalog leaves the earlier contents
  // standing.
  DestroyFirstChild(modelContainer.get());
  if (nameLabel) nameLabel->text = entry->name;
  if (eng::GameObject* model = InstantiateRocketPreview(rockets, level, modelContainer.get()))
    model->transform().SetRotation(glm::quat(glm::vec3(kPreviewTiltRadians, 0.0f, 0.0f)));
  if (damageLabel) damageLabel->value = entry->damage;
}

void NewRocketUnlockedWindow::TakeNewRocket() {
  GameController* gc = Controller();
  if (!gc) return;
  // Level 1 takes its tutorial step whatever the laser's boost is.
  if (gc->Level() == 1) {
    gc->ChangeState<TutorialStep03State>();
  } else if (gc->Level() == 2 && gc->LaserDamageBoost() == 1.0f) {
    // Level 2 without a laser yet: the boosters part of the tutorial.
    gc->ChangeState<TutorialTapToUpgradeShopState>();
  } else {
    gc->GoToGame();
  }
}

}  // namespace game
