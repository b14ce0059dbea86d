// The debug cheats on the whole game: out of players' reach, and each handler doing its one
// thing when reached (as the automation driver does).
#include "game/ui/cheats.h"

#include <gtest/gtest.h>

#include <string>

#include "app/automation_cheats.h"
#include "game/game_world.h"

namespace game::test {
namespace cheats_test {

// A new game world is built for each test, so what one cheat changes is not seen by the next test.
// The first test checks that the panel and its buttons exist but are inactive; the others pass a
// name to app::RunCheat, which answers false and fills the error string for a name it does not
// know. Effects are read from the controller's coin balance and from event counts on the world's
// bus.
class CheatsTest : public ::testing::Test {
 protected:
  GameWorld world;
  Cheats* cheats() { return world.engine().FindObjectOfType<Cheats>(true); }
};

TEST_F(CheatsTest, PlayersCannotReachThem) {
  ASSERT_NE(cheats(), nullptr);
  eng::GameObject* panel = world.engine().FindAnyByName("DebugCheats");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeInHierarchy());
  for (const char* name : {"moneyButton", "resetButton", "btnNextLevel", "btnUpgradeRocket"}) {
    eng::GameObject* b = world.engine().FindAnyByName(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_FALSE(b->activeInHierarchy()) << name;
  }
  EXPECT_FALSE(cheats()->moneyButton) << "the button components are destroyed at creation";
  EXPECT_FALSE(cheats()->resetButton);
}

TEST_F(CheatsTest, GiveMoneyAddsAMillionAndAnnouncesIt) {
  const float before = world.gc().Coins();
  std::string error;
  ASSERT_TRUE(app::RunCheat(world.engine(), "giveMoney", error)) << error;
  EXPECT_FLOAT_EQ(world.gc().Coins(), before + 1e6f);
  EXPECT_EQ(world.bus->Count(GameEvent::COINS_CHANGED), 1);
}

TEST_F(CheatsTest, NextCastleBringsTheNextCastle) {
  std::string error;
  ASSERT_TRUE(app::RunCheat(world.engine(), "nextCastle", error)) << error;
  // The castle change needs game time after the request, so the world runs on before the count.
  // Expecting exactly one also catches a second change within those 12 seconds.
  world.StepSeconds(12.0f);
  EXPECT_EQ(world.bus->Count(GameEvent::NEW_CASTLE), 1);
}

TEST_F(CheatsTest, UnknownNameIsAnErrorAndChangesNothing) {
  const float coins = world.gc().Coins();
  std::string error;
  EXPECT_FALSE(app::RunCheat(world.engine(), "infiniteCrystals", error));
  EXPECT_NE(error.find("unknown cheat"), std::string::npos);
  EXPECT_FLOAT_EQ(world.gc().Coins(), coins);
}

}  // namespace
}  // namespace game::test
