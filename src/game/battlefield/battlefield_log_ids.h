// The battlefield's log ids, one enum per subsystem (see LogId in engine/log.h). The names are
// stable: a test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace game {

enum class RocketsLog {
  CatalogUnreadable,
  NoSuchLevel,
  NewRocket,
  NoGameController,
  NoModel,
  ModelNotARocket,
  StartLaunch,
  Launch
};
enum class BoardLog {
  CellHasNoRocket,
  NoRocketOfLevel,
  NoModelBody,
  CellOutsideHolder,
  PutToLauncher,
  PlaceWithoutRocket,
  PadLaunch,
  PadHasNoPool,
  PadModelNotARocket
};
enum class CastleLog {
  NoPhases,
  PhaseOutOfRange,
  HitPointsNotANumber,
  NoSuchPhase,
  DamageNotPositive,
  HitBeforeInit,
  NoCastleManager,
  SavedCastleOutOfRange,
  NoEnvironment,
  LoadingLevel,
  SceneHasNoBase,
  SceneHasNoCastle,
  InitLevelLoaded,
  SavedPhaseOutOfRange,
  SavedHitPointsNotPositive,
  SavedHitPointsTooHigh,
  NextCastleRefused,
  NextCastle,
  NextLevelLoaded,
  TransitionStarted,
  ShowWinDialog
};
enum class BoostersLog { AtLastFinitePrice, RepeatedLevel, RepeatedBooster };
enum class GameCameraLog {
  NoBrain,
  DragWithoutScreenHeight,
  DragNotFinite,
  NoMainCamera,
  UnusableAspect,
  NoVirtualCamera,
  CloneFailed,
  NoCameraTarget
};
enum class EffectsLog {
  PopUpHasNoLabel,
  PopUpWithoutCamera,
  NoPopUpToShow,
  FlickerHasNoGraphic,
  FollowWithoutCamera,
  ModelHiderIncomplete,
  ColorizerHasNoRenderer,
  ColorizerHasNoCastle,
  CorrectorScreenHasNoAspect,
  PoolHasNothingToCopy,
  ConvertWithoutCanvas,
  ConvertWithoutCamera
};
enum class GameDataLog { UnknownField, SceneHasNoBase, SceneHasNoBuilding, SceneHasNoCastle };

constexpr eng::LogId ToLogId(RocketsLog e) {
  constexpr std::string_view names[] = {"ROCKETS.CATALOG_UNREADABLE", "ROCKETS.NO_SUCH_LEVEL",
                                        "ROCKETS.NEW_ROCKET",         "ROCKETS.NO_GAME_CONTROLLER",
                                        "ROCKETS.NO_MODEL",           "ROCKETS.MODEL_NOT_A_ROCKET",
                                        "ROCKETS.START_LAUNCH",       "ROCKETS.LAUNCH"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(BoardLog e) {
  constexpr std::string_view names[] = {
      "BOARD.CELL_HAS_NO_ROCKET",  "BOARD.NO_ROCKET_OF_LEVEL", "BOARD.NO_MODEL_BODY",
      "BOARD.CELL_OUTSIDE_HOLDER", "BOARD.PUT_TO_LAUNCHER",    "BOARD.PLACE_WITHOUT_ROCKET",
      "BOARD.PAD_LAUNCH",          "BOARD.PAD_HAS_NO_POOL",    "BOARD.PAD_MODEL_NOT_A_ROCKET"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(CastleLog e) {
  constexpr std::string_view names[] = {"CASTLE.NO_PHASES",
                                        "CASTLE.PHASE_OUT_OF_RANGE",
                                        "CASTLE.HIT_POINTS_NOT_A_NUMBER",
                                        "CASTLE.NO_SUCH_PHASE",
                                        "CASTLE.DAMAGE_NOT_POSITIVE",
                                        "CASTLE.HIT_BEFORE_INIT",
                                        "CASTLE.NO_CASTLE_MANAGER",
                                        "CASTLE.SAVED_CASTLE_OUT_OF_RANGE",
                                        "CASTLE.NO_ENVIRONMENT",
                                        "CASTLE.LOADING_LEVEL",
                                        "CASTLE.SCENE_HAS_NO_BASE",
                                        "CASTLE.SCENE_HAS_NO_CASTLE",
                                        "CASTLE.INIT_LEVEL_LOADED",
                                        "CASTLE.SAVED_PHASE_OUT_OF_RANGE",
                                        "CASTLE.SAVED_HIT_POINTS_NOT_POSITIVE",
                                        "CASTLE.SAVED_HIT_POINTS_TOO_HIGH",
                                        "CASTLE.NEXT_CASTLE_REFUSED",
                                        "CASTLE.NEXT_CASTLE",
                                        "CASTLE.NEXT_LEVEL_LOADED",
                                        "CASTLE.TRANSITION_STARTED",
                                        "CASTLE.SHOW_WIN_DIALOG"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(BoostersLog e) {
  constexpr std::string_view names[] = {"BOOSTERS.AT_LAST_FINITE_PRICE", "BOOSTERS.REPEATED_LEVEL",
                                        "BOOSTERS.REPEATED_BOOSTER"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(GameCameraLog e) {
  constexpr std::string_view names[] = {
      "GAME_CAMERA.NO_BRAIN",        "GAME_CAMERA.DRAG_WITHOUT_SCREEN_HEIGHT",
      "GAME_CAMERA.DRAG_NOT_FINITE", "GAME_CAMERA.NO_MAIN_CAMERA",
      "GAME_CAMERA.UNUSABLE_ASPECT", "GAME_CAMERA.NO_VIRTUAL_CAMERA",
      "GAME_CAMERA.CLONE_FAILED",    "GAME_CAMERA.NO_CAMERA_TARGET"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(EffectsLog e) {
  constexpr std::string_view names[] = {"EFFECTS.POP_UP_HAS_NO_LABEL",
                                        "EFFECTS.POP_UP_WITHOUT_CAMERA",
                                        "EFFECTS.NO_POP_UP_TO_SHOW",
                                        "EFFECTS.FLICKER_HAS_NO_GRAPHIC",
                                        "EFFECTS.FOLLOW_WITHOUT_CAMERA",
                                        "EFFECTS.MODEL_HIDER_INCOMPLETE",
                                        "EFFECTS.COLORIZER_HAS_NO_RENDERER",
                                        "EFFECTS.COLORIZER_HAS_NO_CASTLE",
                                        "EFFECTS.CORRECTOR_SCREEN_HAS_NO_ASPECT",
                                        "EFFECTS.POOL_HAS_NOTHING_TO_COPY",
                                        "EFFECTS.CONVERT_WITHOUT_CANVAS",
                                        "EFFECTS.CONVERT_WITHOUT_CAMERA"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(GameDataLog e) {
  constexpr std::string_view names[] = {"GAME_DATA.UNKNOWN_FIELD", "GAME_DATA.SCENE_HAS_NO_BASE",
                                        "GAME_DATA.SCENE_HAS_NO_BUILDING",
                                        "GAME_DATA.SCENE_HAS_NO_CASTLE"};
  return eng::LogId{names[static_cast<int>(e)]};
}

}  // namespace game
