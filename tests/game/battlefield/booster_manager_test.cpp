// BoosterManager: levels from the player's list, values and prices from the table or the
// formulas, raising a level, and what missing pieces read as.
#include "game/battlefield/booster_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "castle_test_support.h"
#include "data_test_support.h"
#include "engine/resources.h"

namespace game {
namespace booster_manager_test {

using test::Battlefield;
using Lines = std::vector<std::string>;

// Makes a new list per call, with the records at indexes 0, 1 and 2 in that order; tests that look
// at (*list)[1] for the rocket depend on it. It is a shared pointer because the manager changes
// the same list the caller holds.
std::shared_ptr<BoosterUserList> Levels(int laser, int rocket, int earning) {
  return std::make_shared<BoosterUserList>(BoosterUserList{{BoostersType::Laser, laser},
                                                           {BoostersType::Rocket, rocket},
                                                           {BoostersType::Earning, earning}});
}

// Uses the manager as Battlefield sets it up; its tests expect the numbers of the shipped catalog.
class BoosterManagerTest : public Battlefield {};

// A manager reading a catalog written for the test instead of the shipped one.
class FixtureCatalog : public Battlefield {
 protected:
  // Replaces the manager with one that reads the given JSON. The order matters: the file is
  // written, the resource directory is pointed at it and the resources are cleared before a new
  // manager is created. Call this before SetBoostersData, since a list handed to the old manager
  // does not carry over.
  void UseCatalog(const std::string& json) {
    // The running test's name is part of the path, so tests running at the same time do not
    // overwrite each other's catalog.
    dir = std::filesystem::temp_directory_path() /
          ("tb_booster_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(dir / "BoosterGameData.json") << json;
    engine.app.resourceDir = dir.string();
    engine.Sys<eng::Resources>().Clear();
    engine.Destroy(boosterManager);
    // A frame runs between destroying the old manager and adding the new one, so the two do not
    // overlap.
    Step();
    // The member has to be reassigned, because the old pointer refers to the destroyed component.
    boosterManager = gc->gameObject()->AddComponent<BoosterManager>();
  }
  void TearDown() override {
    // The path stays empty unless UseCatalog ran, and then there is no directory to remove.
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

// Short tables whose numbers differ from the formulas, a gap, a repeated entry, rows of value 0,
// and no entry for the earnings booster.
constexpr const char* kShortTables = R"({"BoosterList": [
  {"m_type": "Laser", "m_levelData": [
    {"m_level": 0, "m_multiplier": 0, "m_price": 0},
    {"m_level": 1, "m_multiplier": 7, "m_price": 111},
    {"m_level": 2, "m_multiplier": 9, "m_price": 222}]},
  {"m_type": "Rocket", "m_levelData": [
    {"m_level": 1, "m_multiplier": 0, "m_price": 50},
    {"m_level": 3, "m_multiplier": 30, "m_price": 70}]},
  {"m_type": "Laser", "m_levelData": [{"m_level": 1, "m_multiplier": 999, "m_price": 999}]}
]})";

TEST_F(FixtureCatalog, TableRowsWinOverTheFormulasAndTheFirstLevelBeyondUsesThem) {
  UseCatalog(kShortTables);
  // Gives laser and rocket level 1, which is what level -1 stands for in the cases below. Rocket
  // -1 then finds the row with value 0.
  boosterManager->SetBoostersData(Levels(1, 1, 0));
  struct Case {
    BoostersType type;
    int level;
    float value;
  } const values[] = {
      {BoostersType::Laser, 1, 7},  // the first entry of a type counts, not the repeated one
      {BoostersType::Laser, 2, 9},
      {BoostersType::Laser, 3, CalcBoosterMultiplier(BoostersType::Laser, 3)},  // 315
      {BoostersType::Rocket, 2, 1.5f},                                          // a gap
      {BoostersType::Rocket, 3, 30},
      {BoostersType::Rocket, -1, 0},  // the player's level, 1
      {BoostersType::Laser, -1, 7},
      {BoostersType::Earning, 4, -1},  // no catalog entry
  };
  for (const Case& c : values)
    EXPECT_FLOAT_EQ(boosterManager->getBoosterMultiplier(c.type, c.level), c.value)
        << BoostersTypeName(c.type) << " " << c.level;
  // The table above takes its expected value from this same function, so the number itself is
  // pinned here; otherwise a changed formula would go unnoticed.
  EXPECT_FLOAT_EQ(CalcBoosterMultiplier(BoostersType::Laser, 3), 315.0f);

  // Next level: the table first, then the formula.
  EXPECT_FLOAT_EQ(boosterManager->getBoosterMultiplierNextLevel(BoostersType::Laser), 9.0f);
  // The player is at level 1, so the next level is 2 and its row supplies both the value 9 and the
  // price 222.
  EXPECT_FLOAT_EQ(boosterManager->getBoosterPriceNextLevel(BoostersType::Laser), 222.0f);
  EXPECT_FLOAT_EQ(boosterManager->getBoosterMultiplierNextLevel(BoostersType::Rocket), 1.5f);
  // Rocket level 2 is the gap between rows 1 and 3, so the formula fills it: 10000 * 3.1 = 31000.
  EXPECT_FLOAT_EQ(boosterManager->getBoosterPriceNextLevel(BoostersType::Rocket), 31000.0f);
  // With no catalog entry the price is 0, not the formula's 10000 for level 1.
  EXPECT_FLOAT_EQ(boosterManager->getBoosterPriceNextLevel(BoostersType::Earning), 0.0f);

  // One level up the two swap roles. Laser's next level, 3, lies past its last row and uses the
  // formula, while Rocket's next level, 3, has a row again after the gap.
  boosterManager->SetBoostersData(Levels(2, 2, 0));
  EXPECT_FLOAT_EQ(boosterManager->getBoosterMultiplierNextLevel(BoostersType::Laser), 315.0f);
  EXPECT_FLOAT_EQ(boosterManager->getBoosterPriceNextLevel(BoostersType::Laser), 15000.0f * 3.1f);
  EXPECT_FLOAT_EQ(boosterManager->getBoosterMultiplierNextLevel(BoostersType::Rocket), 30.0f);
  EXPECT_FLOAT_EQ(boosterManager->getBoosterPriceNextLevel(BoostersType::Rocket), 70.0f);
}

TEST_F(FixtureCatalog, AValueOfZeroMeansNoChangeForDamageButNoBonusForEarnings) {
  UseCatalog(R"({"BoosterList": [
    {"m_type": "Laser", "m_levelData": [{"m_level": 0, "m_multiplier": 0, "m_price": 0}]},
    {"m_type": "Rocket", "m_levelData": [{"m_level": 1, "m_multiplier": 0, "m_price": 50}]},
    {"m_type": "Earning", "m_levelData": [{"m_level": 2, "m_multiplier": 0, "m_price": 10}]}
  ]})");
  // Puts each booster on its only listed level. The formulas would give about 34, 1 and 2 there,
  // so the zeros below can only come from the rows.
  boosterManager->SetBoostersData(Levels(0, 1, 2));
  // Turning the counter into a type relies on the types being numbered from 0 without a gap.
  for (int t = 0; t < kBoostersTypeCount; ++t)
    EXPECT_FLOAT_EQ(boosterManager->getBoosterMultiplier(static_cast<BoostersType>(t), -1), 0.0f);
  // Laser damage is multiplied by this value, so a 0 passed on unchanged would wipe out the
  // damage.
  EXPECT_FLOAT_EQ(gc->LaserDamageBoost(), 1.0f);
  EXPECT_FLOAT_EQ(gc->RocketDamageBoost(), 1.0f);
  EXPECT_FLOAT_EQ(gc->IncomingEarningsBoost(), 0.0f);
}

