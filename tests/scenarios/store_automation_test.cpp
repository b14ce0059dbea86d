// The in-app store played through the automation interface: a pack bought in the crystal shop
// and the store's answer given with {"cmd":"store"}; a store that fails to start; a purchase the
// store delivers at start-up; the analytics events read back with {"cmd":"events"} against the
// file they are written to; and the store address the rate-me dialog opens, read back with
// {"cmd":"urls"}.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/automation_driver.h"
#include "app/game_app.h"
#include "platform/platform_log_ids.h"
#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace store_automation_test {

namespace fs = std::filesystem;

// Purchases, failed start-ups, deliveries and the rate-me address are played as JSON commands, and
// the results are read from the store's state, the snapshot, the log, the saved record and the
// events file. A tap on a buy button makes a purchase `pending`; a successful `complete` moves it
// to `unconfirmed`, and the next frames credit and clear it. A delivery enters at `unconfirmed`.
// Tests therefore step the game between the store's answer and the check of the crystals. The
// helpers take a GameSession, so they serve both InProcessGame and GameOnResources, which runs on
// a changed resource directory.
constexpr const char* kPrefix = "com.quillfernplay.tallowbeacon.";
// Built at start-up from a constexpr prefix, which is ready before any such initialisation. The
// store reports this full id even when a command used the short name.
const std::string kSmallPack = std::string(kPrefix) + "crystals_150";
constexpr int kSmallPackCrystals = 150;
constexpr int kStartCrystals = 6;  // SeedNewGame's

// Returns the answer whether or not the command was accepted, so refusals can be examined. The
// command is taken by value because "cmd" is added to it here.
json Store(GameSession& game, json command) {
  command["cmd"] = "store";
  return game.Send(command);
}

// The whole line must be equal; a longer line that merely contains the text does not count.
bool Has(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// The lines of DIR/analytics.jsonl, each parsed.
std::vector<json> AnalyticsFile(const fs::path& dir) {
  std::vector<json> out;
  // A file that does not exist gives an empty list, because the first getline fails. A line that
  // is not complete JSON makes the parse throw.
  std::ifstream in(dir / "analytics.jsonl");
  std::string line;
  while (std::getline(in, line)) out.push_back(json::parse(line));
  return out;
}

// The reading from `since` lists the file's lines from `first` to the last, each event equal to
// the line of its number, field for field.
void ExpectEventsMatchFile(GameSession& game, const fs::path& dir, std::uint64_t since,
                           std::uint64_t first) {
  const json a = game.Ok({{"cmd", "events"}, {"since", since}});
  const std::vector<json> lines = AnalyticsFile(dir);
  EXPECT_EQ(a["next"], lines.size()) << "the next index is the next line of the file";
  // With 4 lines in the file and `first` = 3, exactly one event is expected, the one numbered 3.
  ASSERT_EQ(a["events"].size(), lines.size() - first) << a.dump();
  std::uint64_t expected = first;
  for (const json& e : a["events"]) {
    const std::size_t i = e["index"].get<std::size_t>();
    // Fatal because it guards the index below: numbers that run on from `first`, in a list of the
    // length just checked, cannot pass the last line.
    ASSERT_EQ(i, expected++);
    json line = lines[i];
    // An event's number is its line's position counted from 0, so it is put into the copy before
    // the two are compared.
    line["index"] = i;
    EXPECT_EQ(e, line) << "event " << i;
  }
}

// Buys one level of the laser booster in the boosters shop and goes back to play.
void BuyLaserLevel(GameSession& game) {
  game.ClickOk("btnUpgrade");
  // Row 0 is clicked by position, so its type is checked first. A failure here leaves only this
  // helper; the calling test goes on.
  ASSERT_EQ(game.State()["boostersShop"][0]["type"], "Laser");
  game.ClickOk("BoostersShopWindow/row:0/btnBuy");
  game.ClickOk("BoostersShopWindow/btnClose");
  WaitForPlay(game);
}

// The crystal shop's buy button of the small pack (rows are read from the snapshot, in the
// order shown).
std::string SmallPackButton(GameSession& game) {
  const json rows = game.State()["crystalShop"];
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i]["id"] == kSmallPack)
      return "CrystalsShopWindow/row:" + std::to_string(i) + "/btnBuy";
  // Reached when no row matches. The failure is recorded, and a usable path is still returned
  // because the function must give a string.
  ADD_FAILURE() << "the crystal shop has no row for " << kSmallPack << ": " << rows.dump();
  return "CrystalsShopWindow/row:0/btnBuy";
}

