// Cost of the tween manager's tick: 1,000 running Move tweens on 1,000 objects (the goal is under
// 60 ns per running tween per frame), and the same number of tweens held in looping sequences.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/engine.h"
#include "engine/tween.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Times only the tween tick, and reports it per running tween.
template <class Setup>
void RunTicks(benchmark::State& state, Setup setup) {
  eng::Engine engine;
  auto& tw = engine.Sys<eng::Tweens>();
  const int n = static_cast<int>(state.range(0));
  setup(engine, tw, n);
  tw.AfterUpdate(kFrame);  // first step: start values read
  double ns = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    tw.AfterUpdate(kFrame);
    const auto end = std::chrono::steady_clock::now();
    const double dt = std::chrono::duration<double>(end - begin).count();
    state.SetIterationTime(dt);
    ns += dt * 1e9;
  }
  if (tw.Count() == 0) state.SkipWithError("the tweens ended during the run");
  const double frames = static_cast<double>(state.iterations());
  state.counters["ns per frame"] = ns / frames;
  state.counters["ns per tween per frame"] = ns / (frames * n);
}

void BM_MoveTweens(benchmark::State& state) {
  RunTicks(state, [](eng::Engine& engine, eng::Tweens& tw, int n) {
    for (int i = 0; i < n; ++i) {
      auto& t = engine.CreateObject("Rocket")->transform();
      t.SetLocalPosition({static_cast<float>(i), 0, 0});
      // Long yoyo loops keep every tween running however long the benchmark lasts.
      tw.Move(&t, {static_cast<float>(i), 10, 5}, 3.0f).SetLoops(-1, eng::LoopType::Yoyo);
    }
  });
}
BENCHMARK(BM_MoveTweens)->Arg(1000)->UseManualTime();

void BM_SequencedTweens(benchmark::State& state) {
  RunTicks(state, [](eng::Engine& engine, eng::Tweens& tw, int n) {
    for (int i = 0; i < n / 2; ++i) {
      auto* t = &engine.CreateObject("Finger")->transform();
      auto s = tw.NewSequence();
      s.Append(tw.LocalMove(t, {1, 2, 0}, 1.2f))
          .Append(tw.LocalRotate(t, {0, 0, 30}, 0.5f))
          .AppendCallback([] {})
          .SetLoops(-1);
    }
  });
}
BENCHMARK(BM_SequencedTweens)->Arg(1000)->UseManualTime();

}  // namespace
