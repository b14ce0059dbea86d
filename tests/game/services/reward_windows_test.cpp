// The reward windows on the whole game: what the level-complete window pays and says, the
// timeline of the 20 flying crystals, the animator's "open", closing mid-flight, and the castle
// loop that closing (or the end of the closing animation) sets off.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/battlefield/castle_manager.h"
#include "game/game_world.h"
#include "game/services/in_app_manager.h"
#include "game/services/reward_window.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/ui_bar_anim.h"

namespace game::test {
namespace reward_windows_test {

int Flying(const RewardWindow& w) {
  int n = 0;
  for (eng::Transform* c : w.flyParent->transform().children()) n += c->gameObject()->activeSelf();
  return n;
}

class RewardWindowsTest : public ::testing::Test {
 protected:
  GameWorld world;
  LevelCompleteWindow* level() { return world.ui().GetWindow<LevelCompleteWindow>(); }
  InAppPurchaseResultWindow* result() { return world.ui().GetWindow<InAppPurchaseResultWindow>(); }
  UIBarAnim* counter() { return world.ui().GameUI()->CrystalBar(); }
  std::string CounterText() { return counter()->label->text; }
};

TEST_F(RewardWindowsTest, LevelCompletePaysFiveAndSaysSo) {
  const int before = world.gc().Crystals();
  world.gc().GoToLevelComplete();
  world.Settle();
  ASSERT_TRUE(level()->IsShown());
  EXPECT_EQ(world.gc().Crystals(), before + 5);
  EXPECT_EQ(level()->title->text, "Level complete !");
  EXPECT_EQ(level()->crystalsLabel->text, "You got 5 crystals!");
  EXPECT_TRUE(level()->crystalsLabel->gameObject()->activeSelf());
  EXPECT_TRUE(level()->IsOpen());
}

// Times are counted from the frame that starts the flights (the first window frame after Show).
TEST_F(RewardWindowsTest, TimelineOfTheTwentyCrystals) {
  world.gc().GoToLevelComplete();
  world.Settle();
  LevelCompleteWindow* w = level();
  ASSERT_TRUE(w->needAnim || w->m_animCount == 20);
  if (w->needAnim) world.Step();
  ASSERT_EQ(w->m_animCount, 20);
  const double t0 = world.engine().time().time;

  std::vector<double> arrivals;  // time of each drop of the count
  std::vector<double> shown;     // time each new crystal object appears
  double openOffAt = -1, countAtOpenOff = -1;
  int lastCount = 20, lastShown = 0;
  for (int f = 0; f < 60 * 5 && arrivals.size() < 20; ++f) {
    world.Step();
    const double t = world.engine().time().time - t0;
    for (; lastCount > w->m_animCount; --lastCount) arrivals.push_back(t);
    const int now = Flying(*w) + static_cast<int>(arrivals.size());
    for (; lastShown < now; ++lastShown) shown.push_back(t);
    if (openOffAt < 0 && !w->IsOpen()) {
      openOffAt = t;
      countAtOpenOff = w->m_animCount;
    }
  }
  ASSERT_EQ(arrivals.size(), 20u);
  ASSERT_EQ(shown.size(), 20u);
  const double tolerance = 2.5 / 60.0;
  for (int i = 0; i < 20; ++i) {
    EXPECT_NEAR(shown[i], 1.0 + 0.1 * i, tolerance) << "crystal " << i << " shown";
    EXPECT_NEAR(arrivals[i], 2.25 + 0.1 * i, tolerance) << "crystal " << i << " arrives";
  }
  EXPECT_EQ(countAtOpenOff, 5);
  EXPECT_NEAR(openOffAt, 3.65, tolerance);
  EXPECT_EQ(CounterText(), std::to_string(world.gc().Crystals()));
}

TEST_F(RewardWindowsTest, CloseMidFlightStopsEverythingAndAsksForOneNextCastle) {
  world.gc().GoToLevelComplete();
  world.Settle();
  world.StepSeconds(1.6f);  // a few crystals are in the air
  LevelCompleteWindow* w = level();
  ASSERT_GT(Flying(*w), 0);
  world.bus->Clear();
  w->btnClose->onClick.Invoke();
  world.Step();
  EXPECT_EQ(Flying(*w), 0);
  EXPECT_EQ(CounterText(), std::to_string(world.gc().Crystals()));
  const int countAfterClose = w->m_animCount;
  world.StepSeconds(6.0f);
  EXPECT_EQ(w->m_animCount, countAfterClose) << "no flight goes on after the close";
  EXPECT_FALSE(w->IsShown());
  EXPECT_EQ(world.State(), "GamePlayState");
  EXPECT_EQ(world.bus->Count(GameEvent::NEW_CASTLE), 1);
}

// Without any press the window ends itself once the closing animation has played, and the next
// castle stands: the castle loop of the game.
TEST_F(RewardWindowsTest, WindowEndsItselfAndTheNextCastleComes) {
  world.gc().GoToLevelComplete();
  world.Settle();
  world.StepSeconds(4.0f);
  EXPECT_TRUE(level()->IsShown()) << "still closing while the last crystals fly";
  world.StepSeconds(1.0f);
  EXPECT_FALSE(level()->IsShown());
  world.StepSeconds(10.0f);  // the environment turns to the next castle
  EXPECT_EQ(world.bus->Count(GameEvent::NEW_CASTLE), 1);
  EXPECT_EQ(world.State(), "GamePlayState");
}

TEST_F(RewardWindowsTest, ShowingAgainClearsLeftoversAndResetsTheCount) {
  world.gc().GoToLevelComplete();
  world.Settle();
  world.StepSeconds(1.5f);
  LevelCompleteWindow* w = level();
  ASSERT_GT(Flying(*w), 0);
  w->StopAllCoroutines();
  w->Show();
  EXPECT_EQ(w->m_animCount, 0);
  world.Step();
  EXPECT_EQ(Flying(*w), 0);
}

struct AmountCase {
  int amount;
  int perCrystal;  // what each arrival adds to the shown count (0: the true total at once)
};

class PurchaseResultAmounts : public RewardWindowsTest,
                              public ::testing::WithParamInterface<AmountCase> {};

// The counter's label while crystals land: each arrival adds amount ÷ 20, or shows the true total
// when that is 0; the rest shows when the window closes.
TEST_P(PurchaseResultAmounts, EachArrivalMovesTheCounter) {
  const AmountCase c = GetParam();
  InAppManager* store = world.gc().GetInAppManager();
  ASSERT_NE(store, nullptr);
  ASSERT_FALSE(store->inAppsData.empty());
  store->inAppsData[0].amount = c.amount;
  const std::string id = store->inAppsData[0].id;
  world.gc().GoToCrystalsShop();
  world.Settle();
  const int before = world.gc().Crystals();
  world.gc().SetCrystals(before + c.amount);  // the shop credits before the result shows
  world.gc().GoToInAppPurchaseResult(id);
  world.Settle();
  InAppPurchaseResultWindow* w = result();
  ASSERT_TRUE(w->IsShown());
  EXPECT_EQ(w->title->text, "CONGRATULATIONS!");
  EXPECT_EQ(world.gc().Crystals(), before + c.amount) << "the result window credits nothing";
  world.StepSeconds(2.3f);  // the first crystal has landed, the second not yet
  const int shownAfterFirst = std::stoi(CounterText());
  EXPECT_EQ(shownAfterFirst, c.perCrystal == 0 ? before + c.amount : before + c.perCrystal);
  w->btnClose->onClick.Invoke();
  world.Settle();
  EXPECT_EQ(CounterText(), std::to_string(before + c.amount));
  EXPECT_EQ(world.State(), "GamePlayState");
}

INSTANTIATE_TEST_SUITE_P(Amounts, PurchaseResultAmounts,
                         ::testing::Values(AmountCase{5, 0}, AmountCase{50, 2},
                                           AmountCase{100, 5}));

TEST_F(RewardWindowsTest, NothingToFlyClosesAfterThreeSeconds) {
  InAppManager* store = world.gc().GetInAppManager();
  store->inAppsData[0].amount = 0;
  world.gc().GoToCrystalsShop();
  world.Settle();
  world.gc().GoToInAppPurchaseResult(store->inAppsData[0].id);
  world.Settle();
  InAppPurchaseResultWindow* w = result();
  ASSERT_TRUE(w->IsShown());
  EXPECT_FALSE(w->crystalsLabel->gameObject()->activeSelf());
  world.StepSeconds(2.9f);
  EXPECT_TRUE(w->IsOpen());
  EXPECT_EQ(Flying(*w), 0);
  world.StepSeconds(0.2f);
  EXPECT_FALSE(w->IsOpen());
}

TEST(RewardCurves, EasingAndFlatCurve) {
  EXPECT_FLOAT_EQ(RewardWindow::timeModifierFunc(0.0f), 0.0f);
  EXPECT_NEAR(RewardWindow::timeModifierFunc(1.0f), 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(RewardWindow::FlatCurve(0, 2, 1, 4, 0.5f), 3.0f);
  EXPECT_FLOAT_EQ(RewardWindow::FlatCurve(0, 0, 0.3f, 1, 0.6f), 1.0f) << "holds past its end";
  EXPECT_FLOAT_EQ(RewardWindow::FlatCurve(0, 0, 1, 1, -1.0f), 0.0f);
}

}  // namespace
}  // namespace game::test
