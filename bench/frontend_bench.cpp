// The desktop frontend's costs, on the GL driver the environment gives (SDL's offscreen driver
// with Mesa llvmpipe in CI; LP_NUM_THREADS=2 unless set):
//  - BM_StartToFirstFrame: a cold start of the window run: the window and its GL context, the
//    renderer (shaders, font), the game app and its scene, one frame stepped, drawn and
//    presented, and the GL work finished. Goal: under 0.5 s.
//  - BM_FullBoardRender: one frame of the full board drawn and presented at 540 × 960: 15 cells
//    and 10 pads of high-level rockets firing under both advert boosts, rockets in flight,
//    explosions, damage pop-ups and the heads-up display. Only the drawing is timed (the game's
//    step is paused out); glFinish ends each frame, so the GL work is counted where it happens.
//    Goal: under 8 ms; main_thread_ms is the drawing thread's own CPU time. BM_FullBoardFrame is the same with the game's step included, and
//    BM_FullBoardFramePeriod runs such frames back to back without waiting for each.
// Each reports peak_rss_mb (VmHWM of this process): goal under 200 MB.
//
// The full board is the same saved game as game_frame_bench's (full_board.h); the castle's phase
// is topped up after every frame so the level never completes and every frame is one of battle.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/window_session.h"
#include "engine/log.h"
#include "full_board.h"
#include "game/core/game_controller.h"
#include "game/flow/game_states.h"
#include "scratch_dir.h"

namespace {

constexpr float kFrame = tb_bench::kFullBoardFrame;

void PrepareEnvironment() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  eng::Log::SetStderr(false);
}

// Peak resident memory of this process in MB (VmHWM), 0 when unknown.
double PeakRssMb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  return 0.0;
}

// CPU time of the calling thread: the drawing's own share, without the rasteriser's threads.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

app::AppOptions Options(const std::string& dir) {
  return tb_bench::FullBoardOptions(dir, false);  // a window steered from here
}

platform::sdl::FrontendOptions HiddenWindow(const app::AppOptions& o) {
  platform::sdl::FrontendOptions fo = app::SessionFrontendOptions(o);
  fo.window.hidden = true;
  return fo;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  PrepareEnvironment();
  double first = -1.0;
  for (auto _ : state) {
    ScratchDir dir;
    const auto start = std::chrono::steady_clock::now();
    const app::AppOptions o = Options(dir.path);
    app::GameApp game(o);
    app::WindowSession session(game);
    if (!session.Open(HiddenWindow(o)) || !game.Start() || !session.RunFrame(kFrame)) {
      state.SkipWithError("no window with OpenGL 3.3, or the game did not start");
      return;
    }
    glFinish();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (first < 0) first = seconds;  // includes loading the GL driver into the process
    state.SetIterationTime(seconds);
    state.PauseTiming();
    game.Shutdown();
    session.Close();
    state.ResumeTiming();
  }
  state.counters["first_start_s"] = first;
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

class FullBoardWindow {
 public:
  FullBoardWindow() : game_(Options(dir_.path)), session_(game_) {
    PrepareEnvironment();
    tb_bench::WriteFullBoardSave(dir_.path);
    if (!session_.Open(HiddenWindow(Options(dir_.path))) || !game_.Start()) return;
    // Ten seconds of battle first (not drawn), so the sky is full of rockets when measuring
    // starts.
    for (int i = 0; i < 600; ++i) StepGameOnly();
    Step();
    ok_ = game::GameController::Instance() &&
          game::GameController::Instance()->IsCurrent<game::GamePlayState>();
  }
  ~FullBoardWindow() {
    game_.Shutdown();
    session_.Close();
  }

  bool ok() const { return ok_; }

  // One whole frame: events, the game's step, drawing and presenting.
  void Step() {
    session_.RunFrame(kFrame);
    tb_bench::KeepTheBattleGoing();
  }
  // The game's step alone, and the drawing alone (finished on the GL side).
  void StepGameOnly() {
    game_.Step(kFrame);
    tb_bench::KeepTheBattleGoing();
  }
  [[gnu::noinline]] void Draw() {
    session_.frontend().Render(game_.engine());
    glFinish();
  }

  const platform::sdl::RenderStats& stats() { return session_.frontend().renderer().stats(); }

 private:
  ScratchDir dir_;
  app::GameApp game_;
  app::WindowSession session_;
  bool ok_ = false;
};

void ReportStats(benchmark::State& state, FullBoardWindow& w) {
  const auto& s = w.stats();
  state.counters["meshes"] = s.scene.meshesDrawn;
  state.counters["particles"] = s.scene.particles;
  state.counters["triangles"] = s.scene.triangles;
  state.counters["static_meshes"] = s.scene.staticMeshes;
  state.counters["ui_images"] = s.ui.images;
  state.counters["ui_texts"] = s.ui.texts;
  state.counters["ui_models"] = s.ui.models;
  state.counters["peak_rss_mb"] = PeakRssMb();
}

void BM_FullBoardRender(benchmark::State& state) {
  FullBoardWindow w;
  if (!w.ok()) {
    state.SkipWithError("no window, or the game did not reach play with the full board");
    return;
  }
  double mainCpu = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    w.StepGameOnly();
    state.ResumeTiming();
    const double before = ThreadCpuSeconds();
    w.Draw();
    mainCpu += ThreadCpuSeconds() - before;
  }
  ReportStats(state, w);
  state.counters["main_thread_ms"] = 1e3 * mainCpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullBoardRender)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();

void BM_FullBoardFrame(benchmark::State& state) {
  FullBoardWindow w;
  if (!w.ok()) {
    state.SkipWithError("no window, or the game did not reach play with the full board");
    return;
  }
  for (auto _ : state) {
    w.Step();
    glFinish();
  }
  ReportStats(state, w);
}
BENCHMARK(BM_FullBoardFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Frames back to back as the game loop runs them, without waiting for each to finish: the driver
// rasterises one frame while the next is stepped and drawn, so this is the frame period a player
// sees. The renderer lets at most two frames be unfinished, so the work still queued when the
// loop ends (waited for, not timed) is a rounding over hundreds of frames.
void BM_FullBoardFramePeriod(benchmark::State& state) {
  FullBoardWindow w;
  if (!w.ok()) {
    state.SkipWithError("no window, or the game did not reach play with the full board");
    return;
  }
  for (auto _ : state) w.Step();
  glFinish();
  ReportStats(state, w);
}
BENCHMARK(BM_FullBoardFramePeriod)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
