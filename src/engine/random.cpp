/*
 * Expands one 64-bit seed into four state words with SplitMix; NextU64 advances that state, and
 * Value and both Range overloads map its output to their intervals.
 */
#include "engine/random.h"

namespace eng {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  // SplitMix advances the local seed by reference, so the words differ and even seed 0 avoids the
  // all-zero state, from which NextU64 would yield only zeros.
  for (auto& v : s_) v = SplitMix(seed);
}

std::uint64_t Random::NextU64() {  // xoshiro256**
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

float Random::Value() { return static_cast<float>(NextU64() >> 40) / static_cast<float>(1 << 24); }

float Random::Range(float min, float max) {
  // Dividing by 2^24 - 1 lets u reach 1; Value divides by 2^24 and stops just below it.
  const float u = static_cast<float>(NextU64() >> 40) / static_cast<float>((1 << 24) - 1);
  return min + (max - min) * u;
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Unsigned wraparound copes with a negative min: -3 and 5 give a span of 8, so results run from
  // -3 to 4.
  const std::uint64_t span = static_cast<std::uint64_t>(maxExclusive) - static_cast<std::uint64_t>(min);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(NextU64() % span));
}

}  // namespace eng
