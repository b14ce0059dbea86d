// The engine's log ids, one enum per subsystem (see LogId in engine/log.h). The names are stable: a
// test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace eng {

enum class EngineLog {
  DestroyImmediateDeferred,
  AssertFailed,
  CloneLeftOut,
  InstantiateAbsent,
  RoutineOnInactiveObject,
  LogFileUnopenable
};
enum class LayersLog { UnknownName, IndexOutOfRange, EmptyName, AlreadyNamed, NameTaken };
enum class InputLog { ReleasedWhileUp, PressedWhileDown, NoMainCamera, KeyNotALetter };
enum class AudioLog { SetPauseWithoutEngine, SourceCannotPlay, NoClip };
enum class CameraLog {
  ScreenHasNoSize,
  FieldOfViewOutOfRange,
  NearClipNotPositive,
  NudgeNotFinite
};
enum class DataLog { TopLevelRefused, FieldRefused, RecordRefused };
enum class PhysicsLog { RayNotFinite, DistanceNotValid };
enum class PrefsLog {
  UnreadableNotMoved,
  UnreadableKeptAside,
  StringNotUtf8,
  FloatNotFinite,
  NoDataDirectory,
  NotSavingOverUnreadable,
  SaveFailed,
  SavedWithProblem,
  NoEngine
};
enum class MaterialLog { UnknownColourProperty };
enum class ResourcesLog { NameRefused, CannotLoad, TextRefused, MalformedJson, RecordRefused };
enum class RoutineLog { UnhandledException };
enum class ScenesLog {
  ReaderError,
  ReaderIncomplete,
  BuilderIncomplete,
  UnloadNotLoaded,
  LoadedTwice,
  BuilderFailed,
  InvalidName,
  NoBuilder,
  TextRefused,
  NotAScene
};
enum class StateMachineLog {
  StartUnregistered,
  AlreadyInitialised,
  NoInitialState,
  ChangeToUnregistered,
  ChangeRefused
};
enum class SoundsLog { NoSoundsList, SoundSkipped };
enum class TweensLog {
  KillInsideSequence,
  AbsentTransform,
  TargetNotFinite,
  NoGetterOrSetter,
  DurationInvalid,
  NotASequence,
  SequenceStarted,
  EndlessLoopsInSequence,
  AppendInactive,
  AppendRunning,
  NoJumps,
  VibratoNegative,
  ValueOutOfRange,
  SetAfterStart,
  UnknownEase,
  DelayInvalid,
  LoopsInvalid,
  IncrementalNotValue,
  RelativeAfterFrom,
  FromNotApplicable,
  LinkAbsent,
  TimeInvalid
};
enum class UiLog { SizeRefused, RootCanvasNotMoved, ScrollNotANumber, ScrollWithoutContent };

