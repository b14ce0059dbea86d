// The scene builders' log ids, one enum per subsystem (see LogId in engine/log.h). The names are
// stable: a test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace game {

enum class SceneLog { LayerMoved, NoFreeLayer, NoSoundSet };

constexpr eng::LogId ToLogId(SceneLog e) {
  constexpr std::string_view names[] = {"SCENE.LAYER_MOVED", "SCENE.NO_FREE_LAYER",
                                        "SCENE.NO_SOUND_SET"};
  return eng::LogId{names[static_cast<int>(e)]};
}

}  // namespace game
