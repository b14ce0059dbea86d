// A fixture's own resource folder: a copy of the game's data/ (sounds, products, level scenes),
// over which the fixture writes the files whose values its tests rely on (a small catalog,
// boosters of known values). The scene builders then read what the game reads.
#pragma once

#include <filesystem>
#include <string>

#include "engine/engine.h"

namespace game::test::fixture_resources {

inline void CopyGameData(const std::string& dir) {
  std::filesystem::copy(eng::Application{}.resourceDir, dir,
                        std::filesystem::copy_options::recursive |
                            std::filesystem::copy_options::overwrite_existing);
}

}  // namespace game::test::fixture_resources
