// The engine's log ids, one enum per subsystem (see LogId in engine/log.h). The names are stable: a
// test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace eng {

// Each list is a macro that takes another macro, X, and applies it to every entry. TB_LOG_IDS
// expands it twice, once for the enumerators and once for the array of names, so both follow the
// same order and the enumerator's value indexes its name: AssertFailed is 1, and names[1] is
// "ENGINE.ASSERT_FAILED". Entries may be added or reordered freely, because log entries store the
// name and not the number. Every line but the last needs its trailing backslash, or the list ends
// early.
#define TB_ENGINE_LOG_IDS(X)                                       \
  X(DestroyImmediateDeferred, "ENGINE.DESTROY_IMMEDIATE_DEFERRED") \
  X(AssertFailed, "ENGINE.ASSERT_FAILED")                          \
  X(CloneLeftOut, "ENGINE.CLONE_LEFT_OUT")                         \
  X(InstantiateAbsent, "ENGINE.INSTANTIATE_ABSENT")                \
  X(RoutineOnInactiveObject, "ENGINE.ROUTINE_ON_INACTIVE_OBJECT")  \
  X(LogFileUnopenable, "ENGINE.LOG_FILE_UNOPENABLE")
// Defines the enum EngineLog and its ToLogId in this namespace, where argument-dependent lookup
// finds it; that is what lets Log::Error(EngineLog::LogFileUnopenable, ...) satisfy the LogIdEnum
// concept. A list without such a line produces nothing. The names are string literals, so the view
// inside a LogId stays valid for as long as an entry is kept. Ids compare by name alone, so a
// string must be unique across all the lists: RecordRefused occurs in both DataLog and
// ResourcesLog, and only the prefixes DATA and RESOURCES tell the two apart in a query.
TB_LOG_IDS(EngineLog, TB_ENGINE_LOG_IDS)

#define TB_LAYERS_LOG_IDS(X)                      \
  X(UnknownName, "LAYERS.UNKNOWN_NAME")           \
  X(IndexOutOfRange, "LAYERS.INDEX_OUT_OF_RANGE") \
  X(EmptyName, "LAYERS.EMPTY_NAME")               \
  X(AlreadyNamed, "LAYERS.ALREADY_NAMED")         \
  X(NameTaken, "LAYERS.NAME_TAKEN")
TB_LOG_IDS(LayersLog, TB_LAYERS_LOG_IDS)

#define TB_INPUT_LOG_IDS(X)                       \
  X(ReleasedWhileUp, "INPUT.RELEASED_WHILE_UP")   \
  X(PressedWhileDown, "INPUT.PRESSED_WHILE_DOWN") \
  X(NoMainCamera, "INPUT.NO_MAIN_CAMERA")         \
  X(KeyNotALetter, "INPUT.KEY_NOT_A_LETTER")
TB_LOG_IDS(InputLog, TB_INPUT_LOG_IDS)

#define TB_AUDIO_LOG_IDS(X)                                  \
  X(SetPauseWithoutEngine, "AUDIO.SET_PAUSE_WITHOUT_ENGINE") \
  X(SourceCannotPlay, "AUDIO.SOURCE_CANNOT_PLAY")            \
  X(NoClip, "AUDIO.NO_CLIP")
TB_LOG_IDS(AudioLog, TB_AUDIO_LOG_IDS)

#define TB_CAMERA_LOG_IDS(X)                                    \
  X(ScreenHasNoSize, "CAMERA.SCREEN_HAS_NO_SIZE")               \
  X(FieldOfViewOutOfRange, "CAMERA.FIELD_OF_VIEW_OUT_OF_RANGE") \
  X(NearClipNotPositive, "CAMERA.NEAR_CLIP_NOT_POSITIVE")       \
  X(NudgeNotFinite, "CAMERA.NUDGE_NOT_FINITE")
TB_LOG_IDS(CameraLog, TB_CAMERA_LOG_IDS)

#define TB_DATA_LOG_IDS(X)                     \
  X(TopLevelRefused, "DATA.TOP_LEVEL_REFUSED") \
  X(FieldRefused, "DATA.FIELD_REFUSED")        \
  X(RecordRefused, "DATA.RECORD_REFUSED")
TB_LOG_IDS(DataLog, TB_DATA_LOG_IDS)

#define TB_PHYSICS_LOG_IDS(X)               \
  X(RayNotFinite, "PHYSICS.RAY_NOT_FINITE") \
  X(DistanceNotValid, "PHYSICS.DISTANCE_NOT_VALID")
TB_LOG_IDS(PhysicsLog, TB_PHYSICS_LOG_IDS)

#define TB_PREFS_LOG_IDS(X)                                      \
  X(UnreadableNotMoved, "PREFS.UNREADABLE_NOT_MOVED")            \
  X(UnreadableKeptAside, "PREFS.UNREADABLE_KEPT_ASIDE")          \
  X(StringNotUtf8, "PREFS.STRING_NOT_UTF8")                      \
  X(FloatNotFinite, "PREFS.FLOAT_NOT_FINITE")                    \
  X(NoDataDirectory, "PREFS.NO_DATA_DIRECTORY")                  \
  X(NotSavingOverUnreadable, "PREFS.NOT_SAVING_OVER_UNREADABLE") \
  X(SaveFailed, "PREFS.SAVE_FAILED")                             \
  X(SavedWithProblem, "PREFS.SAVED_WITH_PROBLEM")                \
  X(NoEngine, "PREFS.NO_ENGINE")
TB_LOG_IDS(PrefsLog, TB_PREFS_LOG_IDS)

