// The game core's log ids, one enum per subsystem (see LogId in engine/log.h). The names are
// stable: a test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace game {

// Each list is a macro that takes another macro, X, and applies it to one (enumerator, text) pair
// per log id, so the name used in code and the stable name stay side by side. To add an id, add an
// X(...) row. In the longer lists below, every row but the last must end in a backslash, or the
// macro stops there and the rest is parsed as ordinary code. A // comment inside a list would
// swallow the rows after it, because continued lines are joined before comments are removed.
#define TB_EVENT_BUS_LOG_IDS(X) X(NoEventManager, "EVENT_BUS.NO_EVENT_MANAGER")
// Hands the list to TB_LOG_IDS under the enum's name; callers then pass
// EventBusLog::NoEventManager as the first argument of eng::Log::Error. Renaming an enumerator
// breaks those callers at compile time, while a changed text compiles and is noticed only by
// whatever matches it.
TB_LOG_IDS(EventBusLog, TB_EVENT_BUS_LOG_IDS)

#define TB_CONTROLLER_LOG_IDS(X)                           \
  X(SecondController, "GAME_CONTROLLER.SECOND_CONTROLLER") \
  X(AddStates, "GAME_CONTROLLER.ADD_STATES")               \
  X(NewRocket, "GAME_CONTROLLER.NEW_ROCKET")               \
  X(NoRocketManager, "GAME_CONTROLLER.NO_ROCKET_MANAGER")  \
  X(Restart, "GAME_CONTROLLER.RESTART")                    \
  X(Quit, "GAME_CONTROLLER.QUIT")
TB_LOG_IDS(ControllerLog, TB_CONTROLLER_LOG_IDS)

#define TB_SAVE_LOG_IDS(X)                                              \
  X(Saved, "SAVE_GAME.SAVED")                                           \
  X(RecordUnreadable, "SAVE_GAME.RECORD_UNREADABLE")                    \
  X(Loaded, "SAVE_GAME.LOADED")                                         \
  X(LevelRewardPaid, "SAVE_GAME.LEVEL_REWARD_PAID")                     \
  X(FirstLaunch, "SAVE_GAME.FIRST_LAUNCH")                              \
  X(AmountUnusable, "SAVE_GAME.AMOUNT_UNUSABLE")                        \
  X(CountOutOfRange, "SAVE_GAME.COUNT_OUT_OF_RANGE")                    \
  X(TransactionIdUnrecordable, "SAVE_GAME.TRANSACTION_ID_UNRECORDABLE") \
  X(BoosterRepeated, "SAVE_GAME.BOOSTER_REPEATED")                      \
  X(BoosterLevelNegative, "SAVE_GAME.BOOSTER_LEVEL_NEGATIVE")           \
  X(BoosterLevelPastPrices, "SAVE_GAME.BOOSTER_LEVEL_PAST_PRICES")      \
  X(RocketRecordRepeated, "SAVE_GAME.ROCKET_RECORD_REPEATED")           \
  X(RocketRecordNotInCatalog, "SAVE_GAME.ROCKET_RECORD_NOT_IN_CATALOG") \
  X(RocketRecordsReordered, "SAVE_GAME.ROCKET_RECORDS_REORDERED")       \
  X(PriceLevelPastPrices, "SAVE_GAME.PRICE_LEVEL_PAST_PRICES")          \
  X(CellRocketUnknown, "SAVE_GAME.CELL_ROCKET_UNKNOWN")                 \
  X(LastSaveNotADate, "SAVE_GAME.LAST_SAVE_NOT_A_DATE")                 \
  X(PaidThroughNotADate, "SAVE_GAME.PAID_THROUGH_NOT_A_DATE")           \
  X(PadCellEmpty, "SAVE_GAME.PAD_CELL_EMPTY")                           \
  X(PadCellMissing, "SAVE_GAME.PAD_CELL_MISSING")                       \
  X(PadCellTaken, "SAVE_GAME.PAD_CELL_TAKEN")                           \
  X(FieldNotAnArray, "SAVE_GAME.FIELD_NOT_AN_ARRAY")                    \
  X(FieldNotAnInteger, "SAVE_GAME.FIELD_NOT_AN_INTEGER")                \
  X(BoosterTypeMissing, "SAVE_GAME.BOOSTER_TYPE_MISSING")               \
  X(TransactionIdInvalid, "SAVE_GAME.TRANSACTION_ID_INVALID")
TB_LOG_IDS(SaveLog, TB_SAVE_LOG_IDS)

}  // namespace game
