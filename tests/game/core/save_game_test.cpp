// The save record's JSON form and the packed dates it stores.
#include "game/core/save_game.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "game/core/controller_world.h"
#include "game/core/core_log_ids.h"
#include "game/core/date_time.h"
#include "game/flow/game_states.h"

namespace game {
namespace save_game_test {

// Reads the text back with ordered_json, which keeps members in the order they stand in the text.
// Plain nlohmann::json sorts its keys, so with it this check could not see a change of order. A
// member added to, renamed in or moved within the written record has to be changed in the expected
// list as well.
TEST(SaveGameJsonTest, MembersAreWrittenInRecordOrderUnderTheirNames) {
  SaveGame s;
  s.rocketData = std::make_shared<RocketUserList>(RocketUserList{{0, 3}, {1, 0}});
  s.boostersData = std::make_shared<BoosterUserList>(
      BoosterUserList{{BoostersType::Laser, 1}, {BoostersType::Earning, 2}});
  s.CellRocket = {0, -1, 4};
  s.LauncherCell = {2, -1};
  const std::string text = ToJson(s);
  const auto doc = nlohmann::ordered_json::parse(text);
  std::vector<std::string> names;
  for (auto it = doc.begin(); it != doc.end(); ++it) names.push_back(it.key());
  const std::vector<std::string> expected = {
      "Coins",          "currLevel",          "rocketData",         "CellRocket",
      "LauncherCell",   "castleLevel",        "castlePhase",        "castleHP",
      "lastTimeSaved",  "cellsUnlocked",      "launchersUnlocked",  "launchTimeBoostTimer",
      "dpsBoostTimer",  "Crystals",           "boostersData",       "enableAds",
      "tutorialStep",   "lastTimeShowRateMe", "disableRateMe",      "needLevelRewarded",
      "isSoundEnabled", "isVibroEnabled",     "offlinePaidThrough", "paidTransactions"};
  EXPECT_EQ(names, expected);
  // Nested records keep their own member order too.
  EXPECT_EQ(doc["rocketData"][0].begin().key(), "ID");
  // Enum values are stored as plain integers, so Earning in the second entry is written as 2.
  // Renumbering BoostersType would change the meaning of records that are already stored.
  EXPECT_EQ(doc["boostersData"][1].begin().key(), "BoosterType");
  EXPECT_EQ(doc["boostersData"][1]["BoosterType"], 2);
}

// Looks at the text itself, because a parsed number no longer shows how it was spelled. The comma
// after each value is part of the search: it rules out a longer tail such as 0.4000000059604645,
// which is what 0.4f becomes when widened to double, and it rules out 0.0 for the integer
// currLevel.
TEST(SaveGameJsonTest, IntegersStayIntegersAndFloatsKeepTheirShortForm) {
  SaveGame s;
  s.Coins = 12.5f;
  s.castleHP = 0.4f;
  s.dpsBoostTimer = 12.5f;
  s.lastTimeSaved = DateTimeBinary::FromUtc(eng::ManualClock::DefaultStart());
  s.lastTimeShowRateMe = s.lastTimeSaved;
  const std::string text = ToJson(s);
  EXPECT_NE(text.find("\"Coins\":12.5,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"castleHP\":0.4,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"currLevel\":0,"), std::string::npos) << text;
  // A packed date is far larger than 2^53, beyond which a double cannot hold every integer.
  // Written as a floating-point number it would lose its low digits, so the exact decimal text is
  // required.
  EXPECT_NE(text.find("\"lastTimeSaved\":" + std::to_string(s.lastTimeSaved) + ","),
            std::string::npos)
      << text;
  const auto doc = nlohmann::json::parse(text);
  EXPECT_TRUE(doc["lastTimeSaved"].is_number_integer());
  EXPECT_TRUE(doc["cellsUnlocked"].is_number_integer());
  EXPECT_TRUE(doc["enableAds"].is_boolean());
}

// JSON has no spelling for infinity or NaN, so the writer has to replace them or the whole record
// would be lost on the next read. Infinity comes back as a huge amount, above 1e38, and NaN comes
// back as 0.
TEST(SaveGameJsonTest, RunawayFloatsStillMakeAReadableRecord) {
  SaveGame s;
  s.Coins = std::numeric_limits<float>::infinity();
  s.castleHP = std::numeric_limits<float>::quiet_NaN();
  // The upper edge of the range: if the decimal text were rounded upward, reading it as a float
  // would overflow.
  s.dpsBoostTimer = std::numeric_limits<float>::max();
  SaveGame back;
  std::string error;
  ASSERT_TRUE(FromJson(ToJson(s), back, error)) << ToJson(s);
  EXPECT_GT(back.Coins, 1e38f);
  EXPECT_FLOAT_EQ(back.castleHP, 0.0f);
  EXPECT_GT(back.dpsBoostTimer, 1e38f) << "the largest float is written so that it reads back";
}

// Most members get a value that differs from a new record's, so one that is forgotten by the
// writer or the reader shows up as its default.
TEST(SaveGameJsonTest, ARecordSurvivesARoundTrip) {
  SaveGame s;
  s.Coins = 1234.75f;
  s.currLevel = 9;
  s.rocketData = std::make_shared<RocketUserList>(RocketUserList{{0, 7}, {1, 2}, {2, 0}});
  s.CellRocket = {3, -1, 0};
  s.LauncherCell = {2, -1, 0};
  s.castleLevel = 5;
  s.castlePhase = 2;
  s.castleHP = 77.25f;
  s.lastTimeSaved = DateTimeBinary::FromUtc(eng::ManualClock::DefaultStart());
  s.cellsUnlocked = 13;
  s.launchersUnlocked = 8;
  s.launchTimeBoostTimer = 3.5f;
  s.dpsBoostTimer = 12.5f;
  s.Crystals = 41;
  s.boostersData = std::make_shared<BoosterUserList>(BoosterUserList{{BoostersType::Rocket, 3}});
  s.tutorialStep = 5;
  s.needLevelRewarded = true;
  s.isSoundEnabled = false;
  s.offlinePaidThrough =
      DateTimeBinary::FromUtc(eng::ManualClock::DefaultStart() + std::chrono::hours(8));
  // The last id holds a quote, a backslash and a control character, all of which must be escaped
  // inside a JSON string. The hex escape stands at the end of the literal because it would take in
  // any hex digits that followed it.
  s.paidTransactions = {"GPA.3312-0001", "sim-txn-7", "quote\"and\\slash\x01"};

  SaveGame back;
  std::string error;
  ASSERT_TRUE(FromJson(ToJson(s), back, error)) << error;
  EXPECT_FLOAT_EQ(back.Coins, 1234.75f);
  EXPECT_EQ(back.currLevel, 9);
  ASSERT_TRUE(back.rocketData);
  ASSERT_EQ(back.rocketData->size(), 3u);
  EXPECT_EQ((*back.rocketData)[0].PriceLevel, 7);
  EXPECT_EQ(back.CellRocket, (std::vector<int>{3, -1, 0}));
  EXPECT_EQ(back.LauncherCell, (std::vector<int>{2, -1, 0}));
  // These flags tell a list that was present in the text from one that was absent, which an empty
  // vector alone could not do.
  EXPECT_TRUE(back.hasCellRocket);
  EXPECT_TRUE(back.hasLauncherCell);
  EXPECT_EQ(back.castlePhase, 2);
  EXPECT_FLOAT_EQ(back.castleHP, 77.25f);
  EXPECT_EQ(back.lastTimeSaved, s.lastTimeSaved);
  EXPECT_EQ(back.cellsUnlocked, 13);
  EXPECT_FLOAT_EQ(back.dpsBoostTimer, 12.5f);
  EXPECT_EQ(back.Crystals, 41);
  ASSERT_TRUE(back.boostersData);
  EXPECT_EQ((*back.boostersData)[0].BoosterType, BoostersType::Rocket);
  EXPECT_EQ(back.tutorialStep, 5);
  EXPECT_TRUE(back.needLevelRewarded);
  EXPECT_FALSE(back.isSoundEnabled);
  EXPECT_TRUE(back.isVibroEnabled);
  EXPECT_EQ(back.offlinePaidThrough, s.offlinePaidThrough);
  EXPECT_EQ(back.paidTransactions, s.paidTransactions);
}

// The list of credited purchases: what is not an id is left out with an error, and a list
// longer than a record keeps holds its newest entries.
TEST(SaveGameJsonTest, PaidTransactionsKeepOnlyIdsAndTheNewestOnes) {
  SaveGame back;
  std::string error;
  // Taking the sequence number before the call limits the later count to entries logged from here
  // on, so messages of earlier tests do not matter.
  const std::uint64_t since = eng::Log::NextSeq();
  ASSERT_TRUE(FromJson(R"({"Coins":5,"paidTransactions":["a",7,"",null,"b"]})", back, error));
  EXPECT_EQ(back.paidTransactions, (std::vector<std::string>{"a", "b"}));
  // One entry for each rejected element: the number 7, the empty string and null. The valid ids
  // around them keep their order.
  EXPECT_EQ(eng::Log::CountSince(since, SaveLog::TransactionIdInvalid), 3);

  // Ten entries more than a record keeps, named t0, t1 and so on. The oldest stand at the front,
  // so t0 to t9 are dropped and t10 becomes the first one left.
  nlohmann::json many = nlohmann::json::array();
  for (std::size_t i = 0; i < kMaxPaidTransactions + 10; ++i)
    many.push_back("t" + std::to_string(i));
  ASSERT_TRUE(
      FromJson(nlohmann::json{{"Coins", 5}, {"paidTransactions", many}}.dump(), back, error));
  ASSERT_EQ(back.paidTransactions.size(), kMaxPaidTransactions);
  EXPECT_EQ(back.paidTransactions.front(), "t10");
  EXPECT_EQ(back.paidTransactions.back(), "t" + std::to_string(kMaxPaidTransactions + 9));
  // A string where the list should be does not fail the record. The same object is read into
  // again, so the empty result also shows that ids from the previous call do not linger.
  ASSERT_TRUE(FromJson(R"({"Coins":5,"paidTransactions":"t1"})", back, error));
  EXPECT_TRUE(back.paidTransactions.empty());
}

TEST(SaveGameJsonTest, AbsentAndNullListsReadAsAbsent) {
  SaveGame back;
  std::string error;
  // Two ways for a list to be missing: rocketData is there but null, and boostersData is not there
  // at all. Both must give a null pointer, not an empty list.
  ASSERT_TRUE(FromJson(R"({"Coins":5,"rocketData":null})", back, error)) << error;
  EXPECT_FALSE(back.rocketData);
  EXPECT_FALSE(back.boostersData);
  EXPECT_FALSE(back.hasCellRocket);
  EXPECT_FALSE(back.hasLauncherCell);
  EXPECT_FLOAT_EQ(back.Coins, 5.0f);
  EXPECT_EQ(back.cellsUnlocked, 10);      // defaults of a new record for what is missing
  EXPECT_EQ(back.offlinePaidThrough, 0);  // a record from before the member: nothing paid yet
}

// A refusal has three parts: FromJson returns false, the error names the reason, and the caller's
// record is left untouched.
TEST(SaveGameJsonTest, TextThatIsNotARecordIsRefused) {
  struct Case {
    std::string text;
    const char* why;
  };
  // The first text has balanced brackets, so it is turned down for its depth and not for its
  // syntax. The others are empty, cut short, of the wrong top-level type, or an object without a
  // single known member; that last rule keeps unrelated JSON from passing as a record made up of
  // defaults.
  const Case cases[] = {
      // Valid JSON nested inside the record past any record's depth.
      {R"({"Coins": 1, "boostersData": [)" + std::string(80000, '[') + std::string(80000, ']') +
           "]}",
       "nests"},
      {"", "not valid JSON"},
      {"{\"Coins\": 10", "not valid JSON"},
      {"[1,2,3]", "should be a JSON object"},
      {"\"MySettings\"", "should be a JSON object"},
      {"{\"something\": 1}", "none of the save record's members"},
  };
  for (const Case& c : cases) {
    SaveGame out;
    // 42 differs from the default of 10000, so a reader that resets the record before it fails
    // would be noticed too.
    out.Coins = 42.0f;
    std::string error;
    // Only the start of the text goes into failure messages, since the nested case is over 160,000
    // characters long. Starting at position 0 is valid even for the empty text.
    const std::string shown = c.text.substr(0, 40);
    EXPECT_FALSE(FromJson(c.text, out, error)) << shown;
    EXPECT_NE(error.find(c.why), std::string::npos) << shown << " -> " << error;
    EXPECT_FLOAT_EQ(out.Coins, 42.0f) << "a refused text leaves the record alone";
  }
}

// The index in these arrays is the cell or pad number, so a bad element has to become -1 in its
// own place. Dropping it would move the elements behind it: the 4 at index 4 would land in another
// cell.
TEST(SaveGameJsonTest, BadElementsOfTheBoardArraysReadAsEmpty) {
  SaveGame back;
  std::string error;
  const std::uint64_t since = eng::Log::NextSeq();
  ASSERT_TRUE(FromJson(R"({"CellRocket":[1,"x",2.5,null,4],"LauncherCell":{"a":1}})", back, error));
  EXPECT_EQ(back.CellRocket, (std::vector<int>{1, -1, -1, -1, 4}));
  EXPECT_TRUE(back.LauncherCell.empty());
  // Three elements are not integers: "x", 2.5 and null. The fraction is rejected, not rounded, and
  // the object given for LauncherCell counts once as a field that is not an array.
  EXPECT_EQ(eng::Log::CountSince(since, SaveLog::FieldNotAnInteger), 3);
  EXPECT_EQ(eng::Log::CountSince(since, SaveLog::FieldNotAnArray), 1);
}

// One bad field does not stop the others from being read: Crystals still gets its 7. The value
// 1e300 is a valid JSON number but does not fit in a float, so castleHP reads as 0 and not as
// infinity.
TEST(SaveGameJsonTest, AFieldOfTheWrongTypeKeepsItsDefault) {
  SaveGame back;
  std::string error;
  ASSERT_TRUE(FromJson(R"({"Coins":"lots","Crystals":7,"castleHP":1e300})", back, error));
  EXPECT_FLOAT_EQ(back.Coins, 10000.0f);
  EXPECT_FLOAT_EQ(back.castleHP, 0.0f);
  EXPECT_EQ(back.Crystals, 7);
}

// ---- packed dates ----

TEST(DateTimeBinaryTest, PackedLocalDateHasItsKindBitsAndUtcTicks) {
  eng::WallTime t;
  ASSERT_TRUE(eng::ParseIso8601("2026-01-01T00:00:00Z", t));
  eng::ManualClock clock(t, /*localOffsetSeconds=*/3 * 3600);
  // The two top bits of the packed number hold the kind of date and the lower 62 bits hold ticks
  // of 100 nanoseconds. A local date has bit 63 set and bit 62 clear, and since bit 63 is the sign
  // bit, the signed number is negative.
  const std::int64_t packed = DateTimeBinary::Now(clock);
  EXPECT_LT(packed, 0);
  const auto bits = static_cast<std::uint64_t>(packed);
  EXPECT_TRUE(bits & (1ULL << 63));
  EXPECT_FALSE(bits & (1ULL << 62));
  // 2026-01-01 UTC is 639028224000000000 ticks after 0001-01-01; the offset is not stored.
  EXPECT_EQ(static_cast<std::int64_t>(bits & ~(3ULL << 62)), 639'028'224'000'000'000);
  // Unpacking adds the clock's own offset, three hours here, to the stored UTC ticks, and so
  // arrives at the clock's local time again.
  auto local = DateTimeBinary::ToLocal(packed, clock);
  ASSERT_TRUE(local);
  EXPECT_EQ(*local, clock.LocalNow());
}

TEST(DateTimeBinaryTest, ElapsedSecondsIgnoreAChangeOfTimeZone) {
  eng::ManualClock clock(eng::ManualClock::DefaultStart(), 3600);
  const std::int64_t saved = DateTimeBinary::Now(clock);
  // The offset then moves from +1 hour to -5 hours. If local time were compared, the result would
  // be off by six hours, or 21,600 seconds, instead of being exactly the 90.5 that passed.
  clock.AdvanceWall(90.5);
  clock.SetLocalOffset(-5 * 3600);  // travelled; the instant is what counts
  EXPECT_DOUBLE_EQ(*DateTimeBinary::SecondsUntilNow(saved, clock), 90.5);
  // 90.5 - 200 gives -109.5: a save that lies in the future yields a negative number and is not
  // cut off at 0. Callers have to allow for that.
  clock.AdvanceWall(-200.0);  // the device clock set back
  EXPECT_DOUBLE_EQ(*DateTimeBinary::SecondsUntilNow(saved, clock), -109.5);
}

TEST(DateTimeBinaryTest, OtherKindsAreReadAndNonsenseIsRefused) {
  eng::ManualClock clock(eng::ManualClock::DefaultStart(), 7200);
  const std::int64_t ticks = 639'030'240'000'000'000;
  // With only bit 62 set the ticks are already UTC, so the offset of 7200 seconds is ignored. With
  // neither bit set, as in the next check, the offset is taken off: 7200 seconds are
  // 72,000,000,000 ticks.
  EXPECT_EQ(DateTimeBinary::UtcTicks(static_cast<std::int64_t>(ticks | (1ULL << 62)), 7200), ticks);
  // A date of no zone holds local ticks.
  EXPECT_EQ(DateTimeBinary::UtcTicks(ticks + 7200LL * 10'000'000, 7200), ticks);
  // Two kinds of nonsense: both kind bits set at once, and a tick count one past the largest
  // allowed. Each gives an empty optional, and SecondsUntilNow passes that on instead of inventing
  // a number.
  EXPECT_FALSE(DateTimeBinary::UtcTicks(static_cast<std::int64_t>(3ULL << 62), 0));
  EXPECT_FALSE(DateTimeBinary::UtcTicks(
      static_cast<std::int64_t>((1ULL << 63) | (DateTimeBinary::kMaxTicks + 1)), 0));
  EXPECT_FALSE(DateTimeBinary::SecondsUntilNow(static_cast<std::int64_t>(3ULL << 62), clock));
  // The earliest and latest dates give finite, huge differences without overflow.
  EXPECT_GT(*DateTimeBinary::SecondsUntilNow(static_cast<std::int64_t>(1ULL << 63), clock), 6e10);
  // The first date lies about 6.39e10 seconds before the clock's start and the last one more than
  // 2.5e11 seconds after it. A 64-bit count of nanoseconds spans only about 9.2e9 seconds, so the
  // difference cannot be taken in nanoseconds.
  EXPECT_LT(*DateTimeBinary::SecondsUntilNow(
                static_cast<std::int64_t>((1ULL << 63) | DateTimeBinary::kMaxTicks), clock),
            -2.5e11);
  // ToLocal is stricter than SecondsUntilNow: the earliest date gives a usable difference but no
  // local time, so success of one says nothing about the other.
  EXPECT_FALSE(DateTimeBinary::ToLocal(static_cast<std::int64_t>(1ULL << 63), clock));
}

// The 0.9 seconds are dropped; rounding to nearest would give a number ending in 601.
TEST(DateTimeBinaryTest, UnixSecondsTruncateTowardZero) {
  eng::ManualClock clock(eng::ManualClock::DefaultStart());
  clock.AdvanceWall(0.9);
  EXPECT_EQ(DateTimeBinary::UnixSeconds(clock), 1'767'225'600);
}

// ---- the record as the game writes and reads it ----

using test::ControllerWorld;
using test::Record;
using test::WorldOptions;

// Both conditions must hold for the same entry: the exact level, not that level or higher, and the
// text as a substring.
bool Logged(std::uint64_t since, const std::string& needle, eng::LogLevel level) {
  for (const eng::LogEntry& e : eng::Log::Since(since))
    if (e.level == level && e.text.find(needle) != std::string::npos) return true;
  return false;
}

// Follows a game without a record through two stages: start-up, when the defaults are in place but
// the castle is not, and play, when saving becomes possible. The world is built with start off so
// that the test can look in between the two.
TEST(GameSaveTest, AFirstLaunchStartsTheGameAfreshAndWritesNothingBeforeTheCastle) {
  WorldOptions o;
  o.start = false;
  ControllerWorld w(o);
  const std::uint64_t since = eng::Log::NextSeq();
  // A frame of zero seconds runs the start-up code without letting timers move.
  w.engine.Frame(0.0f);  // start-up: the castle is still loading
  EXPECT_TRUE(Logged(since, "first launch, coins: 10000, currLevel: 0", eng::LogLevel::Info));
  EXPECT_FALSE(w.prefs().HasKey("MySettings"));
  // An explicit save is ignored too at this point, so no record without a castle can reach the
  // preferences.
  w.gc->Save();
  EXPECT_FALSE(w.prefs().HasKey("MySettings")) << "no save while the first castle loads";

  EXPECT_FLOAT_EQ(w.gc->Coins(), 10000.0f);
  EXPECT_EQ(w.gc->Crystals(), 6);
  EXPECT_EQ(w.gc->cellsUnlocked, 10);
  EXPECT_EQ(w.gc->launchersUnlocked, 6);
  // A new board has 15 cells, with one rocket of level 0 in the first. Level 0 is a real rocket;
  // an empty cell reads as -1.
  EXPECT_EQ(w.LevelIn(0), 0);
  for (int i = 1; i < 15; ++i) EXPECT_EQ(w.LevelIn(i), -1) << i;
  ASSERT_TRUE(w.bm->BoostersData());
  ASSERT_EQ(w.bm->BoostersData()->size(), 3u);
  // The default list has one entry per type in the order of the enum, so here the index equals the
  // type.
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(static_cast<int>((*w.bm->BoostersData())[t].BoosterType), t);
    EXPECT_EQ((*w.bm->BoostersData())[t].Level, 0);
  }
  ASSERT_TRUE(w.rm->RocketList());
  ASSERT_EQ(w.rm->RocketList()->size(), 12u);
  EXPECT_EQ((*w.rm->RocketList())[5].ID, 5);
  EXPECT_EQ((*w.rm->RocketList())[5].PriceLevel, 2) << "the catalog's starting price level";
  EXPECT_TRUE(w.gc->IsSoundEnabled);
  EXPECT_TRUE(w.gc->IsVibroEnabled);
  // A first launch starts the tutorial from its first step.
  EXPECT_EQ(w.gc->TutorialStep, 0);
  EXPECT_TRUE(w.gc->IsCurrent<TutorialStep01State>());

  // The castle's arrival does not write a record by itself. The vibration toggle below does, which
  // shows that saving is now allowed.
  w.Step();  // the castle arrives
  ASSERT_NE(w.cm->GetCastle(), nullptr);
  EXPECT_FALSE(w.prefs().HasKey("MySettings"));
  w.gc->ToggleVibration();
  EXPECT_TRUE(w.prefs().HasKey("MySettings"));
}

// Brings the board, the coins, the tutorial and the castle away from their defaults, saves once
// and compares the written JSON with that state.
TEST(GameSaveTest, TheSavedRecordDescribesTheBoardAndCarriesTheFixedDefaults) {
  ControllerWorld w;
  w.holders[3]->cell->PlaceRocket(4);
  w.PutOnPad(5, 2, 1);  // cell 5 on pad 2
  w.PutOnPad(0, 0, 0);  // the first rocket on pad 0
  w.gc->SetCoins(1234.5f);
  w.gc->TutorialStep = 4;
  // A hit of 250 leaves the castle 750 of its 1000 HP and pays as many coins: 1234.5 + 250 =
  // 1484.5, the amount in the log line below.
  w.cm->GetCastle()->Hit(250.0f);
  w.Away(30.0);
  const std::uint64_t since = eng::Log::NextSeq();
  w.gc->Save();
  EXPECT_TRUE(Logged(since, "save coins: 1484.5, castle phase: 0", eng::LogLevel::Info));
  // The JSON is const, and operator[] on a const nlohmann::json requires the key to exist. A
  // member that is no longer written would break that precondition instead of failing an
  // expectation neatly.
  const nlohmann::json j = w.SavedJson();
  ASSERT_TRUE(j.is_object());
  // Indexed by cell, with the rocket's level as the value: level 0 in cell 0, level 4 in cell 3,
  // level 1 in cell 5. Rockets that are out on a pad still count in their cells.
  const std::vector<int> cells = {0, -1, -1, 4, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(j["CellRocket"].get<std::vector<int>>(), cells);
  // Indexed by pad, with the number of the linked cell as the value, so the leading 0 means cell 0
  // and not level 0. Pad 2 holds 5 because it fires the rocket of cell 5.
  const std::vector<int> pads = {0, -1, 5, -1, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(j["LauncherCell"].get<std::vector<int>>(), pads);
  EXPECT_EQ(j["castleLevel"], 0);
  EXPECT_EQ(j["castlePhase"], 0);
  EXPECT_FLOAT_EQ(j["castleHP"].get<float>(), 750.0f);
  EXPECT_EQ(j["tutorialStep"], 4);
  EXPECT_EQ(j["enableAds"], true);
  EXPECT_EQ(j["disableRateMe"], false);
  EXPECT_EQ(j["lastTimeSaved"].get<std::int64_t>(), w.gc->LastTimeSaved);
  EXPECT_EQ(j["lastTimeShowRateMe"], j["lastTimeSaved"]);
  // Exact equality works because the world's clock moves only when told to, so the save and this
  // line see the same instant.
  EXPECT_EQ(j["lastTimeSaved"].get<std::int64_t>(), DateTimeBinary::Now(w.engine.clock()));
  EXPECT_EQ(j["rocketData"].size(), 12u);
  EXPECT_EQ(j["boostersData"].size(), 3u);
}

// In the record, pad 0 points to cell 2, which holds level 1, and pad 2 points to cell 0, which
// holds level 0. The crossed links would expose a mix-up of pad and cell numbers. The lists are
// shorter than the board, and what they do not mention stays empty.
TEST(GameSaveTest, RestoredPadsFireOneAfterAnother) {
  WorldOptions o;
  o.savedRecord = Record([](SaveGame& s) {
    s.CellRocket = {0, -1, 1};
    s.LauncherCell = {2, -1, 0};
  });
  o.start = false;
  ControllerWorld w(o);
  w.engine.Frame(0.0f);
  EXPECT_EQ(w.holders[2]->cell->LinkedLauncher(), w.pads[0]);
  EXPECT_EQ(w.holders[0]->cell->LinkedLauncher(), w.pads[2]);
  EXPECT_EQ(w.pads[1]->rocketData(), nullptr);
  EXPECT_TRUE(w.pads[0]->active());
  EXPECT_TRUE(w.pads[2]->active());
  EXPECT_FALSE(w.pads[1]->active());
  // The first launch waits 0.4 seconds times the pad's position counted from one: 0.4 for pad 0
  // and 3 x 0.4 = 1.2 for pad 2. The empty pad between them keeps its share; counting just the
  // loaded pads would give 0.8.
  EXPECT_FLOAT_EQ(w.pads[0]->launchTimer, 0.4f);
  EXPECT_FLOAT_EQ(w.pads[2]->launchTimer, 1.2f);
  EXPECT_EQ(w.pads[0]->rocketData()->ID, 1);
  EXPECT_EQ(w.pads[2]->rocketData()->ID, 0);
}

TEST(GameSaveTest, ARunningDamageBoostIsRestoredWithItsTimeLeft) {
  WorldOptions o;
  o.savedRecord = Record([](SaveGame& s) {
    s.dpsBoostTimer = 12.5f;
    s.launchTimeBoostTimer = 3.0f;
  });
  o.start = false;
  ControllerWorld w(o);
  // With zero seconds in the frame neither boost loses any time, so the timers can be compared
  // with the saved values directly.
  w.engine.Frame(0.0f);
  EXPECT_TRUE(w.gc->DamageBoostEnabled());
  EXPECT_FLOAT_EQ(w.gc->DpsBoostTimer, 12.5f);
  EXPECT_TRUE(w.gc->LaunchTimeBoostEnabled());
  EXPECT_FLOAT_EQ(w.gc->LaunchTimeBoostTimer, 3.0f);
}

// Loads a record whose values differ from those of a first launch and checks that they reach the
// controller, the board and the managers.
TEST(GameSaveTest, ASavedGameIsAppliedAndSharesItsListsWithTheManagers) {
  WorldOptions o;
  o.savedRecord = Record([](SaveGame& s) {
    s.Coins = 777.0f;
    s.Crystals = 13;
    s.currLevel = 6;
    s.cellsUnlocked = 12;
    s.launchersUnlocked = 8;
    s.tutorialStep = 6;
    s.isSoundEnabled = false;
    s.boostersData = std::make_shared<BoosterUserList>(
        BoosterUserList{{BoostersType::Laser, 2}, {BoostersType::Rocket, 1}});
  });
  ControllerWorld w(o);
  EXPECT_FLOAT_EQ(w.gc->Coins(), 777.0f);
  EXPECT_EQ(w.gc->Crystals(), 13);
  EXPECT_EQ(w.gc->Level(), 6);
  EXPECT_EQ(w.bus->Count(GameEvent::NEW_ROCKET_LEVEL), 0) << "a loaded level is not a new one";
  EXPECT_EQ(w.ActiveHolders(), 12);
  EXPECT_EQ(w.ActivePads(), 8);
  EXPECT_FALSE(w.gc->IsSoundEnabled);
  // A non-empty booster list is used as it is: the missing type is not added.
  EXPECT_EQ(w.bm->BoostersData().get(), w.gc->loadedData.boostersData.get());
  EXPECT_EQ(w.bm->BoostersData()->size(), 2u);
  // The pointers are compared, not the contents: the manager and the loaded record hold the same
  // list. A change made through one is seen through the other, and replacing the list with a copy
  // would break that link.
  EXPECT_EQ(w.rm->RocketList().get(), w.gc->loadedData.rocketData.get());
}

// From the fall of a castle's last phase, only the level-complete window (which pays the reward
// and, closed, brings the next castle) stands between the player and the next castle. A game
// saved at any moment of that road starts again at the next castle, fresh, with the reward paid
// exactly once: by the window if it got so far, else by the load.
TEST(GameSaveTest, ASaveAfterTheLastPhaseFellStartsAtTheNextCastleWithTheRewardPaidOnce) {
  // One stopping point on the road. The reach function starts from a castle that has just fallen
  // and takes the steps that lead there.
  struct Moment {
    const char* what;
    std::function<void(ControllerWorld&)> reach;
  };
  const Moment moments[] = {
      {"the castle has just fallen", [](ControllerWorld&) {}},
      {"the window has paid", [](ControllerWorld& w) { w.gc->PayLevelReward(); }},
      {"the window has closed and the next scene loads",
       [](ControllerWorld& w) {
         w.gc->PayLevelReward();
         w.cm->NextCastle();
       }},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    WorldOptions o;
    {
      ControllerWorld w;
      Castle* castle = w.cm->GetCastle();
      // Hitting for the full remaining HP brings down this castle in one blow; the assertion
      // confirms that no further phase was left.
      castle->Hit(castle->GetHP());
      ASSERT_TRUE(castle->destroyed);
      m.reach(w);
      w.gc->Save();
      const nlohmann::json saved = w.SavedJson();
      // The record already names the next castle. Its HP of 0 does not mean a fallen castle: the
      // load below turns it into a fresh one with 1000 HP.
      EXPECT_EQ(saved["castleLevel"], 1);
      EXPECT_EQ(saved["castlePhase"], 0);
      EXPECT_EQ(saved["castleHP"], 0.0);
      o.savedRecord = saved.dump();
    }
    {
      ControllerWorld again(o);
      Castle* next = again.cm->GetCastle();
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(again.cm->BuildingIndex(), 1);
      EXPECT_EQ(next->currentPhase, 0);
      EXPECT_FLOAT_EQ(next->Phase()->HP, 1000.0f);
      EXPECT_FALSE(next->destroyed);
      // A first launch has 6 crystals, so the total is 6 plus one reward at all three moments. In
      // the first case the load pays it, in the other two the window already has. A second payment
      // would show up here as another kLevelRewardCrystals.
      EXPECT_EQ(again.gc->Crystals(), 6 + GameController::kLevelRewardCrystals);
      EXPECT_FALSE(again.gc->NeedLevelRewarded());
      // Saving again must store the reward as settled. The third world is loaded from this record
      // and would pay once more if the debt were still in it.
      again.gc->Save();
      o.savedRecord = again.SavedJson().dump();
    }
    // Paid for good: the game saved from there loads with nothing more to pay.
    ControllerWorld third(o);
    EXPECT_EQ(third.gc->Crystals(), 6 + GameController::kLevelRewardCrystals);
    EXPECT_EQ(third.cm->BuildingIndex(), 1);
  }
}

// Scene 7 is the last one, so its successor wraps round to 0. The record sits in the last phase
// with 10 HP left, and a hit of 10 ends it. The reward is stored as owed because no window has
// paid it yet.
TEST(GameSaveTest, TheFallOfTheLastSceneCastleIsSavedAsTheFirstSceneWithItsRewardOwed) {
  WorldOptions o;
  o.savedRecord = Record([](SaveGame& s) {
    s.castleLevel = 7;
    s.castlePhase = 1;
    s.castleHP = 10.0f;
  });
  ControllerWorld w(o);
  w.cm->GetCastle()->Hit(10.0f);
  EXPECT_EQ(w.SavedJson()["castleLevel"], 0);
  EXPECT_EQ(w.SavedJson()["needLevelRewarded"], true);
}

// Halves go to the even neighbour: 90.5 becomes 90 while 91.5 becomes 92, and -1.5 becomes -2.
// Rounding halves away from zero would give 91 for the first.
TEST(GameSaveTest, SecondsSinceTheLastSaveRoundHalvesToEvenAndNeverOverflow) {
  ControllerWorld w;
  struct Case {
    double seconds;
    int expected;
  };
  const Case cases[] = {{90.5, 90}, {91.5, 92}, {0.5, 0},   {1.5, 2},        {90.4, 90},
                        {90.6, 91}, {-0.5, 0},  {-1.5, -2}, {-3600.0, -3600}};
  const eng::WallTime now = w.engine.clock().UtcNow();
  for (const Case& c : cases) {
    // Moves the save back from a fixed now, so positive seconds lie in the past. Half a second is
    // a whole number of 100 ns ticks, which means the packed date keeps the tie exact and the
    // rounding rule is really put to the test.
    w.gc->LastTimeSaved = DateTimeBinary::FromUtc(
        now - std::chrono::nanoseconds(static_cast<std::int64_t>(c.seconds * 1e9)));
    EXPECT_EQ(w.gc->SecondsSinceLastSave(), c.expected) << c.seconds;
  }
  // The first and last representable dates: clamped to the 32-bit range, not wrapped.
  w.gc->LastTimeSaved = static_cast<std::int64_t>(1ULL << 63);
  EXPECT_EQ(w.gc->SecondsSinceLastSave(), std::numeric_limits<int>::max());
  w.gc->LastTimeSaved = static_cast<std::int64_t>((1ULL << 63) | DateTimeBinary::kMaxTicks);
  EXPECT_EQ(w.gc->SecondsSinceLastSave(), std::numeric_limits<int>::min());
  // An undecodable date counts as no time away, so nothing can be earned from it.
  w.gc->LastTimeSaved = static_cast<std::int64_t>(3ULL << 62);  // not a date at all
  EXPECT_EQ(w.gc->SecondsSinceLastSave(), 0);
}

// The player's 20 price levels must survive a catalog that grew to 22. They are all 7, a level the
// catalog does not give, so an entry reset to its starting level would be noticed. The two new
// rockets start at 20 % 3 = 2 and 21 % 3 = 0.
TEST(GameSaveTest, ALongerCatalogAddsItsNewRocketsAtTheEnd) {
  WorldOptions o;
  o.rockets = 22;
  o.savedRecord = Record([](SaveGame& s) {
    s.rocketData = std::make_shared<RocketUserList>();
    for (int i = 0; i < 20; ++i) s.rocketData->push_back({i, 7});
  });
  ControllerWorld w(o);
  const RocketUserList& list = *w.rm->RocketList();
  ASSERT_EQ(list.size(), 22u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(list[i].PriceLevel, 7) << i;
  EXPECT_EQ(list[20].ID, 20);
  EXPECT_EQ(list[20].PriceLevel, 20 % 3);
  EXPECT_EQ(list[21].ID, 21);
  EXPECT_EQ(list[21].PriceLevel, 21 % 3);
}

// A record that cannot be read is moved to another key, not deleted, and the game begins with
// default values. The text here breaks off after a key, so it is not valid JSON.
TEST(GameSaveTest, AnUnreadableRecordIsKeptAsideAndTheGameStartsAfresh) {
  const std::string broken = "{\"Coins\": 99999, \"currLevel\": ";
  std::string firstDir;
  {
    WorldOptions o;
    o.savedRecord = broken;
    const std::uint64_t since = 0;  // a new world keeps a log of its own
    ControllerWorld w(o);
    EXPECT_EQ(eng::Log::CountSince(since, SaveLog::RecordUnreadable), 1);
    EXPECT_EQ(w.prefs().GetString("MySettings.unreadable", ""), broken);
    EXPECT_FLOAT_EQ(w.gc->Coins(), 10000.0f);
    EXPECT_EQ(w.LevelIn(0), 0);
    // Kept on disk at once, and never read again as a record.
    w.prefs().Reload();
    EXPECT_EQ(w.prefs().GetString("MySettings.unreadable", ""), broken);
    EXPECT_FALSE(w.prefs().HasKey("MySettings"));
    // A second unreadable record does not overwrite the first one kept aside.
    w.prefs().SetString("MySettings", "[]");
    w.prefs().Save();
    w.gc->Load();
    EXPECT_EQ(w.prefs().GetString("MySettings.unreadable", ""), broken);
    EXPECT_EQ(w.prefs().GetString("MySettings.unreadable.2", ""), "[]");
  }
}

// Each case changes one record, loads it in a world of its own, checks what became of the values
// and then looks for the warning. One bad value must not cost the player the rest of the record.
TEST(GameSaveTest, ValuesTheSceneCannotHoldAreSkippedOrClampedWithAWarning) {
  struct Case {
    const char* what;
    std::function<void(SaveGame&)> change;
    std::function<void(ControllerWorld&)> check;
    // Empty when the case expects no particular warning; the check function is then the whole
    // test.
    std::optional<SaveLog> warning;  // the case the log names
  };
  const Case cases[] = {
      {"a cell with a level the catalog lacks",
       [](SaveGame& s) {
         // The catalog has rockets 0 to 11, so 99 and -7 fit no rocket and leave their cells
         // empty. The valid 3 between them stays in cell 1.
         s.CellRocket = {99, 3, -7};
       },
       [](ControllerWorld& w) {
         EXPECT_EQ(w.LevelIn(0), -1);
         EXPECT_EQ(w.LevelIn(1), 3);
         EXPECT_EQ(w.LevelIn(2), -1);
       },
       SaveLog::CellRocketUnknown},
      {"a pad linked to an empty cell",
       [](SaveGame& s) {
         // Cell 4 lies past the end of this one-element list and is therefore empty, although the
         // board does have such a cell.
         s.CellRocket = {0};
         s.LauncherCell = {4};
       },
       [](ControllerWorld& w) { EXPECT_EQ(w.pads[0]->rocketData(), nullptr); },
       SaveLog::PadCellEmpty},
      {"a pad linked to a cell the board does not have",
       [](SaveGame& s) {
         s.CellRocket = {0};
         s.LauncherCell = {-1, 40};
       },
       [](ControllerWorld& w) { EXPECT_EQ(w.pads[1]->rocketData(), nullptr); },
       SaveLog::PadCellMissing},
      {"two pads linked to one cell",
       [](SaveGame& s) {
         // Pads are linked in order, so pad 0 gets the rocket and pad 1 stays empty. A cell has
         // one linked launcher at most.
         s.CellRocket = {2};
         s.LauncherCell = {0, 0};
       },
       [](ControllerWorld& w) {
         EXPECT_EQ(w.holders[0]->cell->LinkedLauncher(), w.pads[0]);
         EXPECT_EQ(w.pads[1]->rocketData(), nullptr);
       },
       SaveLog::PadCellTaken},
      {"more pads in the record than in the scene",
       [](SaveGame& s) {
         s.CellRocket = {1};
         // The scene has 10 pads and the list has 12 entries. The link in entry 11 is passed over,
         // so cell 0 must not end up tied to a pad that does not exist.
         s.LauncherCell = std::vector<int>(12, -1);
         s.LauncherCell[11] = 0;
       },
       [](ControllerWorld& w) { EXPECT_EQ(w.holders[0]->cell->LinkedLauncher(), nullptr); },
       std::nullopt},
      {"unlock counts beyond the scene",
       [](SaveGame& s) {
         s.cellsUnlocked = 99;
         s.launchersUnlocked = -3;
       },
       [](ControllerWorld& w) {
         // Each count is clamped to its nearest limit: 99 cells become the 15 of the scene, and -3
         // launchers become 0.
         EXPECT_EQ(w.gc->cellsUnlocked, 15);
         EXPECT_EQ(w.gc->launchersUnlocked, 0);
         EXPECT_EQ(w.ActiveHolders(), 15);
         EXPECT_EQ(w.ActivePads(), 0);
       },
       SaveLog::CountOutOfRange},
      {"negative amounts and timers",
       [](SaveGame& s) {
         s.Coins = -50.0f;
         s.Crystals = -2;
         s.dpsBoostTimer = -4.0f;
       },
       [](ControllerWorld& w) {
         EXPECT_FLOAT_EQ(w.gc->Coins(), 0.0f);
         EXPECT_EQ(w.gc->Crystals(), 0);
         EXPECT_FALSE(w.gc->DamageBoostEnabled());
       },
       SaveLog::AmountUnusable},
      {"a level beyond the catalog", [](SaveGame& s) { s.currLevel = 500; },
       [](ControllerWorld& w) { EXPECT_EQ(w.gc->Level(), 11); }, SaveLog::CountOutOfRange},
      {"rocket records of unknown or repeated levels",
       [](SaveGame& s) {
         // Rocket 99 is dropped, the first of the two entries for rocket 1 wins, so its price
         // level is 2 and not 9, and the missing rockets are added up to 12. Afterwards the index
         // equals the ID again, which the lookups by index below depend on.
         s.rocketData = std::make_shared<RocketUserList>(
             RocketUserList{{0, 1}, {99, 5}, {1, 2}, {1, 9}, {2, 3}});
       },
       [](ControllerWorld& w) {
         const RocketUserList& list = *w.rm->RocketList();
         ASSERT_EQ(list.size(), 12u);
         for (int i = 0; i < 12; ++i) EXPECT_EQ(list[i].ID, i);
         EXPECT_EQ(list[1].PriceLevel, 2);
       },
       SaveLog::RocketRecordNotInCatalog},
      {"rocket records out of order",
       [](SaveGame& s) {
         s.rocketData = std::make_shared<RocketUserList>(RocketUserList{{1, 4}, {0, 6}});
       },
       [](ControllerWorld& w) {
         const RocketUserList& list = *w.rm->RocketList();
         EXPECT_EQ(list[0].PriceLevel, 6);
         EXPECT_EQ(list[1].PriceLevel, 4);
       },
       SaveLog::RocketRecordsReordered},
      {"price levels whose prices would be infinite",
       [](SaveGame& s) {
         // Both levels are beyond what a finite price allows. They come down to the limit that
         // MaxPriceLevel gives for that rocket, and not to the starting level, so the player loses
         // as little as possible.
         s.rocketData = std::make_shared<RocketUserList>(RocketUserList{{0, 5000}, {1, 600}});
       },
       [](ControllerWorld& w) {
         const RocketUserList& list = *w.rm->RocketList();
         EXPECT_EQ(list[0].PriceLevel, MaxPriceLevel(0, 100.0f));
         EXPECT_EQ(list[1].PriceLevel, MaxPriceLevel(1, 200.0f));
         EXPECT_GT(list[1].PriceLevel, 500);  // the level is kept as far as it can be
         EXPECT_TRUE(std::isfinite(w.rm->GetRocketPrice(0)));
         EXPECT_TRUE(std::isfinite(w.rm->GetRocketPrice(1)));
       },
       SaveLog::PriceLevelPastPrices},
      {"a booster level whose price would be infinite",
       [](SaveGame& s) {
         s.boostersData =
             std::make_shared<BoosterUserList>(BoosterUserList{{BoostersType::Laser, 1000000}});
       },
       [](ControllerWorld& w) {
         // The limit must leave room for the next level: its price and its multiplier are what the
         // game asks for, and both still have to be finite.
         const int level = w.bm->getBosterLevel(BoostersType::Laser);
         EXPECT_EQ(level, MaxBoosterLevel(w.bm->BoostersGameData(), BoostersType::Laser));
         EXPECT_GT(level, 50);
         EXPECT_TRUE(std::isfinite(w.bm->getBoosterPriceNextLevel(BoostersType::Laser)));
         EXPECT_TRUE(std::isfinite(w.bm->getBoosterMultiplierNextLevel(BoostersType::Laser)));
       },
       SaveLog::BoosterLevelPastPrices},
      {"a repeated booster",
       [](SaveGame& s) {
         // The first entry wins, so the level is 2. The list is not empty, so the other booster
         // types are not filled in and its size stays 1.
         s.boostersData = std::make_shared<BoosterUserList>(
             BoosterUserList{{BoostersType::Laser, 2}, {BoostersType::Laser, 9}});
       },
       [](ControllerWorld& w) {
         EXPECT_EQ(w.bm->BoostersData()->size(), 1u);
         EXPECT_EQ(w.bm->getBosterLevel(BoostersType::Laser), 2);
       },
       SaveLog::BoosterRepeated},
      {"a tutorial step beyond the last", [](SaveGame& s) { s.tutorialStep = 42; },
       [](ControllerWorld& w) { EXPECT_EQ(w.gc->TutorialStep, 6); }, SaveLog::CountOutOfRange},
      {"no moment of the last save",
       [](SaveGame& s) {
         // A rocket on a pad could earn while the player is away, so the missing date is what
         // keeps the reward at 0. Taken as a date, zero ticks would be the year 1, some 6.4e10
         // seconds ago.
         s.CellRocket = {0};
         s.LauncherCell = {0};
         s.lastTimeSaved = 0;
       },
       [](ControllerWorld& w) {
         EXPECT_FLOAT_EQ(w.gc->offlineReward, 0.0f);
         EXPECT_EQ(w.State(), "GamePlayState");
       },
       SaveLog::LastSaveNotADate},
  };
  for (const Case& c : cases) {
    WorldOptions o;
    o.savedRecord = Record(c.change);
    const std::uint64_t since = 0;  // a new world keeps a log of its own
    ControllerWorld w(o);
    c.check(w);
    if (c.warning) {
      // Asks for at least one warning, not an exact number, because a single record can hold
      // several bad values of the same sort.
      EXPECT_GT(eng::Log::CountSince(since, *c.warning), 0) << c.what;
    }
  }
}

// Type 9 is unknown and "x" is not an object; both are left out without failing the record. The
// levels differ, so the 1 that remains proves that the entry of type 0 was the one kept.
TEST(GameSaveTest, BoosterRecordsOfUnknownTypesAreLeftOut) {
  SaveGame back;
  std::string error;
  ASSERT_TRUE(
      FromJson(R"({"boostersData":[{"BoosterType":9,"Level":50},{"BoosterType":0,"Level":1},"x"]})",
               back, error));
  ASSERT_TRUE(back.boostersData);
  ASSERT_EQ(back.boostersData->size(), 1u);
  EXPECT_EQ((*back.boostersData)[0].Level, 1);
}

}  // namespace
}  // namespace game