#define TB_MATERIAL_LOG_IDS(X) X(UnknownColourProperty, "MATERIAL.UNKNOWN_COLOUR_PROPERTY")
TB_LOG_IDS(MaterialLog, TB_MATERIAL_LOG_IDS)

#define TB_RESOURCES_LOG_IDS(X)                \
  X(NameRefused, "RESOURCES.NAME_REFUSED")     \
  X(CannotLoad, "RESOURCES.CANNOT_LOAD")       \
  X(TextRefused, "RESOURCES.TEXT_REFUSED")     \
  X(MalformedJson, "RESOURCES.MALFORMED_JSON") \
  X(RecordRefused, "RESOURCES.RECORD_REFUSED")
TB_LOG_IDS(ResourcesLog, TB_RESOURCES_LOG_IDS)

#define TB_ROUTINE_LOG_IDS(X) X(UnhandledException, "ROUTINE.UNHANDLED_EXCEPTION")
TB_LOG_IDS(RoutineLog, TB_ROUTINE_LOG_IDS)

#define TB_SCENES_LOG_IDS(X)                        \
  X(ReaderError, "SCENES.READER_ERROR")             \
  X(ReaderIncomplete, "SCENES.READER_INCOMPLETE")   \
  X(BuilderIncomplete, "SCENES.BUILDER_INCOMPLETE") \
  X(UnloadNotLoaded, "SCENES.UNLOAD_NOT_LOADED")    \
  X(LoadedTwice, "SCENES.LOADED_TWICE")             \
  X(BuilderFailed, "SCENES.BUILDER_FAILED")         \
  X(InvalidName, "SCENES.INVALID_NAME")             \
  X(NoBuilder, "SCENES.NO_BUILDER")                 \
  X(TextRefused, "SCENES.TEXT_REFUSED")             \
  X(NotAScene, "SCENES.NOT_A_SCENE")
TB_LOG_IDS(ScenesLog, TB_SCENES_LOG_IDS)

#define TB_STATE_MACHINE_LOG_IDS(X)                               \
  X(StartUnregistered, "STATE_MACHINE.START_UNREGISTERED")        \
  X(AlreadyInitialised, "STATE_MACHINE.ALREADY_INITIALISED")      \
  X(NoInitialState, "STATE_MACHINE.NO_INITIAL_STATE")             \
  X(ChangeToUnregistered, "STATE_MACHINE.CHANGE_TO_UNREGISTERED") \
  X(ChangeRefused, "STATE_MACHINE.CHANGE_REFUSED")
TB_LOG_IDS(StateMachineLog, TB_STATE_MACHINE_LOG_IDS)

#define TB_SOUNDS_LOG_IDS(X)               \
  X(NoSoundsList, "SOUNDS.NO_SOUNDS_LIST") \
  X(SoundSkipped, "SOUNDS.SOUND_SKIPPED")
TB_LOG_IDS(SoundsLog, TB_SOUNDS_LOG_IDS)

#define TB_TWEENS_LOG_IDS(X)                                    \
  X(KillInsideSequence, "TWEENS.KILL_INSIDE_SEQUENCE")          \
  X(AbsentTransform, "TWEENS.ABSENT_TRANSFORM")                 \
  X(TargetNotFinite, "TWEENS.TARGET_NOT_FINITE")                \
  X(NoGetterOrSetter, "TWEENS.NO_GETTER_OR_SETTER")             \
  X(DurationInvalid, "TWEENS.DURATION_INVALID")                 \
  X(NotASequence, "TWEENS.NOT_A_SEQUENCE")                      \
  X(SequenceStarted, "TWEENS.SEQUENCE_STARTED")                 \
  X(EndlessLoopsInSequence, "TWEENS.ENDLESS_LOOPS_IN_SEQUENCE") \
  X(AppendInactive, "TWEENS.APPEND_INACTIVE")                   \
  X(AppendRunning, "TWEENS.APPEND_RUNNING")                     \
  X(NoJumps, "TWEENS.NO_JUMPS")                                 \
  X(VibratoNegative, "TWEENS.VIBRATO_NEGATIVE")                 \
  X(ValueOutOfRange, "TWEENS.VALUE_OUT_OF_RANGE")               \
  X(SetAfterStart, "TWEENS.SET_AFTER_START")                    \
  X(UnknownEase, "TWEENS.UNKNOWN_EASE")                         \
  X(DelayInvalid, "TWEENS.DELAY_INVALID")                       \
  X(LoopsInvalid, "TWEENS.LOOPS_INVALID")                       \
  X(IncrementalNotValue, "TWEENS.INCREMENTAL_NOT_VALUE")        \
  X(RelativeAfterFrom, "TWEENS.RELATIVE_AFTER_FROM")            \
  X(FromNotApplicable, "TWEENS.FROM_NOT_APPLICABLE")            \
  X(LinkAbsent, "TWEENS.LINK_ABSENT")                           \
  X(TimeInvalid, "TWEENS.TIME_INVALID")
TB_LOG_IDS(TweensLog, TB_TWEENS_LOG_IDS)

#define TB_UI_LOG_IDS(X)                            \
  X(SizeRefused, "UI.SIZE_REFUSED")                 \
  X(RootCanvasNotMoved, "UI.ROOT_CANVAS_NOT_MOVED") \
  X(ScrollNotANumber, "UI.SCROLL_NOT_A_NUMBER")     \
  X(ScrollWithoutContent, "UI.SCROLL_WITHOUT_CONTENT")
TB_LOG_IDS(UiLog, TB_UI_LOG_IDS)

}  // namespace eng
