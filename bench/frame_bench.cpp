// The frame loop's own overhead: 1,000 behaviours with trivial Update/FixedUpdate.
#include <benchmark/benchmark.h>

#include "engine/engine.h"

namespace {

class Spinner : public eng::Component {
 public:
  void Update() override { angle += engine().time().deltaTime; }
  void FixedUpdate() override { ++steps; }
  float angle = 0;
  int steps = 0;
};

void BM_FrameWith1000Behaviours(benchmark::State& state) {
  eng::Engine engine;
  const int n = static_cast<int>(state.range(0));
  engine.BeginBatch();
  for (int i = 0; i < n; ++i) engine.CreateObject("S")->AddComponent<Spinner>();
  engine.EndBatch();
  // One frame of zero length runs before timing starts, so work the engine does only on a first
  // frame stays out of the measured loop.
  engine.Frame(0.0f);
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  // The inverted rate is elapsed time divided by iterations times n: a 60 µs frame over 1,000
  // behaviours reports 60 ns.
  state.counters["ns_per_behaviour"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith1000Behaviours)->Arg(1000);

}  // namespace
