// The battlefield's log ids, one enum per subsystem (see LogId in engine/log.h). The names are
// stable: a test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace game {

// Each list is a macro that takes another macro, X, and applies it to pairs of an enumerator and
// its text, so both are written once and cannot drift apart. To add a case, add one X line; each
// line but the last needs the backslash as its final character. A // comment inside a list would
// swallow the entries after it, because lines are joined before comments are removed. In these
// lists the text is the subsystem's prefix, a dot and the enumerator in upper snake case:
// NoSuchLevel gives "ROCKETS.NO_SUCH_LEVEL".
#define TB_ROCKETS_LOG_IDS(X)                        \
  X(CatalogUnreadable, "ROCKETS.CATALOG_UNREADABLE") \
  X(NoSuchLevel, "ROCKETS.NO_SUCH_LEVEL")            \
  X(NewRocket, "ROCKETS.NEW_ROCKET")                 \
  X(NoGameController, "ROCKETS.NO_GAME_CONTROLLER")  \
  X(NoModel, "ROCKETS.NO_MODEL")                     \
  X(ModelNotARocket, "ROCKETS.MODEL_NOT_A_ROCKET")   \
  X(StartLaunch, "ROCKETS.START_LAUNCH")             \
  X(Launch, "ROCKETS.LAUNCH")
// The list is passed by its bare name, without parentheses, so it is not expanded until TB_LOG_IDS
// hands it an X. The first argument names the resulting type, and callers write the id scoped, as
// in BoostersLog::RepeatedLevel passed to eng::Log::Warning. Because of that scope two subsystems
// may use the same enumerator: SceneHasNoBase stands in both CastleLog and GameDataLog, and the
// prefixes "CASTLE." and "GAME_DATA." keep their texts apart. The list macros themselves ignore
// the namespace and stay defined in each file that includes this header, so their names must be
// unique across the program.
TB_LOG_IDS(RocketsLog, TB_ROCKETS_LOG_IDS)

#define TB_BOARD_LOG_IDS(X)                           \
  X(CellHasNoRocket, "BOARD.CELL_HAS_NO_ROCKET")      \
  X(NoRocketOfLevel, "BOARD.NO_ROCKET_OF_LEVEL")      \
  X(NoModelBody, "BOARD.NO_MODEL_BODY")               \
  X(CellOutsideHolder, "BOARD.CELL_OUTSIDE_HOLDER")   \
  X(PutToLauncher, "BOARD.PUT_TO_LAUNCHER")           \
  X(PlaceWithoutRocket, "BOARD.PLACE_WITHOUT_ROCKET") \
  X(PadLaunch, "BOARD.PAD_LAUNCH")                    \
  X(PadHasNoPool, "BOARD.PAD_HAS_NO_POOL")            \
  X(PadModelNotARocket, "BOARD.PAD_MODEL_NOT_A_ROCKET")
TB_LOG_IDS(BoardLog, TB_BOARD_LOG_IDS)

#define TB_CASTLE_LOG_IDS(X)                                           \
  X(NoPhases, "CASTLE.NO_PHASES")                                      \
  X(PhaseOutOfRange, "CASTLE.PHASE_OUT_OF_RANGE")                      \
  X(HitPointsNotANumber, "CASTLE.HIT_POINTS_NOT_A_NUMBER")             \
  X(NoSuchPhase, "CASTLE.NO_SUCH_PHASE")                               \
  X(DamageNotPositive, "CASTLE.DAMAGE_NOT_POSITIVE")                   \
  X(HitBeforeInit, "CASTLE.HIT_BEFORE_INIT")                           \
  X(NoCastleManager, "CASTLE.NO_CASTLE_MANAGER")                       \
  X(SavedCastleOutOfRange, "CASTLE.SAVED_CASTLE_OUT_OF_RANGE")         \
  X(NoEnvironment, "CASTLE.NO_ENVIRONMENT")                            \
  X(LoadingLevel, "CASTLE.LOADING_LEVEL")                              \
  X(SceneHasNoBase, "CASTLE.SCENE_HAS_NO_BASE")                        \
  X(SceneHasNoCastle, "CASTLE.SCENE_HAS_NO_CASTLE")                    \
  X(InitLevelLoaded, "CASTLE.INIT_LEVEL_LOADED")                       \
  X(SavedPhaseOutOfRange, "CASTLE.SAVED_PHASE_OUT_OF_RANGE")           \
  X(SavedHitPointsNotPositive, "CASTLE.SAVED_HIT_POINTS_NOT_POSITIVE") \
  X(SavedHitPointsTooHigh, "CASTLE.SAVED_HIT_POINTS_TOO_HIGH")         \
  X(NextCastleRefused, "CASTLE.NEXT_CASTLE_REFUSED")                   \
  X(NextCastle, "CASTLE.NEXT_CASTLE")                                  \
  X(NextLevelLoaded, "CASTLE.NEXT_LEVEL_LOADED")                       \
  X(TransitionStarted, "CASTLE.TRANSITION_STARTED")                    \
  X(ShowWinDialog, "CASTLE.SHOW_WIN_DIALOG")
