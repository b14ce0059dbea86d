// The window's own loop while the window is in the background: the game stands still behind
// the "Paused" sign, and the time away is paid as the offline reward on return, as on a phone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "app/game_app.h"
#include "app/window_run.h"
#include "engine/clock.h"
#include "game/core/game_controller.h"
#include "game/flow/show_offline_earnings_state.h"
#include "platform/sdl/frontend.h"
#include "support/scenario_helpers.h"

namespace sdl_window_background_test {

constexpr float kFrame = 1.0f / 60.0f;

TEST(WindowBackground, TheGameStandsStillWhileInTheBackgroundAndPaysTheTimeAwayOnReturn) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  tbtest::TempDir dir("tb_window_background");
  nlohmann::json record = tbtest::SavedGameRecord();
  record["CellRocket"][0] = 3;
  record["LauncherCell"][0] = 0;  // a rocket on a pad: the game earns while it runs
  record["currLevel"] = 3;
  tbtest::WriteSavedGame(dir.path(), record);

  platform::sdl::Frontend frontend;
  platform::sdl::FrontendOptions fo;
  fo.window.hidden = true;
  fo.paceFrames = false;
  fo.audio = false;
  if (!frontend.Init(fo)) GTEST_SKIP() << "no window with OpenGL 3.3 in this environment";
  app::AppOptions options;
  options.automation = true;  // a wall clock the test moves, no other change to the window's loop
  options.dataDir = dir.path().string();
  options.now = tbtest::kStartTime;
  options.seed = 7;
  app::GameApp game(options);
  ASSERT_TRUE(game.Start());
  frontend.onPause = [&](bool paused) { paused ? game.Pause() : game.Resume(); };
  auto turns = [&](int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(app::RunWindowTurn(frontend, game, kFrame));
  };
  auto gc = [] { return game::GameController::Instance(); };
  auto playing = [&] {
    return gc() && std::string_view(gc()->GetCurrentStateName()) == "GamePlayState";
  };
  for (int i = 0; i < 600 && !playing(); ++i) turns(1);
  ASSERT_TRUE(playing()) << (gc() ? gc()->GetCurrentStateName() : "no controller");
  ASSERT_GT(gc()->BaseDPS(), 0.0f);

  auto push = [&](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = frontend.window().id();
    e.window.event = event;
    SDL_PushEvent(&e);
  };
  push(SDL_WINDOWEVENT_FOCUS_LOST);
  turns(1);
  const float coins = gc()->Coins();
  const std::uint64_t frames = game.engine().time().frameCount;
  turns(300);  // the loop goes on drawing the sign; the game does not step
  EXPECT_EQ(game.engine().time().frameCount, frames);
  EXPECT_EQ(gc()->Coins(), coins) << "nothing is earned at full rate behind the sign";

  game.manualClock()->AdvanceWall(2 * 3600.0);
  push(SDL_WINDOWEVENT_FOCUS_GAINED);
  turns(30);
  EXPECT_TRUE(gc()->IsCurrent<game::ShowOfflineEarningsState>());
  EXPECT_GT(gc()->offlineReward, 0.0f) << "the two hours away are offered on return";
  game.Quit();
  game.Shutdown();
  frontend.Shutdown();
}

}  // namespace sdl_window_background_test