constexpr eng::LogId ToLogId(EngineLog e) {
  constexpr std::string_view names[] = {"ENGINE.DESTROY_IMMEDIATE_DEFERRED",
                                        "ENGINE.ASSERT_FAILED",
                                        "ENGINE.CLONE_LEFT_OUT",
                                        "ENGINE.INSTANTIATE_ABSENT",
                                        "ENGINE.ROUTINE_ON_INACTIVE_OBJECT",
                                        "ENGINE.LOG_FILE_UNOPENABLE"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(LayersLog e) {
  constexpr std::string_view names[] = {"LAYERS.UNKNOWN_NAME", "LAYERS.INDEX_OUT_OF_RANGE",
                                        "LAYERS.EMPTY_NAME", "LAYERS.ALREADY_NAMED",
                                        "LAYERS.NAME_TAKEN"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(InputLog e) {
  constexpr std::string_view names[] = {"INPUT.RELEASED_WHILE_UP", "INPUT.PRESSED_WHILE_DOWN",
                                        "INPUT.NO_MAIN_CAMERA", "INPUT.KEY_NOT_A_LETTER"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(AudioLog e) {
  constexpr std::string_view names[] = {"AUDIO.SET_PAUSE_WITHOUT_ENGINE",
                                        "AUDIO.SOURCE_CANNOT_PLAY", "AUDIO.NO_CLIP"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(CameraLog e) {
  constexpr std::string_view names[] = {"CAMERA.SCREEN_HAS_NO_SIZE",
                                        "CAMERA.FIELD_OF_VIEW_OUT_OF_RANGE",
                                        "CAMERA.NEAR_CLIP_NOT_POSITIVE", "CAMERA.NUDGE_NOT_FINITE"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(DataLog e) {
  constexpr std::string_view names[] = {"DATA.TOP_LEVEL_REFUSED", "DATA.FIELD_REFUSED",
                                        "DATA.RECORD_REFUSED"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(PhysicsLog e) {
  constexpr std::string_view names[] = {"PHYSICS.RAY_NOT_FINITE", "PHYSICS.DISTANCE_NOT_VALID"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(PrefsLog e) {
  constexpr std::string_view names[] = {"PREFS.UNREADABLE_NOT_MOVED",
                                        "PREFS.UNREADABLE_KEPT_ASIDE",
                                        "PREFS.STRING_NOT_UTF8",
                                        "PREFS.FLOAT_NOT_FINITE",
                                        "PREFS.NO_DATA_DIRECTORY",
                                        "PREFS.NOT_SAVING_OVER_UNREADABLE",
                                        "PREFS.SAVE_FAILED",
                                        "PREFS.SAVED_WITH_PROBLEM",
                                        "PREFS.NO_ENGINE"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(MaterialLog e) {
  constexpr std::string_view names[] = {"MATERIAL.UNKNOWN_COLOUR_PROPERTY"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(ResourcesLog e) {
  constexpr std::string_view names[] = {"RESOURCES.NAME_REFUSED", "RESOURCES.CANNOT_LOAD",
                                        "RESOURCES.TEXT_REFUSED", "RESOURCES.MALFORMED_JSON",
                                        "RESOURCES.RECORD_REFUSED"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(RoutineLog e) {
  constexpr std::string_view names[] = {"ROUTINE.UNHANDLED_EXCEPTION"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(ScenesLog e) {
  constexpr std::string_view names[] = {"SCENES.READER_ERROR",       "SCENES.READER_INCOMPLETE",
                                        "SCENES.BUILDER_INCOMPLETE", "SCENES.UNLOAD_NOT_LOADED",
                                        "SCENES.LOADED_TWICE",       "SCENES.BUILDER_FAILED",
                                        "SCENES.INVALID_NAME",       "SCENES.NO_BUILDER",
                                        "SCENES.TEXT_REFUSED",       "SCENES.NOT_A_SCENE"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(StateMachineLog e) {
  constexpr std::string_view names[] = {
      "STATE_MACHINE.START_UNREGISTERED", "STATE_MACHINE.ALREADY_INITIALISED",
      "STATE_MACHINE.NO_INITIAL_STATE", "STATE_MACHINE.CHANGE_TO_UNREGISTERED",
      "STATE_MACHINE.CHANGE_REFUSED"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(SoundsLog e) {
  constexpr std::string_view names[] = {"SOUNDS.NO_SOUNDS_LIST", "SOUNDS.SOUND_SKIPPED"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(TweensLog e) {
  constexpr std::string_view names[] = {"TWEENS.KILL_INSIDE_SEQUENCE",
                                        "TWEENS.ABSENT_TRANSFORM",
                                        "TWEENS.TARGET_NOT_FINITE",
                                        "TWEENS.NO_GETTER_OR_SETTER",
                                        "TWEENS.DURATION_INVALID",
                                        "TWEENS.NOT_A_SEQUENCE",
                                        "TWEENS.SEQUENCE_STARTED",
                                        "TWEENS.ENDLESS_LOOPS_IN_SEQUENCE",
                                        "TWEENS.APPEND_INACTIVE",
                                        "TWEENS.APPEND_RUNNING",
                                        "TWEENS.NO_JUMPS",
                                        "TWEENS.VIBRATO_NEGATIVE",
                                        "TWEENS.VALUE_OUT_OF_RANGE",
                                        "TWEENS.SET_AFTER_START",
                                        "TWEENS.UNKNOWN_EASE",
                                        "TWEENS.DELAY_INVALID",
                                        "TWEENS.LOOPS_INVALID",
                                        "TWEENS.INCREMENTAL_NOT_VALUE",
                                        "TWEENS.RELATIVE_AFTER_FROM",
                                        "TWEENS.FROM_NOT_APPLICABLE",
                                        "TWEENS.LINK_ABSENT",
                                        "TWEENS.TIME_INVALID"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(UiLog e) {
  constexpr std::string_view names[] = {"UI.SIZE_REFUSED", "UI.ROOT_CANVAS_NOT_MOVED",
                                        "UI.SCROLL_NOT_A_NUMBER", "UI.SCROLL_WITHOUT_CONTENT"};
  return eng::LogId{names[static_cast<int>(e)]};
}

}  // namespace eng
