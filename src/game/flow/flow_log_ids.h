// The game flow's log ids, one enum per subsystem (see LogId in engine/log.h). The names are
// stable: a test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace game {

enum class FlowLog {
  GoToCrystalsShop,
  GoToBoostersShop,
  GoToInAppPurchaseResult,
  ChangeDropped,
  ChangeWaits,
  ChangeGivesWay,
  LevelCompleteClosedByFlow
};
enum class OfflineLog { SecondsAway, PaidOnClose };
enum class TutorialLog { MergeStepShortOfRockets, StepLeftEarly };

constexpr eng::LogId ToLogId(FlowLog e) {
  constexpr std::string_view names[] = {"GAME_FLOW.GO_TO_CRYSTALS_SHOP",
                                        "GAME_FLOW.GO_TO_BOOSTERS_SHOP",
                                        "GAME_FLOW.GO_TO_IN_APP_PURCHASE_RESULT",
                                        "GAME_FLOW.CHANGE_DROPPED",
                                        "GAME_FLOW.CHANGE_WAITS",
                                        "GAME_FLOW.CHANGE_GIVES_WAY",
                                        "GAME_FLOW.LEVEL_COMPLETE_CLOSED_BY_FLOW"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(OfflineLog e) {
  constexpr std::string_view names[] = {"OFFLINE.SECONDS_AWAY", "OFFLINE.PAID_ON_CLOSE"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(TutorialLog e) {
  constexpr std::string_view names[] = {"TUTORIAL.MERGE_STEP_SHORT_OF_ROCKETS",
                                        "TUTORIAL.STEP_LEFT_EARLY"};
  return eng::LogId{names[static_cast<int>(e)]};
}

}  // namespace game