// Opens the crystal shop from play and taps the small pack's buy button.
void BuySmallPack(GameSession& game) {
  game.ClickOk("btnCrystalsShop");
  // The rows are read only once the shop is open, since before its first opening the snapshot has
  // none.
  ASSERT_EQ(game.State()["state"], "CrystalsShopState");
  game.ClickOk(SmallPackButton(game));
}

// Follows one paid pack from the buy button to the saved record, with a laser level bought before
// it and another after a restart. Those two purchases supply the analytics events whose numbering
// is checked.
TEST(StoreAutomation, APaidPackIsCreditedAndTheEventsReadingIsTheFile) {
  TempDir dir("store_paid");
  json record = SavedGameRecord();
  record["CellRocket"][0] = 0;
  // Enough coins for both laser levels, so neither purchase depends on what play earns.
  record["Coins"] = 1e9;
  WriteSavedGame(dir.path(), record);
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlayAndStore(game);
  EXPECT_EQ(StoreOk(game, {{"action", "state"}})["initialized"], true);
  BuyLaserLevel(game);  // an event of a known name and parameters before the purchase

  // The number the next event would get. It is above 0 thanks to the laser level, so finding it
  // unchanged later shows that the crystal purchase sent nothing.
  const std::uint64_t eventsBefore = game.Ok({{"cmd", "events"}})["next"];
  ASSERT_GT(eventsBefore, 0u);
  BuySmallPack(game);
  json st = StoreOk(game, {{"action", "state"}});
  ASSERT_TRUE(st["pending"].is_object()) << st.dump();
  EXPECT_EQ(st["pending"]["product"], kSmallPack);
  EXPECT_EQ(st["pending"]["price"], "$0.99");
  EXPECT_EQ(game.State()["crystals"], kStartCrystals) << "nothing is credited before the answer";

  // Taken just before the answer, so the lines searched below can only come from completing the
  // purchase.
  const std::uint64_t mark = game.LogMark();
  // The command alone empties `pending` and fills `unconfirmed`; the crystals arrive with the
  // frames stepped after it.
  st = StoreOk(game, {{"action", "complete"}, {"outcome", "Success"}});
  EXPECT_TRUE(st["pending"].is_null());
  EXPECT_EQ(st["unconfirmed"], json::array({kSmallPack})) << "paid, not yet heard by the game";
  game.Step(2);
  json s = game.State();
  EXPECT_EQ(s["crystals"], kStartCrystals + kSmallPackCrystals);
  // An empty list means the game has acknowledged the purchase, so the store has nothing left to
  // hand over again.
  EXPECT_TRUE(StoreOk(game, {{"action", "state"}})["unconfirmed"].empty());
  const std::vector<std::string> log = game.LogSince(mark);
  EXPECT_TRUE(Has(log, "Purchase OK: " + kSmallPack));
  EXPECT_TRUE(Has(log, "CrystalsShop:onPurchase: " + kSmallPack));
  s = game.StepUntil([](const json& x) { return x["reward"].is_object(); }, 5.0);
  EXPECT_EQ(s["reward"]["window"], "InAppPurchaseResultWindow");
  EXPECT_EQ(ReadSavedGame(dir.path())["Crystals"], kStartCrystals + kSmallPackCrystals)
      << "the game saves the credited crystals at once";

  // A purchase sends no analytics event of its own; what the run sent is listed as written.
  const json all = game.Ok({{"cmd", "events"}});
  ASSERT_FALSE(all["events"].empty());
  EXPECT_EQ(all["events"][0]["name"], "booster_laser");
  // The level is sent as text and is the one held before the purchase: "0" here, "1" for the level
  // bought after the restart.
  EXPECT_EQ(all["events"][0]["params"], (json{{"level", "0"}}));
  EXPECT_EQ(all["next"], eventsBefore) << "no event for the purchase";
  ExpectEventsMatchFile(game, dir.path(), 0, 0);

  // After a restart the file goes on, and so do the numbers: index is still the line.
  game.Restart();
  WaitForPlayAndStore(game);
  BuyLaserLevel(game);
  const json after = game.Ok({{"cmd", "events"}});
  ASSERT_FALSE(after["events"].empty());
  EXPECT_EQ(after["events"][0]["index"], eventsBefore) << "only this run's events are held";
  EXPECT_EQ(after["events"][0]["params"], (json{{"level", "1"}}));
  // Asking from 0 still starts at `eventsBefore`: the file keeps the earlier run's lines, but the
  // reading holds only those of the current run.
  ExpectEventsMatchFile(game, dir.path(), 0, eventsBefore);
}

