// Windows open and close with a short transition that is drawn only: the game, the automation
// interface and the player's presses see the window open from the moment it opens; the
// level-complete window holds its opening back so the castle is seen to fall, and the state and
// the reward still come when they always did.
#include "game/ui/window_transition.h"

#include <gtest/gtest.h>

#include <string>

#include "app/automation_driver.h"
#include "engine/game_object.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_collapse.h"
#include "game/game_world.h"
#include "game/scene/window_builders.h"
#include "game/ui/ui_base_window.h"

namespace game::window_transition_test {
namespace window_transition_test {

using nlohmann::json;

constexpr float kFrame = 1.0f / 60.0f;

eng::GameObject* WindowRoot(test::GameWorld& w, const std::string& name) {
  return w.engine().FindAnyByName(name);
}

bool Listed(app::AutomationDriver& driver, const std::string& window) {
  const json s = driver.Handle({{"cmd", "state"}})["state"];
  for (const json& name : s["windows"])
    if (name == window) return true;
  return false;
}

struct OpenedBy {
  const char* button;
  const char* window;
};

class WindowTransitionTest : public ::testing::TestWithParam<OpenedBy> {};

TEST_P(WindowTransitionTest, OpensAtOnceFadesInTakesPressesMidFadeAndLeavesAShapeThatShrinksAway) {
  test::GameWorld w;
  app::AutomationDriver driver(*w.app);
  const OpenedBy& c = GetParam();
  eng::GameObject* root = WindowRoot(w, c.window);
  ASSERT_NE(root, nullptr);
  auto* transition = root->GetComponent<WindowTransition>();
  ASSERT_NE(transition, nullptr);
  ASSERT_TRUE(transition->dim && transition->panel && transition->ghost);

  const json opened = driver.Handle({{"cmd", "click"}, {"target", c.button}});
  ASSERT_TRUE(opened.value("clicked", false)) << opened.dump();
  // The click's release frame asked for the screen; the next frame opens it.
  w.Step();
  ASSERT_TRUE(root->GetComponent<UIBaseWindow>()->IsShown());
  EXPECT_TRUE(Listed(driver, c.window)) << "listed from the frame it opens";
  EXPECT_TRUE(transition->opening());
  EXPECT_LT(transition->panel->alpha, 0.5f) << "drawn from nothing";
  EXPECT_FLOAT_EQ(transition->dim->alpha, transition->panel->alpha);

  // A press on the close button in the middle of the fade closes the window.
  w.Step(2);
  ASSERT_TRUE(transition->opening());
  const json closed =
      driver.Handle({{"cmd", "click"}, {"target", std::string(c.window) + "/btnClose"}});
  EXPECT_TRUE(closed.value("clicked", false)) << closed.dump();
  w.Step(2);
  EXPECT_FALSE(root->GetComponent<UIBaseWindow>()->IsShown());
  EXPECT_FALSE(Listed(driver, c.window)) << "gone from the list the moment it closes";
  EXPECT_EQ(w.State(), "GamePlayState");
  EXPECT_FALSE(transition->opening());
  EXPECT_FLOAT_EQ(transition->panel->alpha, 1.0f) << "left whole for its next opening";

  // What is left on screen is a shape that takes no press and is soon gone.
  EXPECT_TRUE(transition->closing());
  EXPECT_TRUE(transition->ghost->activeSelf());
  EXPECT_FALSE(transition->ghostGroup->blocksRaycasts);
  EXPECT_FALSE(transition->ghostGroup->interactable);
  const float fading = transition->ghostGroup->alpha;
  EXPECT_GT(fading, 0.0f);
  w.Step();
  EXPECT_LT(transition->ghostGroup->alpha, fading);
  w.StepSeconds(transition->closeSeconds);
  EXPECT_FALSE(transition->ghost->activeSelf());

  // Opened again and left alone, it ends whole.
  ASSERT_TRUE(driver.Handle({{"cmd", "click"}, {"target", c.button}}).value("clicked", false));
  w.Step();
  ASSERT_TRUE(transition->opening());
  w.StepSeconds(transition->openSeconds + kFrame);
  EXPECT_FALSE(transition->opening());
  EXPECT_FLOAT_EQ(transition->panel->alpha, 1.0f);
  EXPECT_FLOAT_EQ(transition->dim->alpha, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowTransitionTest,
                         ::testing::Values(OpenedBy{"btnShop", "ShopWindow"},
                                           OpenedBy{"btnUpgrade", "BoostersShopWindow"},
                                           OpenedBy{"btnSettings", "SettingsWindow"},
                                           OpenedBy{"btnCrystalsShop", "CrystalsShopWindow"}),
                         [](const auto& info) { return std::string(info.param.window); });

// Where the shown phase stands on the castle (the castle itself shakes as it falls).
float PhaseHeight(Castle* castle) {
  return castle->Phase()->transform()->localPosition().y;
}

TEST(LevelCompleteOpeningTest, TheCastleIsSeenToFallBeforeTheWindowCoversItAndTheStateComesOnTime) {
  test::GameWorld w;
  app::AutomationDriver driver(*w.app);
  Castle* castle = w.castle();
  ASSERT_NE(castle, nullptr);
  eng::GameObject* root = WindowRoot(w, "LevelCompleteWindow");
  ASSERT_NE(root, nullptr);
  auto* transition = root->GetComponent<WindowTransition>();
  ASSERT_NE(transition, nullptr);
  const int crystals = w.gc().Crystals();
  const float standing = PhaseHeight(castle);

  castle->Hit(castle->GetHP() + 1.0f);
  ASSERT_TRUE(castle->destroyed);
  w.Step();
  // The state, the window and the reward come on the very next frame, as they always did.
  EXPECT_EQ(w.State(), "LevelCompleteState");
  EXPECT_TRUE(Listed(driver, "LevelCompleteWindow"));
  EXPECT_EQ(w.gc().Crystals(), crystals + 5);
  auto* fall = castle->GetComponent<CastleCollapse>();
  ASSERT_NE(fall, nullptr);
  EXPECT_TRUE(fall->falling());

  // Through the hold nothing of the window is drawn while the castle sinks.
  float last = PhaseHeight(castle);
  const int holdFrames = static_cast<int>(scene::kLevelCompleteHoldSeconds / kFrame) - 2;
  for (int i = 0; i < holdFrames; ++i) {
    w.Step();
    SCOPED_TRACE(i);
    ASSERT_FLOAT_EQ(transition->panel->alpha, 0.0f);
    ASSERT_FLOAT_EQ(transition->dim->alpha, 0.0f);
    EXPECT_LE(PhaseHeight(castle), last);
    last = PhaseHeight(castle);
  }
  EXPECT_LT(last, standing) << "the castle has been falling in view";
  EXPECT_TRUE(fall->falling()) << "and is still falling as the window starts to show";

  // Whole by the end of its opening, the fall over, the first crystal not yet flown.
  w.StepSeconds(scene::kLevelCompleteOpenSeconds + 4 * kFrame);
  EXPECT_FALSE(transition->opening());
  EXPECT_FLOAT_EQ(transition->panel->alpha, 1.0f);
  EXPECT_FALSE(fall->falling());
  EXPECT_LT(PhaseHeight(castle), standing - 1.0f) << "sunk into its base";
  const json reward = driver.Handle({{"cmd", "state"}})["state"]["reward"];
  EXPECT_EQ(reward.value("inFlight", -1), 20) << "the crystals' own timeline is untouched";
}

TEST(LevelCompleteOpeningTest, ItsClosingAnimationFadesItOutAndItClosesWhenItAlwaysDid) {
  test::GameWorld w;
  app::AutomationDriver driver(*w.app);
  Castle* castle = w.castle();
  ASSERT_NE(castle, nullptr);
  auto* transition = WindowRoot(w, "LevelCompleteWindow")->GetComponent<WindowTransition>();
  ASSERT_NE(transition, nullptr);
  castle->Hit(castle->GetHP() + 1.0f);
  w.Step();
  ASSERT_EQ(w.State(), "LevelCompleteState");
  auto open = [&] { return driver.Handle({{"cmd", "state"}})["state"]["reward"]["open"]; };
  int frames = 0;
  while (open() == true && frames < 600) {
    w.Step();
    ++frames;
  }
  ASSERT_EQ(open(), false) << "the 15th crystal's arrival starts the closing animation";
  EXPECT_NEAR(frames * kFrame, 3.65f, 0.1f) << "when it always did";
  EXPECT_GT(transition->panel->alpha, 0.9f) << "whole until its closing animation starts";
  const UIBaseWindow* window = WindowRoot(w, "LevelCompleteWindow")->GetComponent<UIBaseWindow>();
  float last = transition->panel->alpha;
  int fading = 0;
  while (fading < 120) {
    w.Step();
    ++fading;
    if (!window->IsShown()) break;
    EXPECT_LT(transition->panel->alpha, last) << fading;
    last = transition->panel->alpha;
  }
  EXPECT_LT(last, 0.1f) << "all but gone when it closes";
  EXPECT_NEAR(fading * kFrame, 0.6f, 3 * kFrame) << "it closes itself after its animation";
  w.Step();
  EXPECT_EQ(w.State(), "GamePlayState");
  EXPECT_FLOAT_EQ(transition->panel->alpha, 1.0f) << "whole again for the next level";
  EXPECT_FALSE(transition->ghost->activeSelf()) << "nothing left to shrink away";
}

TEST(LevelCompleteOpeningTest, ThePlayerCanCloseTheWindowWhileItsOpeningHoldsBack) {
  test::GameWorld w;
  app::AutomationDriver driver(*w.app);
  Castle* castle = w.castle();
  ASSERT_NE(castle, nullptr);
  castle->Hit(castle->GetHP() + 1.0f);
  w.Step();
  ASSERT_EQ(w.State(), "LevelCompleteState");
  const json closed =
      driver.Handle({{"cmd", "click"}, {"target", "LevelCompleteWindow/btnClose"}});
  EXPECT_TRUE(closed.value("clicked", false)) << closed.dump();
  w.Step();
  EXPECT_EQ(w.State(), "GamePlayState");
  EXPECT_TRUE(test::GameWorld::Logged("CASTLE MANAGER: Next Castle!", 0));
}

}  // namespace
}  // namespace game::window_transition_test