TB_LOG_IDS(CastleLog, TB_CASTLE_LOG_IDS)

#define TB_BOOSTERS_LOG_IDS(X)                          \
  X(AtLastFinitePrice, "BOOSTERS.AT_LAST_FINITE_PRICE") \
  X(RepeatedLevel, "BOOSTERS.REPEATED_LEVEL")           \
  X(RepeatedBooster, "BOOSTERS.REPEATED_BOOSTER")
TB_LOG_IDS(BoostersLog, TB_BOOSTERS_LOG_IDS)

#define TB_GAME_CAMERA_LOG_IDS(X)                                      \
  X(NoBrain, "GAME_CAMERA.NO_BRAIN")                                   \
  X(DragWithoutScreenHeight, "GAME_CAMERA.DRAG_WITHOUT_SCREEN_HEIGHT") \
  X(DragNotFinite, "GAME_CAMERA.DRAG_NOT_FINITE")                      \
  X(NoMainCamera, "GAME_CAMERA.NO_MAIN_CAMERA")                        \
  X(UnusableAspect, "GAME_CAMERA.UNUSABLE_ASPECT")                     \
  X(NoVirtualCamera, "GAME_CAMERA.NO_VIRTUAL_CAMERA")                  \
  X(CloneFailed, "GAME_CAMERA.CLONE_FAILED")                           \
  X(NoCameraTarget, "GAME_CAMERA.NO_CAMERA_TARGET")
TB_LOG_IDS(GameCameraLog, TB_GAME_CAMERA_LOG_IDS)

#define TB_EFFECTS_LOG_IDS(X)                                             \
  X(PopUpHasNoLabel, "EFFECTS.POP_UP_HAS_NO_LABEL")                       \
  X(PopUpWithoutCamera, "EFFECTS.POP_UP_WITHOUT_CAMERA")                  \
  X(NoPopUpToShow, "EFFECTS.NO_POP_UP_TO_SHOW")                           \
  X(FlickerHasNoGraphic, "EFFECTS.FLICKER_HAS_NO_GRAPHIC")                \
  X(FollowWithoutCamera, "EFFECTS.FOLLOW_WITHOUT_CAMERA")                 \
  X(ModelHiderIncomplete, "EFFECTS.MODEL_HIDER_INCOMPLETE")               \
  X(ColorizerHasNoRenderer, "EFFECTS.COLORIZER_HAS_NO_RENDERER")          \
  X(ColorizerHasNoCastle, "EFFECTS.COLORIZER_HAS_NO_CASTLE")              \
  X(CorrectorScreenHasNoAspect, "EFFECTS.CORRECTOR_SCREEN_HAS_NO_ASPECT") \
  X(PoolHasNothingToCopy, "EFFECTS.POOL_HAS_NOTHING_TO_COPY")             \
  X(ConvertWithoutCanvas, "EFFECTS.CONVERT_WITHOUT_CANVAS")               \
  X(ConvertWithoutCamera, "EFFECTS.CONVERT_WITHOUT_CAMERA")
TB_LOG_IDS(EffectsLog, TB_EFFECTS_LOG_IDS)

#define TB_GAME_DATA_LOG_IDS(X)                            \
  X(UnknownField, "GAME_DATA.UNKNOWN_FIELD")               \
  X(SceneHasNoBase, "GAME_DATA.SCENE_HAS_NO_BASE")         \
  X(SceneHasNoBuilding, "GAME_DATA.SCENE_HAS_NO_BUILDING") \
  X(SceneHasNoCastle, "GAME_DATA.SCENE_HAS_NO_CASTLE")
TB_LOG_IDS(GameDataLog, TB_GAME_DATA_LOG_IDS)

}  // namespace game
