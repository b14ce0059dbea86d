// The screen states as the game uses them: the first state, guarded navigation, the deferred
// switch, the back key, the offline reward and what a pause does in each screen.
#include "game/flow/game_states.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/log_ids.h"
#include "engine/prefs.h"
#include "game/core/controller_world.h"
#include "game/core/date_time.h"
#include "game/core/game_controller.h"
#include "game/flow/flow_log_ids.h"
#include "game/flow/tutorial_skip.h"
#include "game/flow/window_by_name.h"
#include "game/scene/game_scene.h"
#include "game/services/ad_manager.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/new_rocket_unlocked_window.h"
#include "game/ui/offline_earnings_window.h"
#include "game/ui/shop_window.h"
#include "game/ui/ui_base_window.h"
#include "game/ui/ui_controller.h"
#include "game/ui/upgrade_rocket_window.h"
#include "platform/headless/headless_audio.h"

namespace game {
namespace game_states_test {

using test::ControllerWorld;
using test::Record;
using test::WorldOptions;

// A saved game with a level-0 rocket (8 damage per second) on pad 0, saved `away` seconds before
// the world's clock starts.
std::string AwayRecord(double away) {
  // Both lists matter: the rocket stands in cell 0, and pad 0 points at that cell. A record that
  // fills CellRocket alone leaves the pads empty and earns nothing while away. The time is packed
  // relative to the world's start, so `away` may be negative for a save that lies in the future.
  return Record([away](SaveGame& s) {
    s.CellRocket = {0};
    s.LauncherCell = {0};
    s.lastTimeSaved = ControllerWorld::PackedBeforeStart(away);
  });
}

// Counts entries of exactly this level whose text contains `needle`, starting at sequence number
// `since`. Callers take eng::Log::NextSeq() just before the act they check, so lines logged while
// the world was set up do not count.
int CountLogged(std::uint64_t since, const std::string& needle, eng::LogLevel level) {
  int n = 0;
  // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
  for (const eng::LogEntry& e : eng::Log::Since(since))
    n += e.level == level && e.text.find(needle) != std::string::npos;
  return n;
}

TEST(GameStatesTest, TheFirstFrameLeavesPlayBeforeEnteringItAndThenEntersTheChosenState) {
  WorldOptions o;
  // With `start` off the test runs the first frame itself, which leaves room to raise the input
  // flags before it.
  o.start = false;
  ControllerWorld w(o);
  // All four flags go up first, so finding them down afterwards shows that something in the frame
  // lowered them, not that they were down from the beginning.
  w.gc->allowCameraDrag = w.gc->allowRocketDrag = w.gc->allowMove = w.gc->allowLaunch = true;
  w.engine.Frame(0.0f);
  // Play's exit ran (the input flags are down) although play was never entered; a first launch
  // entered the tutorial's first step, which keeps them down.
  EXPECT_FALSE(w.gc->allowCameraDrag || w.gc->allowRocketDrag || w.gc->allowMove ||
               w.gc->allowLaunch);
  EXPECT_EQ(w.State(), "TutorialStep01State");
  EXPECT_EQ(w.Pending(), "");
  // A second frame shows that the chosen state is settled: no further switch follows and the flags
  // stay down.
  w.Step();
  EXPECT_EQ(w.State(), "TutorialStep01State");
  EXPECT_FALSE(w.gc->allowCameraDrag || w.gc->allowRocketDrag || w.gc->allowMove ||
               w.gc->allowLaunch);
}

// Lists the requests that wait behind the pending one, in queue order. Tests compare the whole
// vector, so an extra, missing or reordered entry fails.
std::vector<std::string> WaitingNames(const GameController& gc) {
  std::vector<std::string> names;
  for (const eng::State* s : gc.Flow().Waiting()) names.push_back(s->Name());
  return names;
}

// Requests that meet: announcements wait their turn or supersede a screen change, screen changes
// asked for while another change is pending are dropped, and leaving a screen goes on to what
// waited. No meeting is refused with an error any more.
TEST(GameStatesTest, RequestsThatMeetWaitSupersedeOrAreDroppedAndNoneTheGameNeedsIsLost) {
  using Op = std::function<void(GameController&)>;
  const Op shop = [](GameController& gc) { gc.GoToShop(); };
  const Op levelComplete = [](GameController& gc) { gc.GoToLevelComplete(); };
  // Raising the level is what asks for ShowNewRocketState; the request is a side effect of
  // SetLevel, not a navigation call.
  const Op levelUp = [](GameController& gc) { gc.SetLevel(gc.Level() + 1); };
  const Op offline = [](GameController& gc) { gc.ChangeState<ShowOfflineEarningsState>(); };
  const Op play = [](GameController& gc) { gc.GoToGame(); };
  const Op rateMe = [](GameController& gc) { gc.GoToRateMe(); };
  struct Case {
    const char* what;
    std::vector<Op> beforeFrame;  // a frame runs after these (empty: none)
    std::vector<Op> ops;          // then these, in one frame
    std::string pending;
    std::vector<std::string> waiting;
    std::string afterFrame;  // current state one frame later
  };
  // `pending` and `waiting` are read before the closing frame, `afterFrame` after it. Take levelUp
  // then play under the level-complete window: levelUp puts ShowNewRocketState in the queue, then
  // the request for play takes it out again, so it becomes the pending state, the queue is empty
  // and the next frame enters it.
  const Case cases[] = {
      {"a castle falling as the shop is asked for supersedes the shop",
       {},
       {shop, levelComplete},
       "LevelCompleteState",
       {},
       "LevelCompleteState"},
      {"the shop asked for after the castle fell is dropped",
       {},
       {levelComplete, shop},
       "LevelCompleteState",
       {},
       "LevelCompleteState"},
      {"a level rising as the castle falls waits its turn",
       {},
       {levelComplete, levelUp},
       "LevelCompleteState",
       {"ShowNewRocketState"},
       "LevelCompleteState"},
      {"a level rising under the level-complete window waits until it is answered",
       {levelComplete},
       {levelUp},
       "",
       {"ShowNewRocketState"},
       "LevelCompleteState"},
      {"answering the level-complete window leads to what waited",
       {levelComplete},
       {levelUp, play},
       "ShowNewRocketState",
       {},
       "ShowNewRocketState"},
      {"a castle falling while the offline offer is pending comes after it",
       {},
       {offline, levelComplete},
       "ShowOfflineEarningsState",
       {"LevelCompleteState"},
       "ShowOfflineEarningsState"},
      {"a castle falling as play is asked for supersedes play",
       {shop},
       {play, levelComplete},
       "LevelCompleteState",
       {},
       "LevelCompleteState"},
      {"one fallen castle is asked for once",
       {},
       {levelComplete, levelComplete},
       "LevelCompleteState",
       {},
       "LevelCompleteState"},
      {"a dialog asked for while a change is pending is dropped",
       {},
       {shop, rateMe},
       "ShopState",
       {},
       "ShopState"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ControllerWorld w;
    for (const Op& op : c.beforeFrame) op(*w.gc);
    // The frame makes the prepared screen current. Without it the requests in `beforeFrame` would
    // still be pending and would meet those in `ops`, which is a different case.
    if (!c.beforeFrame.empty()) w.Step();
    const std::uint64_t since = eng::Log::NextSeq();
    for (const Op& op : c.ops) op(*w.gc);
    // A request only records the next state; the switch happens in a frame. Both the pending name
    // and the queue must therefore be read before the Step below.
    EXPECT_EQ(w.Pending(), c.pending);
    EXPECT_EQ(WaitingNames(*w.gc), c.waiting);
    EXPECT_EQ(eng::Log::CountSince(since, eng::StateMachineLog::ChangeRefused), 0);
    w.Step();
    EXPECT_EQ(w.State(), c.afterFrame);
  }
}

TEST(GameStatesTest, NavigationActsOnlyFromTheStatesItIsMeantFor) {
  using Op = std::function<void(GameController&)>;
  // How to bring a fresh world into each starting state. These use ChangeState directly rather
  // than the GoTo calls, so the guards under test play no part in the setup. Two entries do
  // nothing because the world already starts in that state.
  const std::map<std::string, Op> reach = {
      {"GamePlayState", [](GameController&) {}},
      {"ShopState", [](GameController& gc) { gc.ChangeState<ShopState>(); }},
      {"SettingsState", [](GameController& gc) { gc.ChangeState<SettingsState>(); }},
      {"UpgradeRocketState", [](GameController& gc) { gc.ChangeState<UpgradeRocketState>(); }},
      {"CrystalsShopState", [](GameController& gc) { gc.ChangeState<CrystalsShopState>(); }},
      {"ShowOfflineEarningsState", [](GameController&) {}},  // the world starts there
  };
  struct Case {
    const char* from;
    const char* call;
    Op op;
    std::string expectPending;  // "" = nothing requested
  };
  // Most calls appear twice, once from a state that allows them and once from one that does not.
  // GoToInAppPurchaseResult and ShowInAppPurchaseResult mirror each other: the first works from
  // the crystal shop and not from play, the second from play and not from the crystal shop.
  const Case cases[] = {
      {"GamePlayState", "GoToShop", [](GameController& gc) { gc.GoToShop(); }, "ShopState"},
      {"SettingsState", "GoToShop", [](GameController& gc) { gc.GoToShop(); }, ""},
      {"GamePlayState", "GoToSettings", [](GameController& gc) { gc.GoToSettings(); },
       "SettingsState"},
      {"ShopState", "GoToSettings", [](GameController& gc) { gc.GoToSettings(); }, ""},
      {"GamePlayState", "GoToGame", [](GameController& gc) { gc.GoToGame(); }, ""},
      {"ShopState", "GoToGame", [](GameController& gc) { gc.GoToGame(); }, "GamePlayState"},
      {"ShowOfflineEarningsState", "GoToCrystalsShop",
       [](GameController& gc) { gc.GoToCrystalsShop(); }, "CrystalsShopState"},
      {"UpgradeRocketState", "GoToCrystalsShop", [](GameController& gc) { gc.GoToCrystalsShop(); },
       "CrystalsShopState"},
      {"ShopState", "GoToCrystalsShop", [](GameController& gc) { gc.GoToCrystalsShop(); },
       "CrystalsShopState"},
      {"SettingsState", "GoToCrystalsShop", [](GameController& gc) { gc.GoToCrystalsShop(); }, ""},
      {"GamePlayState", "GoToBoostersShop", [](GameController& gc) { gc.GoToBoostersShop(); },
       "BoostersShopState"},
      {"ShopState", "GoToBoostersShop", [](GameController& gc) { gc.GoToBoostersShop(); }, ""},
      {"CrystalsShopState", "GoToInAppPurchaseResult",
       [](GameController& gc) { gc.GoToInAppPurchaseResult("pack"); }, "InAppPurchaseResultState"},
      {"GamePlayState", "GoToInAppPurchaseResult",
       [](GameController& gc) { gc.GoToInAppPurchaseResult("pack"); }, ""},
      {"GamePlayState", "ShowInAppPurchaseResult",
       [](GameController& gc) { gc.ShowInAppPurchaseResult("pack"); }, "InAppPurchaseResultState"},
      {"CrystalsShopState", "ShowInAppPurchaseResult",
       [](GameController& gc) { gc.ShowInAppPurchaseResult("pack"); }, ""},
      {"SettingsState", "GoToRateMe", [](GameController& gc) { gc.GoToRateMe(); }, "RateMeState"},
      {"ShopState", "GoToLevelComplete", [](GameController& gc) { gc.GoToLevelComplete(); },
       "LevelCompleteState"},
  };
  for (const Case& c : cases) {
    const std::string from = c.from;
    WorldOptions o;
    // An hour away with a rocket on a pad gives a reward, so this world opens on the offline offer
    // instead of play.
    if (from == "ShowOfflineEarningsState") o.savedRecord = AwayRecord(3600.0);
    ControllerWorld w(o);
    reach.at(from)(*w.gc);
    w.Step();
    ASSERT_EQ(w.State(), from) << c.call;
    // A marker value tells three outcomes apart: "pack" means the call stored its product, an
    // empty string means it cleared the field, and "before" means it left the field alone.
    w.gc->InAppPurchasedId = "before";
    w.bus->Clear();
    c.op(*w.gc);
    EXPECT_EQ(w.Pending(), c.expectPending) << c.call << " from " << from;
    // The event goes out even when the guard refuses the screen: from ShopState nothing becomes
    // pending, yet the count is still 1.
    if (std::string(c.call) == "GoToBoostersShop") {
      EXPECT_EQ(w.bus->Count(GameEvent::SHOW_BOOST_SHOP), 1) << "announced from any state";
    }
    if (c.expectPending == "InAppPurchaseResultState") {
      EXPECT_EQ(w.gc->InAppPurchasedId, "pack");
    }
    // Asking for the crystal shop forgets the last purchase, so an old product id cannot show up
    // in a later result screen.
    if (c.expectPending == "CrystalsShopState") {
      EXPECT_EQ(w.gc->InAppPurchasedId, "");
    }
    // A refused call must have no side effect on the purchase id, so the guard has to come before
    // the assignment.
    if (c.expectPending.empty()) {
      EXPECT_EQ(w.gc->InAppPurchasedId, "before") << c.call << " from " << from;
    }
  }
}

TEST(GameStatesTest, TheBackKeyLeavesTheShopQuitsFromPlayAndIsIgnoredElsewhere) {
  ControllerWorld w;
  w.gc->GoToShop();
  w.Step();
  ASSERT_EQ(w.State(), "ShopState");
  w.PressBack();
  EXPECT_EQ(w.State(), "GamePlayState");
  EXPECT_FALSE(w.engine.app.quitRequested) << "leaving the shop does not quit";

  // The boosters shop stands for the screens that ignore the key: no state change, no request and
  // no quit.
  w.gc->GoToBoostersShop();
  w.Step();
  ASSERT_EQ(w.State(), "BoostersShopState");
  w.PressBack();
  EXPECT_EQ(w.State(), "BoostersShopState");
  EXPECT_EQ(w.Pending(), "");
  EXPECT_FALSE(w.engine.app.quitRequested);

  // Quitting works from play, so the test has to return there before the last press.
  w.gc->GoToGame();
  w.Step();
  w.PressBack();
  EXPECT_TRUE(w.engine.app.quitRequested);
}

// One level-0 rocket gives 8 × 0.125 = 1 coin per second, so the expected reward equals the
// seconds that count. Ten hours are 36000 s, cut to 8 × 3600 = 28800. The limit of a minute is
// exclusive: 60 s pays nothing and 61 s pays 61.
TEST(GameStatesTest, TheOfflineRewardPaysAnEighthOfThePadsForUpToEightHours) {
  struct Case {
    double away;
    float reward;  // 0: straight to play, no window
  };
  const Case cases[] = {
      {61.0, 61.0f},                           // 61 s × 8 per second × 0.125
      {60.0, 0.0f},                            // a minute or less pays nothing
      {3600.0, 3600.0f}, {36000.0, 28800.0f},  // ten hours count as eight
      {-3600.0, 0.0f},  // the device clock was set back: nothing, never a negative amount
  };
  for (const Case& c : cases) {
    WorldOptions o;
    o.savedRecord = AwayRecord(c.away);
    o.start = false;
    ControllerWorld w(o);
    // The log position is taken before the first frame, since that frame works out the reward and
    // logs the time away.
    const std::uint64_t since = eng::Log::NextSeq();
    w.engine.Frame(0.0f);
    EXPECT_FLOAT_EQ(w.gc->offlineReward, c.reward) << c.away;
    // The line is logged once in every case, including those that pay nothing.
    EXPECT_EQ(CountLogged(since, "SECONDS ", eng::LogLevel::Info), 1) << c.away;
    w.Step();
    if (c.reward > 0.0f) {
      EXPECT_EQ(w.State(), "ShowOfflineEarningsState") << c.away;
      // The balance is read before the offer is taken, so the check below measures the payment
      // alone. A factor of 1 pays the plain amount.
      const float coins = w.gc->Coins();
      w.gc->TakeOfflineReward(1.0f);
      w.Step();
      EXPECT_FLOAT_EQ(w.gc->Coins(), coins + c.reward) << c.away;
      EXPECT_EQ(w.State(), "GamePlayState");
    } else {
      EXPECT_EQ(w.State(), "GamePlayState") << c.away;
      // With no reward the starting balance of 10000 must be untouched, which also rules out a
      // deduction when the clock was set back.
      EXPECT_FLOAT_EQ(w.gc->Coins(), 10000.0f);
    }
  }
}

TEST(GameStatesTest, NoRocketOnAPadMeansNoOfflineWindow) {
  WorldOptions o;
  // Two rockets stand in cells and two hours have passed, well over the one-minute limit, so the
  // empty pads are the one reason left for a reward of zero.
  o.savedRecord = Record([](SaveGame& s) {
    s.CellRocket = {0, 1};
    s.lastTimeSaved = ControllerWorld::PackedBeforeStart(7200.0);
  });
  ControllerWorld w(o);
  EXPECT_EQ(w.State(), "GamePlayState");
  EXPECT_FLOAT_EQ(w.gc->offlineReward, 0.0f);
}

TEST(GameStatesTest, PausingSavesTheRunningGameAndOffersTheTimeAwayOnReturn) {
  ControllerWorld w;
  w.PutOnPad(0, 0, 0);  // 8 per second
  // Saving first and earning 500 afterwards makes the stored and the running balance differ. The
  // saved value can then match `coins` only if the pause itself wrote the running game.
  w.gc->Save();
  w.gc->PayReward(500.0f);  // hits pay without saving
  const float coins = w.gc->Coins();
  w.engine.SendApplicationPause(true);
  // The coins earned since the last save survive: the running game is saved, not reloaded.
  EXPECT_FLOAT_EQ(w.SavedJson()["Coins"].get<float>(), coins);
  EXPECT_EQ(w.SavedJson()["lastTimeSaved"].get<std::int64_t>(),
            DateTimeBinary::Now(w.engine.clock()));
  EXPECT_FLOAT_EQ(w.gc->Coins(), coins);
  EXPECT_EQ(w.Pending(), "ShowOfflineEarningsState");

  // The clock moves between pause and resume, while the offline state is still just requested. Its
  // entry in the next frame works out the reward: 120 s × 8 × 0.125 = 120.
  w.Away(120.0);
  w.engine.SendApplicationPause(false);
  EXPECT_FLOAT_EQ(w.gc->Coins(), coins) << "resuming outside the offline screen pays nothing";
  w.Step();
  EXPECT_EQ(w.State(), "ShowOfflineEarningsState");
  EXPECT_FLOAT_EQ(w.gc->offlineReward, 120.0f);
}

// Two amounts must not mix here: the 3600 already on offer is paid on resume, and the 300 s spent
// paused become a new offer. Losing the first or counting it again in the second would show in the
// two final amounts.
TEST(GameStatesTest, PausingDuringTheOfflineOfferPaysItOnReturnAndOffersTheNewTimeAway) {
  WorldOptions o;
  o.savedRecord = AwayRecord(3600.0);
  ControllerWorld w(o);
  ASSERT_EQ(w.State(), "ShowOfflineEarningsState");
  ASSERT_FLOAT_EQ(w.gc->offlineReward, 3600.0f);
  const float coins = w.gc->Coins();
  w.engine.SendApplicationPause(true);
  EXPECT_EQ(w.Pending(), "ShowOfflineEarningsState");
  w.Away(300.0);
  // Taken after the pause, so the count below covers just what the resume does.
  const std::uint64_t since = eng::Log::NextSeq();
  w.engine.SendApplicationPause(false);
  EXPECT_FLOAT_EQ(w.gc->Coins(), coins + 3600.0f) << "the pending amount is paid once";
  // The return to play gives way to the offer asked for again on pause.
  EXPECT_EQ(eng::Log::CountSince(since, FlowLog::ChangeDropped), 1);
  w.Step();  // the offline state is left and entered again
  EXPECT_EQ(w.State(), "ShowOfflineEarningsState");
  EXPECT_FLOAT_EQ(w.gc->offlineReward, 300.0f);
}

// These screens hold something the player still has to answer or buy, so a pause must not replace
// them with the offline offer, however long the absence.
TEST(GameStatesTest, PausingKeepsTheLevelCompleteAndCrystalShopScreens) {
  for (bool levelComplete : {true, false}) {
    ControllerWorld w;
    if (levelComplete) {
      w.gc->GoToLevelComplete();
    } else {
      w.gc->GoToCrystalsShop();
    }
    w.Step();
    const std::string screen = levelComplete ? "LevelCompleteState" : "CrystalsShopState";
    ASSERT_EQ(w.State(), screen);
    w.engine.SendApplicationPause(true);
    EXPECT_EQ(w.Pending(), "") << screen;
    w.Away(600.0);
    w.engine.SendApplicationPause(false);
    // Several frames, so that a switch arriving late would be noticed too.
    w.Step(3);
    EXPECT_EQ(w.State(), screen);
  }
  // A castle falling in the frame of the pause: the level-complete request stands unchallenged.
  ControllerWorld w;
  // No frame runs between the request and the pause, so the level-complete state is still pending
  // when the pause arrives and has to survive it.
  w.gc->GoToLevelComplete();
  const std::uint64_t since = eng::Log::NextSeq();
  w.engine.SendApplicationPause(true);
  EXPECT_EQ(w.Pending(), "LevelCompleteState");
  EXPECT_EQ(eng::Log::CountSince(since, eng::StateMachineLog::ChangeRefused), 0);
}

TEST(GameStatesTest, QuittingSavesAndSaysSo) {
  ControllerWorld w;
  w.gc->PayReward(1.0f);
  const std::uint64_t since = eng::Log::NextSeq();
  w.engine.SendApplicationQuit();
  EXPECT_FLOAT_EQ(w.SavedJson()["Coins"].get<float>(), 10001.0f);
  EXPECT_EQ(CountLogged(since, "quit", eng::LogLevel::Info), 1);
}

TEST(GameStatesTest, TheRateMeScreenSavesOnEntry) {
  ControllerWorld w;
  // PayReward does not save by itself, so 10000 + 5 in the stored record shows that entering the
  // screen wrote it.
  w.gc->PayReward(5.0f);
  w.gc->GoToRateMe();
  w.Step();
  EXPECT_EQ(w.State(), "RateMeState");
  EXPECT_FLOAT_EQ(w.SavedJson()["Coins"].get<float>(), 10005.0f);
}

}  // namespace

namespace test {
// A window class of the test's own, found by its class name "test::ProbeWindow".
class ProbeWindow : public UIBaseWindow {
 public:
  // The same short name as the class without its namespace; the last check of the test relies on a
  // lookup by this name finding nothing.
  static constexpr const char* kName = "ProbeWindow";
};
}  // namespace test

namespace game_states_test {

TEST(WindowByNameTest, FindsAWindowByItsClassNameAndReportsAMissingOneAsTheManagerDoes) {
  // The test provokes errors on purpose; they are read back from the log instead of filling the
  // test output.
  eng::Log::SetStderr(false);
  eng::Engine engine;
  engine.CreateObject("EventManager")->AddComponent<EventManager>();
  engine.BeginBatch();
  eng::GameObject* root = engine.CreateObject("UI");
  auto* ui = root->AddComponent<UIController>();
  eng::GameObject* holder = engine.CreateObject("Probe", &root->transform());
  auto* probe = holder->AddComponent<test::ProbeWindow>();
  // The probe gets its container, already inactive, before the batch ends, so it starts out closed
  // and IsShown can change from false to true and back.
  probe->container = engine.CreateObject("Container", &holder->transform());
  probe->container->SetActive(false);
  engine.EndBatch();

  EXPECT_EQ(GetWindowNamed(*ui, "test::ProbeWindow"), probe);
  ShowWindowNamed(*ui, "test::ProbeWindow");
  EXPECT_TRUE(probe->IsShown());
  CloseWindowNamed(*ui, "test::ProbeWindow");
  EXPECT_FALSE(probe->IsShown());

  const std::uint64_t since = eng::Log::NextSeq();
  ShowWindowNamed(*ui, "NoSuchWindow");
  CloseWindowNamed(*ui, "NoSuchWindow");
  std::vector<std::string> lines;
  for (const eng::LogEntry& e : eng::Log::Since(since))
    if (e.level == eng::LogLevel::Error) lines.push_back(e.text);
  // Each call on a missing window logs two errors, first from the lookup and then from the show or
  // close. Comparing the whole list fixes the texts, their number and their order.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "UI CONTROLLER: Get Window: window is not found! NoSuchWindow",
                       "UI CONTROLLER: Show Window: window is not found! NoSuchWindow",
                       "UI CONTROLLER: Get Window: window is not found! NoSuchWindow",
                       "UI CONTROLLER: Close Window: window is not found! NoSuchWindow"}));
  // The probe is not mistaken for a window of the same short name in another namespace.
  EXPECT_EQ(GetWindowNamed(*ui, "ProbeWindow"), nullptr);
}

