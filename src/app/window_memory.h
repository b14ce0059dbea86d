// The size of the game's window, kept between runs in the data directory ("window.json").
//
// A window the player resized opens at that size next time, unless --window names one. Only a
// windowed size is kept (full screen is the desktop's size, not the player's choice of window),
// and only a sane one: a file that cannot be read or holds nonsense is ignored with a warning.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace app {

inline constexpr const char* kWindowMemoryFile = "window.json";
inline constexpr int kSmallestWindow = 64;
inline constexpr int kLargestWindow = 16384;

// The size kept in `dataDir`, in window points; none when there is none or it is unusable.
std::optional<glm::ivec2> LoadWindowSize(const std::string& dataDir);
// Keeps `size` in `dataDir`; false (logged) when it cannot be written or is out of range.
bool SaveWindowSize(const std::string& dataDir, glm::ivec2 size);

}  // namespace app