TEST_F(BoosterManagerTest, AFreshPlayerHasEveryBoosterAtLevelZero) {
  boosterManager->SetBoostersData(Levels(0, 0, 0));
  for (int t = 0; t < kBoostersTypeCount; ++t)
    EXPECT_EQ(boosterManager->getBosterLevel(static_cast<BoostersType>(t)), 0);
  // The shipped first levels cost what the first purchases of a new player are planned around.
  EXPECT_FLOAT_EQ(boosterManager->getBoosterPriceNextLevel(BoostersType::Laser), 1000.0f);
  // This is the shipped row, not the formula, which would give 150 / 2.1, about 71.4, for level 1.
  EXPECT_FLOAT_EQ(boosterManager->getBoosterMultiplierNextLevel(BoostersType::Laser), 50.0f);
  EXPECT_FLOAT_EQ(gc->IncomingEarningsBoost(), 0.0f);
}

TEST_F(BoosterManagerTest, TheShippedTablesAreWhatTheManagerAnswersAndTheFormulasContinueThem) {
  // The file is parsed a second time here, apart from the manager, so the expected numbers do not
  // depend on the reader being tested.
  const nlohmann::json doc = test::LoadJsonFile(test::ResourcePath("BoosterGameData.json"));
  ASSERT_EQ(boosterManager->BoostersGameData().size(), doc["BoosterList"].size());
  for (const auto& entry : doc["BoosterList"]) {
    // The shipped file has to write types as names: the reader also accepts numbers, but this
    // conversion to a string would throw on one.
    const BoostersType type = *ParseBoostersType(entry["m_type"].get<std::string>());
    int top = 0;
    for (const auto& row : entry["m_levelData"]) {
      const int level = row["m_level"].get<int>();
      // Takes the largest level rather than the last row, so the check past the table does not
      // depend on row order.
      top = std::max(top, level);
      EXPECT_FLOAT_EQ(boosterManager->getBoosterMultiplier(type, level),
                      row["m_multiplier"].get<float>());
      // Prices can only be asked for the next level, so the player is placed one below the row.
      // For the row of level 0 that means a level of -1.
      boosterManager->SetBoostersData(Levels(level - 1, level - 1, level - 1));
      EXPECT_FLOAT_EQ(boosterManager->getBoosterPriceNextLevel(type), row["m_price"].get<float>())
          << BoostersTypeName(type) << " " << level;
    }
    // From the highest listed level, the next one has no row and has to match the formulas.
    boosterManager->SetBoostersData(Levels(top, top, top));
    EXPECT_FLOAT_EQ(boosterManager->getBoosterMultiplierNextLevel(type),
                    CalcBoosterMultiplier(type, top + 1));
    EXPECT_FLOAT_EQ(boosterManager->getBoosterPriceNextLevel(type),
                    CalcBoosterPrice(type, top + 1));
  }
}

