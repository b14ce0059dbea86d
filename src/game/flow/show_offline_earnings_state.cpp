#include "game/flow/show_offline_earnings_state.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "game/core/game_controller.h"
#include "game/flow/flow_log_ids.h"
#include "game/ui/offline_earnings_window.h"
#include "game/ui/ui_controller.h"

namespace game {

float ShowOfflineEarningsState::Reward(int seconds, float baseDps) {
  // Exactly 60 seconds still pays nothing; the negated comparison also turns away a NaN rate.
  if (seconds <= kMinSeconds || !(baseDps > 0.0f)) return 0.0f;
  // At 10 damage per second, 3600 s pays 3600 * 10 * 0.125 = 4500, while 100000 s is capped to
  // 28800 and pays 36000.
  return static_cast<float>(std::min(seconds, maxSeconds)) * baseDps * kRate;
}

void ShowOfflineEarningsState::Enter() {
  eng::State::Enter();
  GameController* c = gc();
  if (!c) return;
  // Counted from the last save, or from the end of time away already paid if that is later: a
  // device clock set forward and back again must not pay the same hours twice.
  const int seconds = c->UnpaidSecondsAway();
  const float reward = Reward(seconds, c->BaseDPS());
  if (reward > 0.0f) {
    c->offlineReward = reward;
    c->SettleTimeAway(std::min(seconds, maxSeconds));
    if (UIController* ui = UIController::Instance()) ui->ShowWindow<OfflineEarningsWindow>();
    c->Save();
  } else {
    c->GoToGame();
  }
  eng::Log::Info(OfflineLog::SecondsAway, "SECONDS " + std::to_string(c->SecondsSinceLastSave()));
}

void ShowOfflineEarningsState::Exit() {
  // An offer still open when the flow leaves the screen is paid as it stands, never dropped.
  if (GameController* c = gc(); c && c->offlineReward > 0.0f) {
    eng::Log::Info(OfflineLog::PaidOnClose,
                   "GAME FLOW: the offline reward still offered is paid as its screen closes");
    c->TakeOfflineRewardOnly(1.0f);
  }
  if (UIController* ui = UIController::Instance()) ui->CloseWindow<OfflineEarningsWindow>();
  eng::State::Exit();
}

}  // namespace game