// The one text serves as the outcome sent, as part of the expected log line and as the test's name
// suffix, so it has to be a valid outcome made of letters or digits.
struct FailedOutcome {
  const char* outcome;
};

class StoreFailedPurchase : public ::testing::TestWithParam<FailedOutcome> {};

// Checks that a failed purchase leaves no credit, no reward window and no unconfirmed entry, and
// then that the same session can still buy.
TEST_P(StoreFailedPurchase, CreditsNothingAndLogsTheReason) {
  // A std::string, so that it can be joined with literals by + when the log line is built.
  const std::string outcome = GetParam().outcome;
  NewGameDir dir("store_failed");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlayAndStore(game);
  BuySmallPack(game);
  const std::uint64_t mark = game.LogMark();
  StoreOk(game, {{"action", "complete"}, {"outcome", outcome}});
  game.Step(2);
  const json s = game.State();
  EXPECT_EQ(s["crystals"], kStartCrystals);
  EXPECT_EQ(s["state"], "CrystalsShopState") << "the shop stays open after a failure";
  EXPECT_TRUE(s["reward"].is_null());
  const json st = StoreOk(game, {{"action", "state"}});
  EXPECT_TRUE(st["pending"].is_null());
  EXPECT_TRUE(st["unconfirmed"].empty()) << "nothing was paid";
  const std::vector<std::string> log = game.LogSince(mark);
  EXPECT_TRUE(Has(log, "Purchase failed: " + kSmallPack));
  // For UserCancelled the full line is "UserCancelled: simulated purchase failure: UserCancelled".
  EXPECT_TRUE(Has(log, outcome + ": simulated purchase failure: " + outcome));
  // The shop logs this same line after a paid purchase too, so it shows that the callback ran, not
  // how the purchase ended.
  EXPECT_TRUE(Has(log, "CrystalsShop:onPurchase: " + kSmallPack)) << "the shop hears the failure";

  // The failure releases the store: the next tap starts a new purchase, which can be paid.
  game.ClickOk(SmallPackButton(game));
  EXPECT_EQ(StoreOk(game, {{"action", "state"}})["pending"]["product"], kSmallPack);
  StoreOk(game, {{"action", "complete"}, {"outcome", "Success"}});
  game.Step(2);
  // 6 + 150 = 156: exactly one pack, so the failed attempt added nothing late.
  EXPECT_EQ(game.State()["crystals"], kStartCrystals + kSmallPackCrystals);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StoreFailedPurchase,
                         ::testing::Values(FailedOutcome{"UserCancelled"},
                                           FailedOutcome{"PaymentDeclined"},
                                           FailedOutcome{"ProductUnavailable"}),
                         [](const auto& info) { return std::string(info.param.outcome); });