TEST_F(BoosterManagerTest, RaisingALevelChangesTheSavedListInPlaceWithOneEventPerCall) {
  // The test, the save and the manager all hold this one list, so a raise made by the manager
  // shows up in the save without being copied back.
  auto list = Levels(0, 3, 0);
  SaveGame save;
  save.boostersData = list;
  boosterManager->SetBoostersData(save.boostersData);
  // Empties the journal, so that only events from the raises below are compared.
  journal->Take();

  boosterManager->increaseBoostLevel(BoostersType::Rocket);
  boosterManager->increaseBoostLevel(BoostersType::Laser);
  EXPECT_EQ(journal->Take(), (Lines{"BOOST_INCREASE", "BOOST_INCREASE"}));
  EXPECT_EQ((*save.boostersData)[1].Level, 4);
  EXPECT_EQ((*save.boostersData)[0].Level, 1);
  // The raised level is in the saved text at once, with no extra step to write it back into the
  // save.
  EXPECT_NE(ToJson(save).find(R"({"BoosterType":1,"Level":4})"), std::string::npos);

  // Only the first record of a type counts, for reading and for raising.
  list->push_back({BoostersType::Rocket, 40});
  EXPECT_EQ(boosterManager->getBosterLevel(BoostersType::Rocket), 4);
  // Raises the first rocket record from 4 to 5 and leaves the appended one at 40.
  boosterManager->increaseBoostLevel(BoostersType::Rocket);
  EXPECT_EQ((*list)[1].Level, 5);
  EXPECT_EQ((*list)[3].Level, 40);
}

