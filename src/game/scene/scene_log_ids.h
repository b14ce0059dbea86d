// The scene builders' log ids, one enum per subsystem (see LogId in engine/log.h). The names are
// stable: a test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace game {

#define TB_SCENE_LOG_IDS(X)             \
  X(LayerMoved, "SCENE.LAYER_MOVED")    \
  X(NoFreeLayer, "SCENE.NO_FREE_LAYER") \
  X(NoSoundSet, "SCENE.NO_SOUND_SET")
TB_LOG_IDS(SceneLog, TB_SCENE_LOG_IDS)

}  // namespace game