// ---- the whole game scene: each screen opens its window on entry and closes it on exit ----

class WholeGame {
 public:
  // The order matters: the data directory is set before preferences are used, and the saved record
  // is written before the scene is built, so the controller finds it when it starts. Without a
  // record the game opens in the tutorial, which is then left for play.
  explicit WholeGame(const std::string& savedRecord = "") {
    eng::Log::SetStderr(false);
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tb-states-XXXXXX";
    dir = mkdtemp(pattern);
    engine.app.dataDir = dir;
    platform::UseHeadlessAudio(engine);
    if (!savedRecord.empty()) {
      engine.Sys<eng::PlayerPrefs>().SetString("MySettings", savedRecord);
      engine.Sys<eng::PlayerPrefs>().Save();
    }
    scene::RegisterGameScene(engine);
    scene::BuildGameScene(engine);
    bus = engine.CreateObject("Journal")->AddComponent<test::BusJournal>();
    gc = GameController::Instance();
    Step(3);
    ui = UIController::Instance();
    // A first launch opens the tutorial; these screens are reached from play, as a returning
    // player reaches them.
    if (savedRecord.empty() && gc->TutorialIsActive()) {
      // The frame performs the requested switch to play; FinishSkippedTutorial expects the
      // tutorial step to have been left already.
      gc->GoToGame();
      Step();
      test::FinishSkippedTutorial(*gc);
    }
  }
  ~WholeGame() {
    // The overload with an error code does not throw on a file system error, which matters in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(0.02f);
  }
  std::string State() const { return gc->GetCurrentStateName(); }
  template <class W>
  bool Shown() const {
    // A window missing from the scene counts as not shown, so a test fails on its expectation
    // instead of dereferencing null.
    W* w = ui->GetWindow<W>();
    return w && w->IsShown();
  }
  bool HeaderShown() const { return ui->GameUI()->HeaderPanel->activeSelf(); }