// `reason` is sent with the command, expected back as `initFailure`, and used as the test's name
// suffix.
struct InitFailure {
  const char* reason;
  const char* logged;  // what the in-app manager says about it
};

class StoreInitFailure : public ::testing::TestWithParam<InitFailure> {};

// A store that failed to start must still let the shop open, with rows but no real prices, and
// must refuse both a tap and an answer.
TEST_P(StoreInitFailure, LeavesTheShopUnableToBuy) {
  const InitFailure& c = GetParam();
  NewGameDir dir("store_init_fail");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  // Before the first frame: the initialisation the game starts is the one that fails.
  json st = StoreOk(game, {{"action", "failInit"}, {"reason", c.reason}});
  EXPECT_EQ(st["initFailure"], c.reason);
  WaitForPlayAndStore(game);
  // Both flags are needed: not initialised alone could also mean that the answer is still awaited.
  st = StoreOk(game, {{"action", "state"}});
  EXPECT_FALSE(st["initialized"]);
  EXPECT_FALSE(st["initializing"]);
  // Read from the very beginning, because the failure is logged during start-up, before the shop
  // is opened.
  const std::vector<std::string> log = game.LogSince(0);
  EXPECT_TRUE(Has(log, "Billing failed to initialize!"));
  EXPECT_TRUE(Has(log, c.logged));

  game.ClickOk("btnCrystalsShop");
  json s = game.State();
  ASSERT_EQ(s["state"], "CrystalsShopState");
  for (const json& row : s["crystalShop"]) EXPECT_EQ(row["price"], "...") << row.dump();
  // Click instead of ClickOk: the point is that no purchase starts, whether or not the press
  // itself is accepted.
  game.Click(SmallPackButton(game));
  game.Step(2);
  EXPECT_TRUE(StoreOk(game, {{"action", "state"}})["pending"].is_null())
      << "an uninitialised store starts no purchase";
  EXPECT_EQ(game.State()["crystals"], kStartCrystals);
  // Nothing became pending, so there is nothing for a success to complete.
  EXPECT_FALSE(Store(game, {{"action", "complete"}, {"outcome", "Success"}})["ok"]);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, StoreInitFailure,
    ::testing::Values(InitFailure{"PurchasingUnavailable", "Billing disabled!"},
                      InitFailure{"NoProductsAvailable", "No products available for purchase!"},
                      InitFailure{"AppNotKnown",
                                  "Is your App correctly uploaded on the relevant publisher "
                                  "console?"}),
    [](const auto& info) { return std::string(info.param.reason); });

// The chosen failure outlives a restart: it changes nothing in the running store, brings the next
// start down, and stays until a null reason clears it.
TEST(StoreAutomation, FailInitOnAStartedStoreTakesEffectAtTheNextStartUntilCleared) {
  NewGameDir dir("store_init_next");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlayAndStore(game);
  json st = StoreOk(game, {{"action", "failInit"}, {"reason", "PurchasingUnavailable"}});
  EXPECT_TRUE(st["initialized"]) << "the store that already answered stays up";

  game.Restart();
  WaitForPlayAndStore(game);
  EXPECT_FALSE(StoreOk(game, {{"action", "state"}})["initialized"]) << "down after the restart";

  // An explicit null clears the failure. Leaving `reason` out is a different command, refused as
  // malformed.
  st = StoreOk(game, {{"action", "failInit"}, {"reason", nullptr}});
  EXPECT_TRUE(st["initFailure"].is_null());
  game.Restart();
  WaitForPlayAndStore(game);
  EXPECT_TRUE(StoreOk(game, {{"action", "state"}})["initialized"]) << "up again once cleared";
}

