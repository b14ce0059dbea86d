// Per-frame label refreshes format every bar and counter each frame; this keeps an eye on the
// cost of one formatted amount across the groups the game shows.
#include <benchmark/benchmark.h>

#include "game/core/double_extension.h"

namespace {

void BM_ShortenFloat(benchmark::State& state) {
  const float values[] = {123.0f, 12345.0f, 1.5e6f, 1.234e9f, 7.77e16f, 3.0e30f};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::DoubleExtension::ToShortenedString(values[i++ % 6]));
  }
}
BENCHMARK(BM_ShortenFloat);

void BM_ShortenDouble(benchmark::State& state) {
  const double values[] = {123.0, 12345.0, 1.5e6, 1.234e9, 7.77e16, 3.0e30};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::DoubleExtension::ToShortenedString(values[i++ % 6]));
  }
}
BENCHMARK(BM_ShortenDouble);

}  // namespace