  std::string dir;
  eng::Engine engine;
  // These pointers do not own anything; the objects belong to the engine. `gc` is no longer valid
  // once a debug reset has replaced the controller.
  GameController* gc = nullptr;
  UIController* ui = nullptr;
  test::BusJournal* bus = nullptr;
};

TEST(GameStatesWholeGameTest, TheShopOpensItsWindowAndShowsAnInterstitialOnTheWayOut) {
  WholeGame g;
  ASSERT_EQ(g.State(), "GamePlayState");
  ASSERT_NE(g.ui, nullptr);
  g.gc->GoToShop();
  g.Step();
  EXPECT_TRUE(g.Shown<ShopWindow>());
  EXPECT_TRUE(g.HeaderShown());
  EXPECT_FALSE(g.gc->allowRocketDrag);
  g.bus->Clear();
  // Key down and key up go into separate frames, as a real press would, and the second frame also
  // gives the requested switch time to finish.
  g.engine.Sys<eng::Input>().PushBackKeyDown();
  g.Step();
  g.engine.Sys<eng::Input>().PushBackKeyUp();
  g.Step();
  EXPECT_EQ(g.State(), "GamePlayState");
  EXPECT_FALSE(g.Shown<ShopWindow>());
  // Only keeps the two named event types, so other traffic on the bus does not matter, while their
  // order and their arguments do.
  EXPECT_EQ(g.bus->Only({GameEvent::INTERSTITIAL_ADS_STARTED, GameEvent::VIDEO_ADS_STARTED}),
            (std::vector<std::string>{"INTERSTITIAL_ADS_STARTED[shop]",
                                      "VIDEO_ADS_STARTED[interstitial,shop]"}));
  EXPECT_EQ(AdManager::Instance()->CurrentPlacement, "shop");
  EXPECT_TRUE(g.gc->allowRocketDrag);
}