// The pack is handed over before the first frame and must be paid in that run alone, although a
// second run starts from the same directory.
TEST(StoreAutomation, APurchaseDeliveredAtStartIsCreditedOnce) {
  NewGameDir dir("store_deliver");
  {
    // Confined to this block so that the first game is destroyed before the second opens the same
    // directory.
    InProcessGame game(dir.path());
    ASSERT_TRUE(game.started());
    // Paid elsewhere while the game was not running: the store hands it over at start-up.
    const json st = StoreOk(game, {{"action", "deliver"}, {"product", "crystals_150"}});
    EXPECT_EQ(st["unconfirmed"], json::array({kSmallPack})) << "short names are accepted";
    WaitForPlayAndStore(game);
    const json s = game.StepUntil(
        [](const json& x) { return x["crystals"] == kStartCrystals + kSmallPackCrystals; }, 5.0);
    // The credit arrives during play, with no shop opened and no change of screen left behind.
    EXPECT_EQ(s["state"], "GamePlayState");
    EXPECT_TRUE(StoreOk(game, {{"action", "state"}})["unconfirmed"].empty());
    EXPECT_EQ(ReadSavedGame(dir.path())["Crystals"], kStartCrystals + kSmallPackCrystals);
  }
  // A new run on the same data directory is not paid again.
  InProcessGame again(dir.path());
  ASSERT_TRUE(again.started());
  WaitForPlayAndStore(again);
  // Gives a second delivery half a minute's worth of chances in frames, 30 of them, to show itself
  // before the total is read.
  again.Step(30);
  EXPECT_EQ(again.State()["crystals"], kStartCrystals + kSmallPackCrystals);
}

// The counterpart of the delivery at start: here the store is already up, and the command itself
// must leave the total alone until frames run.
TEST(StoreAutomation, DeliverWhilePlayingIsCreditedOnTheNextFrames) {
  NewGameDir dir("store_deliver_live");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlayAndStore(game);
  StoreOk(game, {{"action", "deliver"}, {"product", kSmallPack}});
  EXPECT_EQ(game.State()["crystals"], kStartCrystals) << "delivered on a frame, not in the command";
  game.Step(2);
  EXPECT_EQ(game.State()["crystals"], kStartCrystals + kSmallPackCrystals);
}

// `command` leaves out "cmd", which Store adds; `name` only labels failure messages.
struct BadStoreCommand {
  const char* name;
  json command;
};

// Sends refused commands first with no purchase pending, then with one, because a wrong outcome is
// only distinguishable from "nothing pending" in the second situation.
TEST(StoreAutomation, MalformedStoreCommandsAnswerAnErrorAndChangeNothing) {
  NewGameDir dir("store_bad");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlayAndStore(game);
  // The foreign-prefix case ends in a valid short name, so a lookup that compared only the ending
  // would wrongly accept it.
  const BadStoreCommand idle[] = {
      {"no action", json::object()},
      {"action not a string", {{"action", 3}}},
      {"unknown action", {{"action", "refund"}}},
      {"complete with nothing pending", {{"action", "complete"}, {"outcome", "Success"}}},
      {"failInit without a reason", {{"action", "failInit"}}},
      {"failInit with an unknown reason", {{"action", "failInit"}, {"reason", "Sunspots"}}},
      {"failInit with a number", {{"action", "failInit"}, {"reason", 1}}},
      {"deliver without a product", {{"action", "deliver"}}},
      {"deliver an unknown product", {{"action", "deliver"}, {"product", "crystals_9999"}}},
      {"deliver an empty product", {{"action", "deliver"}, {"product", ""}}},
      {"deliver a product behind a foreign prefix",
       {{"action", "deliver"}, {"product", "com.other.crystals_150"}}},
  };
  // The entire state is kept and compared after each command, so a change in any field is noticed,
  // not just in `pending`.
  const json before = StoreOk(game, {{"action", "state"}});
  for (const BadStoreCommand& c : idle) {
    const json a = Store(game, c.command);
    EXPECT_EQ(a["ok"], false) << c.name << ": " << a.dump();
    // The type is tested first, because get<std::string>() throws on a value that is not a string.
    EXPECT_TRUE(a["error"].is_string() && !a["error"].get<std::string>().empty()) << c.name;
    EXPECT_EQ(StoreOk(game, {{"action", "state"}}), before) << c.name;
  }
  const json none = Store(game, {{"action", "complete"}, {"outcome", "Success"}});
  EXPECT_EQ(none["error"], "no purchase is pending");

  // With a purchase pending, a wrong outcome leaves it pending.
  BuySmallPack(game);
  const json pending = StoreOk(game, {{"action", "state"}});
  ASSERT_TRUE(pending["pending"].is_object());
  // Outcomes are matched exactly: "success" differs from "Success" by case, and "Cancelled" is not
  // "UserCancelled". The number and the null cover wrong types.
  for (const json& outcome : {json("success"), json("Cancelled"), json(0), json(nullptr)}) {
    const json a = Store(game, {{"action", "complete"}, {"outcome", outcome}});
    EXPECT_EQ(a["ok"], false) << outcome.dump();
    EXPECT_EQ(StoreOk(game, {{"action", "state"}})["pending"]["product"], kSmallPack);
  }
  // Frames alone must not settle a pending purchase, so the total is still 6.
  game.Step(2);
  EXPECT_EQ(game.State()["crystals"], kStartCrystals);
}

