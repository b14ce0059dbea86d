// The game core's log ids, one enum per subsystem (see LogId in engine/log.h). The names are
// stable: a test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace game {

enum class EventBusLog { NoEventManager };
enum class ControllerLog { SecondController, AddStates, NewRocket, NoRocketManager, Restart, Quit };
enum class SaveLog {
  Saved,
  RecordUnreadable,
  Loaded,
  LevelRewardPaid,
  FirstLaunch,
  AmountUnusable,
  CountOutOfRange,
  TransactionIdUnrecordable,
  BoosterRepeated,
  BoosterLevelNegative,
  BoosterLevelPastPrices,
  RocketRecordRepeated,
  RocketRecordNotInCatalog,
  RocketRecordsReordered,
  PriceLevelPastPrices,
  CellRocketUnknown,
  LastSaveNotADate,
  PaidThroughNotADate,
  PadCellEmpty,
  PadCellMissing,
  PadCellTaken,
  FieldNotAnArray,
  FieldNotAnInteger,
  BoosterTypeMissing,
  TransactionIdInvalid
};

constexpr eng::LogId ToLogId(EventBusLog e) {
  constexpr std::string_view names[] = {"EVENT_BUS.NO_EVENT_MANAGER"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(ControllerLog e) {
  constexpr std::string_view names[] = {
      "GAME_CONTROLLER.SECOND_CONTROLLER", "GAME_CONTROLLER.ADD_STATES",
      "GAME_CONTROLLER.NEW_ROCKET",        "GAME_CONTROLLER.NO_ROCKET_MANAGER",
      "GAME_CONTROLLER.RESTART",           "GAME_CONTROLLER.QUIT"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(SaveLog e) {
  constexpr std::string_view names[] = {"SAVE_GAME.SAVED",
                                        "SAVE_GAME.RECORD_UNREADABLE",
                                        "SAVE_GAME.LOADED",
                                        "SAVE_GAME.LEVEL_REWARD_PAID",
                                        "SAVE_GAME.FIRST_LAUNCH",
                                        "SAVE_GAME.AMOUNT_UNUSABLE",
                                        "SAVE_GAME.COUNT_OUT_OF_RANGE",
                                        "SAVE_GAME.TRANSACTION_ID_UNRECORDABLE",
                                        "SAVE_GAME.BOOSTER_REPEATED",
                                        "SAVE_GAME.BOOSTER_LEVEL_NEGATIVE",
                                        "SAVE_GAME.BOOSTER_LEVEL_PAST_PRICES",
                                        "SAVE_GAME.ROCKET_RECORD_REPEATED",
                                        "SAVE_GAME.ROCKET_RECORD_NOT_IN_CATALOG",
                                        "SAVE_GAME.ROCKET_RECORDS_REORDERED",
                                        "SAVE_GAME.PRICE_LEVEL_PAST_PRICES",
                                        "SAVE_GAME.CELL_ROCKET_UNKNOWN",
                                        "SAVE_GAME.LAST_SAVE_NOT_A_DATE",
                                        "SAVE_GAME.PAID_THROUGH_NOT_A_DATE",
                                        "SAVE_GAME.PAD_CELL_EMPTY",
                                        "SAVE_GAME.PAD_CELL_MISSING",
                                        "SAVE_GAME.PAD_CELL_TAKEN",
                                        "SAVE_GAME.FIELD_NOT_AN_ARRAY",
                                        "SAVE_GAME.FIELD_NOT_AN_INTEGER",
                                        "SAVE_GAME.BOOSTER_TYPE_MISSING",
                                        "SAVE_GAME.TRANSACTION_ID_INVALID"};
  return eng::LogId{names[static_cast<int>(e)]};
}

}  // namespace game