TEST(GameStatesWholeGameTest, TheUpgradeOfferSkipsTheInterstitialAndHidesTheHeader) {
  WholeGame g;
  g.gc->SetLevel(9);
  g.Step();
  EXPECT_TRUE(g.Shown<NewRocketUnlockedWindow>());
  // The shop opens from play, so the window for the new level has to be dismissed first.
  g.gc->GoToGame();
  g.Step();
  EXPECT_FALSE(g.Shown<NewRocketUnlockedWindow>());
  g.gc->GoToShop();
  g.Step();
  g.gc->NewRocket(2);  // affordable, below 9 - 4, and the player holds 6 crystals
  // Cleared after the purchase and before the frame, so the count covers the switch from the shop
  // to the upgrade offer, where leaving the shop would otherwise announce an interstitial.
  g.bus->Clear();
  g.Step();
  ASSERT_EQ(g.State(), "UpgradeRocketState");
  EXPECT_FALSE(g.Shown<ShopWindow>());
  EXPECT_TRUE(g.Shown<UpgradeRocketWindow>());
  EXPECT_FALSE(g.HeaderShown());
  EXPECT_EQ(g.bus->Count(GameEvent::INTERSTITIAL_ADS_STARTED), 0);
  g.gc->GoToGame();
  g.Step();
  EXPECT_FALSE(g.Shown<UpgradeRocketWindow>());
}

