/*
 * Ties a window's time on screen to a state: Enter opens it and Exit closes it. Enter runs the
 * base Enter first and Exit the base Exit last, so the window work lies between the two. Without a
 * UIController the window calls are skipped but the state still changes. Some states name the
 * window's class as a type, others pass kWindow to a search by class name.
 */
#include "game/flow/window_states.h"

#include "engine/log.h"
#include "game/core/game_controller.h"
#include "game/flow/flow_log_ids.h"
#include "game/flow/window_by_name.h"
#include "game/services/reward_window.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/new_rocket_unlocked_window.h"
#include "game/ui/ui_controller.h"
#include "game/ui/upgrade_rocket_window.h"

namespace game {

namespace {
UIController* Ui() {
  return UIController::Instance();
}
}  // namespace

void ShowNewRocketState::Enter() {
  eng::State::Enter();
  if (UIController* ui = Ui()) ui->ShowWindow<NewRocketUnlockedWindow>();
}

void ShowNewRocketState::Exit() {
  if (UIController* ui = Ui()) ui->CloseWindow<NewRocketUnlockedWindow>();
  eng::State::Exit();
}

void UpgradeRocketState::Enter() {
  eng::State::Enter();
  if (UIController* ui = Ui()) {
    ui->ShowWindow<UpgradeRocketWindow>();
    if (InGameUI* hud = ui->GameUI()) hud->HideHeader();
  }
}

void UpgradeRocketState::Exit() {
  if (UIController* ui = Ui()) ui->CloseWindow<UpgradeRocketWindow>();
  eng::State::Exit();
}

void LevelCompleteState::Enter() {
  eng::State::Enter();
  if (UIController* ui = Ui()) {
    // kWindow has to equal the class name without its namespace; after a rename of the class this
    // still compiles and only logs an error.
    ShowWindowNamed(*ui, kWindow);
    ui->ShowHeaderOnly();
  }
}

void LevelCompleteState::Exit() {
  // The conditional in the loop below yields a vector of its own, so the loop walks a copy that
  // OnCloseEvent can't disturb by changing the manager's list; with no manager it is empty.
  UIController* ui = Ui();
  // A window still up was not answered: its own close runs now, so the next castle still loads
  // (its request to return to play gives way to the one leaving this screen).
  for (const eng::Ref<UIBaseWindow>& w : ui ? ui->Windows() : std::vector<eng::Ref<UIBaseWindow>>{})
    if (auto* window = dynamic_cast<LevelCompleteWindow*>(w.get()); window && window->IsShown()) {
      eng::Log::Info(FlowLog::LevelCompleteClosedByFlow,
                     "GAME FLOW: the level-complete window is closed by the flow; its close runs");
      window->OnCloseEvent();
    }
  // Comes after the loop: closing first could leave IsShown() false, and OnCloseEvent would be
  // skipped.
  if (ui) CloseWindowNamed(*ui, kWindow);
  eng::State::Exit();
}

void CrystalsShopState::Enter() {
  eng::State::Enter();
  if (UIController* ui = Ui()) {
    ShowWindowNamed(*ui, kWindow);
    ui->ShowHeader();
  }
}

void CrystalsShopState::Exit() {
  if (UIController* ui = Ui()) CloseWindowNamed(*ui, kWindow);
  eng::State::Exit();
}

void BoostersShopState::Enter() {
  eng::State::Enter();
  if (UIController* ui = Ui()) {
    ShowWindowNamed(*ui, kWindow);
    ui->ShowHeader();
  }
}

void BoostersShopState::Exit() {
  if (UIController* ui = Ui()) CloseWindowNamed(*ui, kWindow);
  eng::State::Exit();
}

void InAppPurchaseResultState::Enter() {
  eng::State::Enter();
  if (UIController* ui = Ui()) {
    ShowWindowNamed(*ui, kWindow);
    ui->ShowHeader();
  }
}

void InAppPurchaseResultState::Exit() {
  if (UIController* ui = Ui()) CloseWindowNamed(*ui, kWindow);
  eng::State::Exit();
}

void RateMeState::Enter() {
  eng::State::Enter();
  if (UIController* ui = Ui()) ShowWindowNamed(*ui, kWindow);
  // Outside the UI test, so the game is saved even when no window can be shown.
  if (GameController* c = gc()) c->Save();
}

void RateMeState::Exit() {
  if (UIController* ui = Ui()) CloseWindowNamed(*ui, kWindow);
  eng::State::Exit();
}

void SettingsState::Enter() {
  eng::State::Enter();
  // Unlike the shops, this leaves the header as it is.
  if (UIController* ui = Ui()) ShowWindowNamed(*ui, kWindow);
}

void SettingsState::Exit() {
  if (UIController* ui = Ui()) CloseWindowNamed(*ui, kWindow);
  eng::State::Exit();
}

}  // namespace game
