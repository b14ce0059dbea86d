// The game flow's log ids, one enum per subsystem (see LogId in engine/log.h). The names are
// stable: a test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace game {

#define TB_FLOW_LOG_IDS(X)                                             \
  X(GoToCrystalsShop, "GAME_FLOW.GO_TO_CRYSTALS_SHOP")                 \
  X(GoToBoostersShop, "GAME_FLOW.GO_TO_BOOSTERS_SHOP")                 \
  X(GoToInAppPurchaseResult, "GAME_FLOW.GO_TO_IN_APP_PURCHASE_RESULT") \
  X(ChangeDropped, "GAME_FLOW.CHANGE_DROPPED")                         \
  X(ChangeWaits, "GAME_FLOW.CHANGE_WAITS")                             \
  X(ChangeGivesWay, "GAME_FLOW.CHANGE_GIVES_WAY")                      \
  X(LevelCompleteClosedByFlow, "GAME_FLOW.LEVEL_COMPLETE_CLOSED_BY_FLOW")
TB_LOG_IDS(FlowLog, TB_FLOW_LOG_IDS)

#define TB_OFFLINE_LOG_IDS(X)            \
  X(SecondsAway, "OFFLINE.SECONDS_AWAY") \
  X(PaidOnClose, "OFFLINE.PAID_ON_CLOSE")
TB_LOG_IDS(OfflineLog, TB_OFFLINE_LOG_IDS)

#define TB_TUTORIAL_LOG_IDS(X)                                       \
  X(MergeStepShortOfRockets, "TUTORIAL.MERGE_STEP_SHORT_OF_ROCKETS") \
  X(StepLeftEarly, "TUTORIAL.STEP_LEFT_EARLY")
TB_LOG_IDS(TutorialLog, TB_TUTORIAL_LOG_IDS)

}  // namespace game