// The band over the header is dimmed exactly while the header is hidden, so no window leaves an
// empty bright strip at the top and none dims the counters it keeps up.
TEST(GameStatesWholeGameTest, AWindowThatHidesTheHeaderDimsItsBandAndOneThatKeepsItDoesNot) {
  WholeGame g;
  // True when the window has an active "dim" child whose top edge reaches the top of the screen,
  // with half a pixel of tolerance for rounding. Screen y grows upward, so the top edge is y +
  // height.
  auto bandDimmed = [&g](const UIBaseWindow* w) {
    const eng::Transform* dim = w->container->transform().Find("dim");
    if (!dim || !dim->gameObject()->activeInHierarchy()) return false;
    const eng::Rect r = dim->gameObject()->GetComponent<eng::RectTransform>()->ScreenRect();
    return r.y + r.height >= static_cast<float>(g.engine.screen.height) - 0.5f;
  };
  g.gc->GoToShop();
  g.Step();
  ASSERT_TRUE(g.Shown<ShopWindow>());
  ASSERT_TRUE(g.HeaderShown());
  EXPECT_FALSE(bandDimmed(g.ui->GetWindow<ShopWindow>()));
  g.gc->GoToGame();
  g.Step();
  g.gc->SetLevel(9);
  g.Step();
  ASSERT_TRUE(g.Shown<NewRocketUnlockedWindow>());
  ASSERT_FALSE(g.HeaderShown());
  EXPECT_TRUE(bandDimmed(g.ui->GetWindow<NewRocketUnlockedWindow>()));
}