// ---------------------------------------------------------------- the store address

// A copy of the game's data resources with the store address replaced, for a run to read.
struct ResourcesWithStoreUrl : TempDir {
  // The base class is constructed first, so path() is ready for the copy. The source data is never
  // written to; only the copy's settings are changed.
  explicit ResourcesWithStoreUrl(const std::string& url) : TempDir("store_url_data") {
    fs::copy(TB_SOURCE_DIR "/data", path(), fs::copy_options::recursive);
    const fs::path file = path() / "gamesettings.json";
    json settings;
    {
      // The inner block closes this stream before the same file is opened for writing.
      std::ifstream in(file);
      settings = json::parse(in);
    }
    settings["urlStoreGameAndroid"] = url;
    // Opening the file this way empties it first. The unnamed stream closes at the end of the
    // statement, so the settings are fully written before a game reads them.
    std::ofstream(file) << settings.dump(2);
  }
};

// The game with its own resource directory, steered by the driver like InProcessGame.
class GameOnResources final : public GameSession {
 public:
  // Seed and clock are fixed so that runs repeat. Start() is called before the driver is built on
  // the game, and its result is kept for started(), which a test must check before sending
  // commands.
  GameOnResources(const fs::path& dataDir, const fs::path& resourceDir) {
    app::AppOptions o;
    o.headless = true;
    o.automation = true;
    o.dataDir = dataDir.string();
    o.resourceDir = resourceDir.string();
    o.seed = 7;
    o.seedGiven = true;
    o.now = kStartTime;
    game_ = std::make_unique<app::GameApp>(o);
    started_ = game_->Start();
    driver_ = std::make_unique<app::AutomationDriver>(*game_);
  }
  ~GameOnResources() override {
    // The driver was built on a reference to the game, so it goes first. The members are declared
    // in the order that would give the same sequence by default.
    driver_.reset();
    game_.reset();
  }
  bool started() const { return started_; }
  json Send(const json& command) override { return driver_->Handle(command); }

 private:
  std::unique_ptr<app::GameApp> game_;
  std::unique_ptr<app::AutomationDriver> driver_;
  bool started_ = false;
};

// Settings → rate us → the given star.
void RateWithStars(GameSession& game, int stars) {
  game.ClickOk("btnSettings");
  // The screen is checked after each click, so a wrong turn is reported where it happens. The game
  // must be in play on entry for the settings button to be available.
  ASSERT_EQ(game.State()["state"], "SettingsState");
  game.ClickOk("SettingsWindow/panelRateUs/button");
  ASSERT_EQ(game.State()["state"], "RateMeState");
  game.ClickOk("RateMeDlg/star" + std::to_string(stars));
}

