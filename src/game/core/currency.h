// Currency arithmetic that cannot run away: every sum of coins or crystals goes through here.
//
// Crystals are 32-bit integers; a sum beyond 2^31 - 1 would wrap (undefined behaviour, and a
// negative count that a save then turns into 0), so sums are worked out in 64 bits and held at
// the ends of [0, 2^31 - 1]. Coins are single-precision floats; a sum past the largest float
// would become infinity (and then NaN after a purchase), so coin sums stay finite, in
// [0, kMaxCoins]. A NaN amount adds nothing.
#pragma once

#include <cstdint>
#include <limits>

namespace game {

inline constexpr int kMaxCrystals = std::numeric_limits<int>::max();
// A little below the largest float: the largest amount a save writes and reads back unchanged
// (save_game.cpp writes no more than this).
inline constexpr float kMaxCoins = 3.4e38f;

// have + delta, held in [0, kMaxCrystals].
int AddCrystals(int have, std::int64_t delta);
// have + delta, held in [0, kMaxCoins]; a non-number `have` counts as 0, a non-number delta
// as nothing.
float AddCoins(float have, double delta);

}  // namespace game