TEST(GameStatesWholeGameTest, ScreensOfLaterWindowsShowThemWhenPresentAndSayWhenMissing) {
  struct Screen {
    const char* window;
    std::function<void(GameController&)> go;
  };
  const Screen screens[] = {
      {CrystalsShopState::kWindow, [](GameController& gc) { gc.GoToCrystalsShop(); }},
      {BoostersShopState::kWindow, [](GameController& gc) { gc.GoToBoostersShop(); }},
      {SettingsState::kWindow, [](GameController& gc) { gc.GoToSettings(); }},
      {RateMeState::kWindow, [](GameController& gc) { gc.GoToRateMe(); }},
      {LevelCompleteState::kWindow, [](GameController& gc) { gc.GoToLevelComplete(); }},
  };
  // Each screen gets a game of its own, so a window left open or a log line from one screen cannot
  // affect the next.
  for (const Screen& screen : screens) {
    WholeGame g;
    const std::uint64_t quiet = eng::Log::NextSeq();
    UIBaseWindow* window = GetWindowNamed(*g.ui, screen.window);
    // A window may be absent from the scene. The test then expects one error on entry and one on
    // exit, while the state change itself must work in both cases.
    if (window) {
      ASSERT_EQ(CountLogged(quiet, "not found", eng::LogLevel::Error), 0);
    }
    // Taken after the lookup above, which logs an error of its own when the window is missing.
    const std::uint64_t since = eng::Log::NextSeq();
    screen.go(*g.gc);
    g.Step();
    ASSERT_NE(g.State(), "GamePlayState") << screen.window;
    const std::string missing = std::string("window is not found! ") + screen.window;
    if (window) {
      EXPECT_TRUE(window->IsShown()) << screen.window;
    } else {
      EXPECT_EQ(CountLogged(since, "UI CONTROLLER: Show Window: " + missing, eng::LogLevel::Error),
                1)
          << screen.window;
    }
    g.gc->GoToGame();
    g.Step();
    EXPECT_EQ(g.State(), "GamePlayState") << screen.window;
    if (window) {
      EXPECT_FALSE(window->IsShown()) << screen.window;
    } else {
      // Counted from the same position as the show error; the different prefix keeps the two
      // apart.
      EXPECT_EQ(CountLogged(since, "UI CONTROLLER: Close Window: " + missing, eng::LogLevel::Error),
                1)
          << screen.window;
    }
  }
}