// Three stars and four stars are tried in one run, so the list of addresses must be empty after
// the first and hold a single entry after the second.
TEST(StoreAutomation, RateMeWithFourStarsRecordsTheStoreAddress) {
  NewGameDir dir("rate_url");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlay(game);
  RateWithStars(game, 3);
  EXPECT_TRUE(game.Ok({{"cmd", "urls"}})["urls"].empty()) << "three stars open nothing";
  WaitForPlay(game);

  // Marked after the three-star rating, so the opening line found below belongs to the four-star
  // one.
  const std::uint64_t mark = game.LogMark();
  RateWithStars(game, 4);
  const json a = game.Ok({{"cmd", "urls"}});
  ASSERT_EQ(a["urls"].size(), 1u);
  const std::string url = "https://quillfernplay.example/games/tallowbeacon/android";
  EXPECT_EQ(a["urls"][0]["url"], url);
  EXPECT_EQ(a["urls"][0]["index"], 0);
  EXPECT_EQ(a["next"], 1);
  // Numbers start at 0 and `next` is 1 after one address, so asking from 1 starts just past the
  // last entry and finds nothing.
  EXPECT_TRUE(game.Ok({{"cmd", "urls"}, {"since", 1}})["urls"].empty());
  EXPECT_TRUE(Has(game.LogSince(mark), "Opening URL: " + url));
  WaitForPlay(game);
}

// Each case runs a fresh game on its own copy of the resources. The refusal must be logged with
// its reason, nothing may be recorded as opened, and the game must get back to play.
TEST(StoreAutomation, AStoreAddressThatIsNotPlainHttpIsRefusedAndNotOpened) {
  // `shown` differs from `url` where the log escapes bytes: a backslash becomes \x5C, and the
  // invisible mark U+200F becomes its three UTF-8 bytes, \xE2\x80\x8F.
  struct Case {
    std::string url;
    std::string shown;  // as the log line shows it
    std::string why;
  } cases[] = {
      {"file:///etc/passwd", "file:///etc/passwd", "its scheme \"file\" is not http or https"},
      {"javascript:alert(1)", "javascript:alert(1)",
       "its scheme \"javascript\" is not http or https"},
      {"https://example.com/a b", "https://example.com/a b", "it holds a space"},
      {"ftp://example.com/game", "ftp://example.com/game",
       "its scheme \"ftp\" is not http or https"},
      {"https://example.com\\@evil/", "https://example.com\\x5C@evil/", "it holds a backslash"},
      {"http://a@b@c/", "http://a@b@c/", "it has user info (an @ before the host)"},
      {"https://exa\u200Fmple.com/", "https://exa\\xE2\\x80\\x8Fmple.com/",
       "it holds a bidirectional-text mark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    ResourcesWithStoreUrl resources(c.url);
    NewGameDir dir("rate_bad_url");
    GameOnResources game(dir.path(), resources.path());
    ASSERT_TRUE(game.started());
    WaitForPlay(game);
    // Taken once play is reached, so both log checks below cover only the rating.
    const std::uint64_t mark = game.LogMark();
    RateWithStars(game, 5);
    EXPECT_TRUE(game.Ok({{"cmd", "urls"}})["urls"].empty());
    const std::vector<std::string> log = game.LogSince(mark);
    // Has compares whole lines, so the address as shown, the reason and the closing words must all
    // match exactly.
    EXPECT_TRUE(Has(log, "RATE ME: refused to open the address \"" + c.shown + "\": " + c.why +
                             "; only plain http and https addresses are opened"));
    // Counted by the message's id rather than its text, so an opening would be caught whatever
    // address it named.
    EXPECT_EQ(game.CountLogged(mark, platform::UrlLog::Opening), 0);
    WaitForPlay(game);
  }
}

}  // namespace
}  // namespace tbtest
