// The "locate" command aims as the acting commands do: a press of the pointer where it locates a
// button clicks that button, the point it gives for a scene selector is the one tap presses, and
// what it cannot locate it says so without acting.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace locate_test {

class Locate : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.started());
    WaitForPlay(game_);
  }
  json LocateAt(const json& extra) {
    json c = {{"cmd", "locate"}};
    c.update(extra);
    return game_.Send(c);
  }
  NewGameDir dir_{"locate"};
  InProcessGame game_{dir_.path()};
};

TEST_F(Locate, APressWhereAButtonIsLocatedClicksIt) {
  const int frame = game_.State()["frame"].get<int>();
  const json at = LocateAt({{"target", "btnShop"}});
  ASSERT_EQ(at["ok"], true) << at.dump();
  EXPECT_EQ(at["kind"], "button");
  ASSERT_EQ(at["onScreen"], true);
  const double x = at["x"].get<double>(), y = at["y"].get<double>();
  EXPECT_GT(x, 0);
  EXPECT_LT(x, at["screen"]["width"].get<double>());
  EXPECT_GT(y, 0);
  EXPECT_LT(y, at["screen"]["height"].get<double>());
  EXPECT_EQ(game_.State()["frame"], frame) << "locating ran a frame";
  game_.Ok({{"cmd", "pointer"}, {"action", "down"}, {"x", x}, {"y", y}});
  game_.Step(1);
  game_.Ok({{"cmd", "pointer"}, {"action", "up"}, {"x", x}, {"y", y}});
  game_.Step(1);
  const json s = game_.StepUntil([](const json& st) { return st["state"] == "ShopState"; }, 2.0);
  EXPECT_EQ(s["state"], "ShopState");
}

TEST_F(Locate, AScenePointIsWhereTapPressesAndADropAimsElsewhere) {
  for (const std::string target : {"cell:0", "pad:0", "castle"}) {
    SCOPED_TRACE(target);
    const json at = LocateAt({{"target", target}});
    ASSERT_EQ(at["ok"], true) << at.dump();
    EXPECT_EQ(at["kind"], "scene");
    ASSERT_EQ(at["onScreen"], true);
    const json tap = game_.Tap(target);
    EXPECT_NEAR(at["x"].get<double>(), tap["x"].get<double>(), 0.01);
    EXPECT_NEAR(at["y"].get<double>(), tap["y"].get<double>(), 0.01);
  }
  // A cell's rocket is pressed at its top and dropped at the slot's foot.
  const json press = LocateAt({{"target", "cell:0"}, {"aim", "press"}});
  const json drop = LocateAt({{"target", "cell:0"}, {"aim", "drop"}});
  EXPECT_GT(press["y"].get<double>(), drop["y"].get<double>());
}

TEST_F(Locate, ARocketCarriedToTheDropPointItGivesMergesThere) {
  game_.ClickOk("btnBuyRocket");
  game_.Step(30);
  ASSERT_EQ(CellsWith(game_.State(), 0), (std::vector<int>{0, 1}));
  auto point = [](const json& at) { return std::pair(at["x"].get<double>(), at["y"].get<double>()); };
  const auto [fx, fy] = point(LocateAt({{"target", "cell:1"}}));
  game_.Ok({{"cmd", "pointer"}, {"action", "down"}, {"x", fx}, {"y", fy}});
  game_.Step(1);
  // Taken up, the rocket is let go where it is drawn over the other one.
  const json carried = LocateAt({{"target", "cell:0"}, {"aim", "drop"}});
  ASSERT_EQ(carried["onScreen"], true) << carried.dump();
  const auto [tx, ty] = point(carried);
  for (int i = 1; i <= 10; ++i) {
    game_.Ok({{"cmd", "pointer"}, {"action", "move"}, {"x", fx + (tx - fx) * i / 10},
              {"y", fy + (ty - fy) * i / 10}});
    game_.Step(1);
  }
  game_.Ok({{"cmd", "pointer"}, {"action", "up"}, {"x", tx}, {"y", ty}});
  game_.Step(2);
  const json s = game_.State();
  EXPECT_EQ(s["level"], 1) << "the two level-0 rockets merged";
  EXPECT_EQ(Ints(s["cells"])[0], 1);
  EXPECT_EQ(Ints(s["cells"])[1], -1);
}

TEST_F(Locate, WhatCannotBeLocatedIsSaidWithoutActing) {
  const json refused[] = {
      {{"target", "noSuchThing"}},
      {{"target", 7}},
      json::object(),
      {{"target", "cell:0"}, {"aim", "sideways"}},
      {{"target", "cell:99"}},
  };
  const json before = game_.State();
  for (const json& command : refused) {
    const json a = LocateAt(command);
    EXPECT_EQ(a["ok"], false) << command.dump() << " → " << a.dump();
    EXPECT_TRUE(a.contains("error")) << a.dump();
  }
  const json after = game_.State();
  EXPECT_EQ(after["frame"], before["frame"]);
  EXPECT_EQ(after["coins"], before["coins"]);
  // A button of a closed window is known but not shown.
  const json hidden = LocateAt({{"target", "ShopWindow/btnClose"}});
  ASSERT_EQ(hidden["ok"], true) << hidden.dump();
  EXPECT_EQ(hidden["onScreen"], false);
}

}  // namespace
}  // namespace tbtest
