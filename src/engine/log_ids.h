// The engine's log ids, one enum per subsystem (see LogId in log.h). The names are stable: a
// test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace eng {

enum class EngineLog { DestroyImmediateDeferred, AssertFailed, CloneLeftOut, InstantiateAbsent };
enum class LayersLog { UnknownName, IndexOutOfRange, EmptyName, AlreadyNamed, NameTaken };
enum class InputLog { ReleasedWhileUp, PressedWhileDown, NoMainCamera, KeyNotALetter };

constexpr LogId ToLogId(EngineLog e) {
  constexpr std::string_view names[] = {"ENGINE.DESTROY_IMMEDIATE_DEFERRED", "ENGINE.ASSERT_FAILED",
                                         "ENGINE.CLONE_LEFT_OUT", "ENGINE.INSTANTIATE_ABSENT"};
  return LogId{names[static_cast<int>(e)]};
}
constexpr LogId ToLogId(LayersLog e) {
  constexpr std::string_view names[] = {"LAYERS.UNKNOWN_NAME", "LAYERS.INDEX_OUT_OF_RANGE",
                                         "LAYERS.EMPTY_NAME", "LAYERS.ALREADY_NAMED",
                                         "LAYERS.NAME_TAKEN"};
  return LogId{names[static_cast<int>(e)]};
}
constexpr LogId ToLogId(InputLog e) {
  constexpr std::string_view names[] = {"INPUT.RELEASED_WHILE_UP", "INPUT.PRESSED_WHILE_DOWN",
                                         "INPUT.NO_MAIN_CAMERA", "INPUT.KEY_NOT_A_LETTER"};
  return LogId{names[static_cast<int>(e)]};
}

}  // namespace eng
