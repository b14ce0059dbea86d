// Late frames in the window while the game saves: the full board in a window (SDL's offscreen
// driver and Mesa llvmpipe in CI; LP_NUM_THREADS=2 unless set), paced at 60 Hz, with a save ten
// times a second (as ten merges a second would make) and another writer keeping the disk busy.
// Each variant runs 600 frames and counts those whose work (events, the game's step, drawing,
// presenting, finished on the GL side) took longer than one 60 Hz period, 16.7 ms.
//
//   BM_WindowFramesSaving/0   no saves: the baseline of this machine and driver
//   BM_WindowFramesSaving/1   saves as the game makes them (the text handed to the writer thread)
//   BM_WindowFramesSaving/2   each save also waited for on the disk, as every save was before it
//                             moved off the main thread
//
// Counters: late_frames (of 600), worst_ms, saves; and what the saves themselves did:
// late_by_save (frames over the period that would have been within it without their save) and
// worst_save_ms and p50_save_ms (how long a save held its frame). The machine's own late frames
// (variant 0) depend on the driver and the load; the save's share is what this benchmark is for.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/game_app.h"
#include "app/window_session.h"
#include "busy_disk.h"
#include "engine/log.h"
#include "full_board.h"
#include "game/core/game_controller.h"
#include "scratch_dir.h"

namespace {

constexpr int kFrames = 600;
constexpr int kFramesPerSave = 6;  // ten saves a second at 60 Hz
constexpr double kPeriodMs = 1000.0 / 60.0;

void BM_WindowFramesSaving(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  eng::Log::SetStderr(false);
  const int mode = static_cast<int>(state.range(0));
  ScratchDir dir;
  tb_bench::WriteFullBoardSave(dir.path);
  const app::AppOptions o = tb_bench::FullBoardOptions(dir.path, false);
  app::GameApp game(o);
  app::WindowSession session(game);
  platform::sdl::FrontendOptions fo = app::SessionFrontendOptions(o);
  fo.window.hidden = true;
  if (!session.Open(fo) || !game.Start()) {
    state.SkipWithError("no window with OpenGL 3.3, or the game did not start");
    return;
  }
  for (int i = 0; i < 120; ++i) {
    session.RunFrame(tb_bench::kFullBoardFrame);
    tb_bench::KeepTheBattleGoing();
  }
  glFinish();
  game::GameController* gc = game::GameController::Instance();
  if (!gc) {
    state.SkipWithError("the game did not reach play");
    return;
  }
  BusyDisk busy;
  std::vector<double> saveTimes;
  int late = 0, saves = 0, lateBySave = 0;
  double worst = 0.0, worstSave = 0.0;
  for (auto _ : state) {
    late = 0;
    saves = 0;
    lateBySave = 0;
    worst = 0.0;
    worstSave = 0.0;
    saveTimes.clear();
    auto next = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) {
      const auto start = std::chrono::steady_clock::now();
      session.RunFrame(tb_bench::kFullBoardFrame);
      tb_bench::KeepTheBattleGoing();
      double saveMs = 0.0;
      if (mode > 0 && f % kFramesPerSave == 0) {
        const auto s0 = std::chrono::steady_clock::now();
        gc->Save();
        if (mode == 2) gc->WaitForSaves();
        saveMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0)
                     .count();
        worstSave = std::max(worstSave, saveMs);
        saveTimes.push_back(saveMs);
        ++saves;
      }
      glFinish();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      worst = std::max(worst, ms);
      if (ms > kPeriodMs) ++late;
      if (ms > kPeriodMs && ms - saveMs <= kPeriodMs) ++lateBySave;
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
  }
  gc->WaitForSaves();
  state.counters["late_frames"] = late;
  state.counters["worst_ms"] = worst;
  state.counters["saves"] = saves;
  state.counters["late_by_save"] = lateBySave;
  state.counters["worst_save_ms"] = worstSave;
  if (!saveTimes.empty()) {
    std::sort(saveTimes.begin(), saveTimes.end());
    state.counters["p50_save_ms"] = saveTimes[saveTimes.size() / 2];
  }
  game.Shutdown();
  session.Close();
}
BENCHMARK(BM_WindowFramesSaving)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
