#include "game/core/currency.h"

#include <algorithm>
#include <cmath>

namespace game {

int AddCrystals(int have, std::int64_t delta) {
  // |delta| is clamped first so the 64-bit sum itself cannot overflow.
  constexpr std::int64_t kSpan = std::int64_t{kMaxCrystals} + 1;
  const std::int64_t d = std::clamp(delta, -2 * kSpan, 2 * kSpan);
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{have} + d, 0, kMaxCrystals));
}

float AddCoins(float have, double delta) {
  const double h = std::isnan(have) ? 0.0 : static_cast<double>(have);
  const double d = std::isnan(delta) ? 0.0 : delta;
  const double sum = h + d;  // doubles hold any float sum; infinities clamp below
  return static_cast<float>(std::clamp(sum, 0.0, static_cast<double>(kMaxCoins)));
}

}  // namespace game