// The formulas grow by 3.1 a level: past the last level with a finite next price the level
// stays, so the shop never shows or charges an infinite price.
TEST_F(BoosterManagerTest, ALevelIsNeverRaisedPastTheLastFinitePrice) {
  for (BoostersType type : {BoostersType::Laser, BoostersType::Rocket, BoostersType::Earning}) {
    SCOPED_TRACE(BoostersTypeName(type));
    // The highest level whose next price is still finite. By the laser formula, 15000 * 3.1^(level
    // - 2), level 71 is the last price that fits a float, so the top is 70. That is why top + 2
    // below has to be infinite.
    const int top = MaxBoosterLevel(boosterManager->BoostersGameData(), type);
    EXPECT_GT(top, 50);
    EXPECT_LT(top, 200);
    EXPECT_FALSE(
        std::isfinite(BoosterPriceForLevel(boosterManager->BoostersGameData(), type, top + 2)));
    auto list = Levels(top, top, top);
    boosterManager->SetBoostersData(list);
    // Clears earlier entries, so the empty journal below proves that the refused raise sent no
    // event.
    journal->Take();
    boosterManager->increaseBoostLevel(type);
    EXPECT_EQ(boosterManager->getBosterLevel(type), top);
    EXPECT_TRUE(journal->Take().empty()) << "no BOOST_INCREASE";
    EXPECT_TRUE(std::isfinite(boosterManager->getBoosterPriceNextLevel(type)));
  }
}

TEST_F(BoosterManagerTest, MissingRecordsReadAsLevelZeroAndCannotBeRaised) {
  // Cleared once for the whole test: the check at the end covers both the raise without a list and
  // the raise without a record.
  journal->Take();
  boosterManager->increaseBoostLevel(BoostersType::Laser);  // no list at all
  EXPECT_EQ(boosterManager->getBosterLevel(BoostersType::Laser), 0);

  // A saved list without the earnings booster (missing types are not added back).
  boosterManager->SetBoostersData(std::make_shared<BoosterUserList>(
      BoosterUserList{{BoostersType::Laser, 2}, {BoostersType::Rocket, 1}}));
  // Raising a type without a record neither adds the record nor reports a change, so the list
  // keeps its two entries.
  boosterManager->increaseBoostLevel(BoostersType::Earning);
  EXPECT_EQ(boosterManager->getBosterLevel(BoostersType::Earning), 0);
  EXPECT_EQ(boosterManager->BoostersData()->size(), 2u);
  EXPECT_TRUE(journal->Take().empty());
}

TEST_F(BoosterManagerTest, IconsAreLookedUpByTypeAndAShortListHasNone) {
  // Icons are indexed by type number: Rocket is 1 and finds the second name, while Earning is 2,
  // past the end of this list, and gets null.
  boosterManager->m_boostersIcon = {"icon_laser", "icon_rocket"};
  ASSERT_NE(boosterManager->getBoosterIcon(BoostersType::Rocket), nullptr);
  EXPECT_EQ(*boosterManager->getBoosterIcon(BoostersType::Rocket), "icon_rocket");
  EXPECT_EQ(boosterManager->getBoosterIcon(BoostersType::Earning), nullptr);
}

}  // namespace
}  // namespace game
