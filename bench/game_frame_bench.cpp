// One frame of the headless game at full tilt: all 15 cells and all 10 pads filled with
// high-level rockets (the full board of full_board.h), both advert boosts running, rockets
// lifting off and in flight, every hit paying coins and refreshing the heads-up display. The
// game runs in-process (GameApp, as the automation driver runs it) from a saved game; the log
// goes to its ring buffer only.
//
// To keep the measured frames alike over millions of iterations the harness keeps the boosts
// on (they last a minute of game time) and tops the castle's current phase up after every
// frame, so no phase falls and the level never completes: every frame is a frame of battle.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/game_app.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/ui_widgets.h"
#include "full_board.h"
#include "game/battlefield/rocket.h"
#include "game/core/game_controller.h"
#include "game/flow/game_states.h"
#include "game/flow/shop_state.h"
#include "scratch_dir.h"

namespace {

constexpr float kFrame = tb_bench::kFullBoardFrame;

class FullGame {
 public:
  // With `shopOpen` the rocket shop is opened (as its button does) after the warm-up and
  // stays open over the measured frames.
  explicit FullGame(bool shopOpen = false) {
    eng::Log::SetStderr(false);
    tb_bench::WriteFullBoardSave(dir_.path);
    app_ = std::make_unique<app::GameApp>(tb_bench::FullBoardOptions(dir_.path, true));
    ok_ = app_->Start();
    // Ten seconds of battle first, so the sky is full of rockets when measuring starts.
    for (int i = 0; ok_ && i < 600; ++i) Frame();
    ok_ = ok_ && game::GameController::Instance() &&
          game::GameController::Instance()->IsCurrent<game::GamePlayState>();
    if (ok_ && shopOpen) {
      eng::GameObject* button = app_->engine().Find("btnShop");
      eng::Button* b = button ? button->GetComponent<eng::Button>() : nullptr;
      if (b) b->onClick.Invoke();
      for (int i = 0; i < 120; ++i) Frame();
      ok_ = b && game::GameController::Instance()->IsCurrent<game::ShopState>();
    }
  }

  bool ok() const { return ok_; }

  void Frame() {
    app_->Step(kFrame);
    tb_bench::KeepTheBattleGoing();
  }

  // The frames that are measured, apart from the warm-up ones, so that a profiler can collect
  // just these (valgrind --tool=callgrind --collect-atstart=no
  // --toggle-collect='*MeasuredFrame*').
  [[gnu::noinline]] void MeasuredFrame() { Frame(); }

  int RocketsInFlight() {
    int n = 0;
    for (game::Rocket* r : app_->engine().FindObjectsOfType<game::Rocket>())
      if (r->col && r->col->enabled() && !r->onPod) ++n;
    return n;
  }

 private:
  ScratchDir dir_;
  std::unique_ptr<app::GameApp> app_;
  bool ok_ = false;
};

void RunFrames(benchmark::State& state, bool shopOpen) {
  FullGame game(shopOpen);
  if (!game.ok()) {
    state.SkipWithError(shopOpen ? "the rocket shop did not open over the full board"
                                 : "the game did not reach play with the full board");
    return;
  }
  double inFlight = 0;
  std::int64_t samples = 0;
  std::int64_t i = 0;
  for (auto _ : state) {
    game.MeasuredFrame();
    if ((++i & 255) == 0) {
      state.PauseTiming();
      inFlight += game.RocketsInFlight();
      ++samples;
      state.ResumeTiming();
    }
  }
  // Game seconds simulated per wall-clock second.
  state.counters["sim_s_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
  if (samples > 0) state.counters["rockets_in_flight"] = inFlight / static_cast<double>(samples);
}

void BM_GameFrameFullBoard(benchmark::State& state) {
  RunFrames(state, false);
}
BENCHMARK(BM_GameFrameFullBoard)->Unit(benchmark::kMicrosecond);

// The same battle behind the open rocket shop: its 30 rows, their rocket previews and the
// scroll view are updated on every frame too.
void BM_GameFrameShopOpen(benchmark::State& state) {
  RunFrames(state, true);
}
BENCHMARK(BM_GameFrameShopOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
