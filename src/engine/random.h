// Random: the one seeded source of randomness. Same seed, same sequence, on every machine
// (the generator and the mapping to ranges are our own, not the standard library's
// implementation-defined distributions).
#pragma once

#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t NextU64();
  // Uniform in [0, 1).
  float Value();
  // Uniform float in [min, max] (as the game engines' Range for floats).
  float Range(float min, float max);
  // Uniform int in [min, maxExclusive); returns min when the range is empty.
  int Range(int min, int maxExclusive);

 private:
  std::uint64_t s_[4];
};

}  // namespace eng