// The whole-scene counterpart of the controller test: the exact amounts are checked there, so here
// it is enough that the reward is positive and the window follows the state.
TEST(GameStatesWholeGameTest, TimeAwayOpensTheOfflineWindowAndTakingItClosesIt) {
  WholeGame g(Record([](SaveGame& s) {
    s.CellRocket = {0};
    s.LauncherCell = {0};
    s.lastTimeSaved =
        DateTimeBinary::FromUtc(eng::ManualClock::DefaultStart() - std::chrono::hours(1));
  }));
  ASSERT_EQ(g.State(), "ShowOfflineEarningsState");
  EXPECT_GT(g.gc->offlineReward, 0.0f);
  EXPECT_TRUE(g.Shown<OfflineEarningsWindow>());
  g.gc->TakeOfflineReward(1.0f);
  g.Step();
  EXPECT_EQ(g.State(), "GamePlayState");
  EXPECT_FALSE(g.Shown<OfflineEarningsWindow>());
}

TEST(GameStatesWholeGameTest, TheDebugResetForgetsEverythingAndStartsAsAFirstLaunch) {
  WholeGame g;
  g.gc->SetCoins(55555.0f);
  // Saves the 55555 coins and also flips vibration away from its default, so the checks after the
  // reset have two changed values that must return to 10000 and true.
  g.gc->ToggleVibration();  // saves
  eng::PrefStore& prefs = g.engine.Sys<eng::PlayerPrefs>();
  ASSERT_TRUE(prefs.HasKey("MySettings"));
  // The reference turns false once its object is destroyed, which shows that the old controller
  // was really replaced and not merely reset.
  const eng::Ref<GameController> old(g.gc);
  const std::uint64_t since = eng::Log::NextSeq();
  g.gc->Reset();
  EXPECT_EQ(CountLogged(since, "restart", eng::LogLevel::Info), 1);
  // Reading the file again makes the check cover what was written to disk, not just the copy in
  // memory.
  prefs.Reload();  // what the file says
  EXPECT_FALSE(prefs.HasKey("MySettings"));
  g.Step(4);
  EXPECT_FALSE(old);
  // The controller is fetched again because the pointer held by the fixture still refers to the
  // destroyed one.
  GameController* fresh = GameController::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FLOAT_EQ(fresh->Coins(), 10000.0f);
  EXPECT_TRUE(fresh->IsVibroEnabled);
  EXPECT_STREQ(fresh->GetCurrentStateName(), "TutorialStep01State") << "the tutorial again";
  EXPECT_EQ(fresh->TutorialStep, 0);
  EXPECT_NE(UIController::Instance(), nullptr);
}

}  // namespace
}  // namespace game
