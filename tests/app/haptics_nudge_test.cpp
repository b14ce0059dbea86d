// Haptics nudge: impacts nudge the camera only where a window run connects them — the plain
// window run and the window run under --automation — never in a headless run.
#include "app/haptics_nudge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/window_run.h"
#include "engine/camera.h"
#include "game/game_world.h"
#include "game/scene/battlefield_builder.h"
#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace haptics_nudge_test {

using platform::HapticImpact;

TEST(HapticsNudge, HeavierImpactsNudgeHarder) {
  EXPECT_GT(app::NudgeStrength(HapticImpact::Light), 0.0f);
  EXPECT_LT(app::NudgeStrength(HapticImpact::Light), app::NudgeStrength(HapticImpact::Medium));
  EXPECT_LT(app::NudgeStrength(HapticImpact::Medium), app::NudgeStrength(HapticImpact::Heavy));
}

TEST(HapticsNudge, OnlyAConnectedRunShakesTheCameraAndItSettlesBack) {
  game::test::GameWorld world;
  const glm::vec3 rest = game::scene::layout::kCameraPosition;
  auto cameraPosition = [&] { return eng::Camera::main(world.engine())->transform()->position(); };
  platform::Haptics& haptics = world.app->services().haptics();

  haptics.Heavy();
  world.Step(3);
  EXPECT_EQ(cameraPosition(), rest) << "a headless run never nudges";

  app::ConnectHapticsNudge(*world.app);
  haptics.Heavy();
  world.Step(3);
  EXPECT_NE(cameraPosition(), rest);
  world.StepSeconds(1.0f);
  EXPECT_EQ(cameraPosition(), rest);
}

// The moves of the automation runs below: the camera read at rest, after a bought rocket's light
// impact, and once that has faded; then the same again after `app restart`, which makes new
// services (and a new haptics device).
std::vector<nlohmann::json> NudgeProbe() {
  const nlohmann::json find = {{"cmd", "find"}, {"name", "Main Camera"}};
  auto step = [](int frames) { return nlohmann::json{{"cmd", "step"}, {"frames", frames}}; };
  const nlohmann::json buy = {{"cmd", "click"}, {"target", "btnBuyRocket"}};
  std::vector<nlohmann::json> round = {step(120), find, step(3),  find, buy,
                                       step(2),   find, step(60), find};
  std::vector<nlohmann::json> moves = round;
  moves.push_back({{"cmd", "app"}, {"event", "restart"}});
  moves.insert(moves.end(), round.begin(), round.end());
  return moves;
}

// The camera positions `find` answered, in order.
std::vector<nlohmann::json> CameraPositions(const std::vector<nlohmann::json>& answers) {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& a : answers) {
    EXPECT_EQ(a.value("ok", false), true) << a.dump();
    if (a.contains("clicked")) {
      EXPECT_EQ(a["clicked"], true) << "the rocket is bought";
    }
    if (a.contains("found")) out.push_back(a["position"]);
  }
  return out;
}

// Per round of NudgeProbe: whether the impact moved the camera; it must always settle back.
std::vector<bool> NudgedRounds(const std::vector<nlohmann::json>& positions) {
  std::vector<bool> nudged;
  EXPECT_EQ(positions.size(), 8u);
  for (std::size_t r = 0; r + 3 < positions.size(); r += 4) {
    EXPECT_EQ(positions[r], positions[r + 1]) << "the camera is at rest before the impact";
    nudged.push_back(positions[r + 2] != positions[r + 1]);
    EXPECT_EQ(positions[r + 3], positions[r + 1]) << "and back at rest after it";
  }
  return nudged;
}

TEST(HapticsNudge, TheWindowRunUnderAutomationNudgesAlsoAfterARestart) {
#ifndef TB_HAS_WINDOW
  GTEST_SKIP() << "this build has no window";
#else
  tbtest::NewGameDir dir("nudge_window");
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  std::string text;
  for (const nlohmann::json& move : NudgeProbe()) text += move.dump() + "\n";
  ASSERT_EQ(::write(pipeFds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(pipeFds[1]);  // the end of input ends the run once every command is answered

  app::AppOptions o;
  o.automation = true;
  o.dataDir = dir.str();
  o.seed = 7;
  o.seedGiven = true;
  o.now = tbtest::kStartTime;
  std::ostringstream out;
  ASSERT_EQ(app::RunWindowAutomation(o, pipeFds[0], out), 0);
  ::close(pipeFds[0]);

  std::vector<nlohmann::json> answers;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) answers.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(answers.size(), NudgeProbe().size());
  EXPECT_EQ(NudgedRounds(CameraPositions(answers)), (std::vector<bool>{true, true}));
#endif
}

TEST(HapticsNudge, TheHeadlessRunUnderAutomationNeverNudges) {
  tbtest::NewGameDir dir("nudge_headless");
  tbtest::InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  std::vector<nlohmann::json> answers;
  for (const nlohmann::json& move : NudgeProbe()) answers.push_back(game.Send(move));
  EXPECT_EQ(NudgedRounds(CameraPositions(answers)), (std::vector<bool>{false, false}));
}

}  // namespace
