/*
 * Runs tables of sums through AddCrystals and AddCoins and checks that a result past either end is
 * held there: crystals between 0 and the int maximum, coins between 0 and kMaxCoins.
 */
#include "game/core/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {
namespace currency_test {

// The delta is 64-bit while the count is an int. kTop + kHuge does not even fit in 64 bits, so
// adding first and clamping afterwards would overflow.
TEST(Currency, CrystalSumsStopAtTheEndsInsteadOfWrapping) {
  constexpr int kTop = std::numeric_limits<int>::max();
  constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
  struct Case {
    int have;
    std::int64_t delta;
    int sum;
  } cases[] =
      {
          {6, 150, 156},       {10, -3, 7}, {kTop - 2, 5, kTop}, {kTop, 1200, kTop},
          {kTop, kHuge, kTop}, {3, -5, 0},  {0, -kHuge, 0},      {kTop, -kHuge, 0},
          {-4, 2, 0},  // a count below 0 (never held) still gives a count in range
      };
  for (const Case& c : cases)
    EXPECT_EQ(AddCrystals(c.have, c.delta), c.sum) << c.have << " + " << c.delta;
}

// A NaN delta leaves the 5 coins as they were, and a NaN balance counts as 0, so adding 7 gives 7.
TEST(Currency, CoinSumsStayFiniteAndNeverNegative) {
  constexpr float kTop = kMaxCoins;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    float have;
    double delta;
    float sum;
  } cases[] = {
      {10000.0f, 500.0, 10500.0f}, {10000.0f, -10000.0, 0.0f},
      {kTop, 1e38, kTop},          {kTop, static_cast<double>(std::numeric_limits<float>::max()), kTop},
      {1.0f, inf, kTop},           {5.0f, -inf, 0.0f},
      {5.0f, nan, 5.0f},           {std::numeric_limits<float>::quiet_NaN(), 7.0, 7.0f},
      {100.0f, -250.0, 0.0f},
  };
  for (const Case& c : cases) {
    const float sum = AddCoins(c.have, c.delta);
    EXPECT_TRUE(std::isfinite(sum)) << c.have << " + " << c.delta;
    EXPECT_EQ(sum, c.sum) << c.have << " + " << c.delta;
  }
}

}  // namespace
}  // namespace game
