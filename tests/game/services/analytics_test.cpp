/*
 * Checks which calls reach the analytics service when game events fire on the bus. A test builds a
 * world with an engine, the bus and the analytics component, installs a service that stores its
 * calls, triggers events through the static EventManager and compares the stored calls with the
 * expected ones. The table of events is shared by the tests of normal sending, of events that send
 * nothing and of stray arrays; malformed arrays have their own cases. The last tests add the ad
 * manager and a scripted ads SDK, so that part of the events comes from the manager itself. Stored
 * calls and log positions are reset or marked before a step, so that a check sees that step alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/event_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/ads_test_support.h"
#include "game/services/analytics_implementation.h"
#include "game/services/analytics_port.h"
#include "game/services/services_log_ids.h"

namespace game {
namespace analytics_test {

using Params = AnalyticsPort::Params;
using E = GameEvent;

// What the analytics service received.
struct Sent {
  std::string name;
  // No map and an empty map are different results: nullopt means the event was sent without
  // parameters, while an empty Params means an array came but held no elements. The defaulted
  // comparison keeps the two apart.
  std::optional<Params> params;
  bool operator==(const Sent&) const = default;
};

// Lets gtest print a readable list when a comparison fails. A call with level 12 prints as
// new_rocket {level="12" }, and a call without parameters ends in (no map), so it can't be
// mistaken for an empty map.
std::ostream& operator<<(std::ostream& os, const Sent& s) {
  os << s.name;
  if (!s.params) return os << " (no map)";
  os << " {";
  for (const auto& [k, v] : *s.params) os << k << "=\"" << v << "\" ";
  return os << "}";
}

// Stands in for the real service behind the port and keeps the calls in the order they arrive.
// Nothing is removed here; a test clears the list itself between steps.
class RecordingAnalytics final : public AnalyticsPort {
 public:
  using AnalyticsPort::AnalyticsPort;
  std::vector<Sent> sent;
  // Stores copies, because the references are only good for the length of the call.
  void CustomEvent(const std::string& name, const std::optional<Params>& params) override {
    sent.push_back({name, params});
  }
};

// An engine with the bus and the analytics component, recording what reaches the service.
class AnalyticsWorld {
 public:
  // The service goes in before the component that reports to it. The engine takes ownership and
  // hands back a reference to the port, which is cast down to the type just created. Without a
  // service the pointer stays null, so such a test may only look at the log.
  explicit AnalyticsWorld(bool withService = true) {
    eng::Log::SetStderr(false);
    engine = std::make_unique<eng::Engine>();
    if (withService)
      service = &static_cast<RecordingAnalytics&>(
          engine->InstallSys<AnalyticsPort>(std::make_unique<RecordingAnalytics>(*engine)));
    eng::GameObject* root = engine->CreateObject("Services");
    root->AddComponent<EventManager>();
    root->AddComponent<AnalyticsImplementation>();
    // One frame is run before a test triggers its first event, so the components have had their
    // first update by then.
    engine->Frame(1.0f / 60.0f);
  }

  // Error lines logged since `since`.
  static std::vector<std::string> Errors(std::uint64_t since) {
    // Keeps error entries only, so warnings and lower levels don't disturb a test. The caller
    // takes NextSeq() just before the step it checks, which leaves out errors logged earlier.
    std::vector<std::string> out;
    for (const eng::LogEntry& e : eng::Log::Since(since))
      if (e.level == eng::LogLevel::Error) out.push_back(e.text);
    return out;
  }

  // Owns the service and the components; the raw pointers in this class and in the class derived
  // from it are valid only while it lives.
  std::unique_ptr<eng::Engine> engine;
  RecordingAnalytics* service = nullptr;
};

// Picks the overload so that nullopt fires the event with no array at all, while an empty
// EventArgs still passes an array of size 0. The malformed cases depend on this difference.
void Trigger(GameEvent event, const std::optional<EventArgs>& args) {
  if (args)
    EventManager::TriggerEvent(event, *args);
  else
    EventManager::TriggerEvent(event);
}

// ---------------------------------------------------------------- the event table

struct Row {
  GameEvent event;
  std::optional<EventArgs> args;  // as the producer sends them; nullopt: no array
  // The calls expected for one trigger, in order. The four rewarded successes expect two: their
  // own event, then rewarded_shown.
  std::vector<Sent> sent;
};

// Built once, on the first call, and shared by reference. Array elements become parameters by
// position and stay text: {"3", "2"} for CASTLE_NEW_PHASE gives castle "3" and phase "2". An event
// added to the analytics component needs a row here, or the test of events outside the table fails
// on it.
const std::vector<Row>& Table() {
  static const std::vector<Row> rows = {
      {E::CASTLE_NEW_PHASE,
       EventArgs{"3", "2"},
       {{"new_phase", Params{{"castle", "3"}, {"phase", "2"}}}}},
      {E::NEW_CASTLE, std::nullopt, {{"level_achieved", std::nullopt}}},
      {E::NEW_ROCKET_LEVEL, EventArgs{"12"}, {{"new_rocket", Params{{"level", "12"}}}}},
      {E::DPS_BOOST_FOR_AD_PRESSED, std::nullopt, {{"dps_boost_for_ad_pressed", std::nullopt}}},
      {E::DPS_BOOST_FOR_AD_SUCCESS,
       std::nullopt,
       {{"dps_boost_for_ad_success", std::nullopt}, {"rewarded_shown", std::nullopt}}},
      {E::DPS_BOOST_FOR_AD_FAIL, std::nullopt, {{"dps_boost_for_ad_fail", std::nullopt}}},
      {E::LAUNCH_TIME_BOOST_FOR_AD_PRESSED,
       std::nullopt,
       {{"launch_time_boost_for_ad_pressed", std::nullopt}}},
      {E::LAUNCH_TIME_BOOST_FOR_AD_SUCCESS,
       std::nullopt,
       {{"launch_time_boost_for_ad_success", std::nullopt}, {"rewarded_shown", std::nullopt}}},
      {E::LAUNCH_TIME_BOOST_FOR_AD_FAIL,
       std::nullopt,
       {{"launch_time_boost_for_ad_fail", std::nullopt}}},
      {E::DOUBLE_OFFLINE_REWARD_FOR_AD_PRESSED,
       std::nullopt,
       {{"double_offline_reward_pressed", std::nullopt}}},
      {E::DOUBLE_OFFLINE_REWARD_FOR_AD_SUCCESS,
       std::nullopt,
       {{"double_offline_reward_success", std::nullopt}, {"rewarded_shown", std::nullopt}}},
      {E::DOUBLE_OFFLINE_REWARD_FOR_AD_FAIL,
       std::nullopt,
       {{"double_offline_reward_fail", std::nullopt}}},
      {E::ROCKET_FOR_AD_PRESSED, std::nullopt, {{"rocket_for_ad_pressed", std::nullopt}}},
      {E::ROCKET_FOR_AD_SUCCESS,
       std::nullopt,
       {{"rocket_for_ad_success", std::nullopt}, {"rewarded_shown", std::nullopt}}},
      {E::ROCKET_FOR_AD_FAIL, std::nullopt, {{"rocket_for_ad_fail", std::nullopt}}},
      {E::OFFLINE_REWARD_FOR_CRYSTALS,
       std::nullopt,
       {{"offline_reward_for_crystals", std::nullopt}}},
      {E::BUY_ROCKET_FOR_CRYSTALS, std::nullopt, {{"buy_rocket_for_crystals", std::nullopt}}},
      {E::LASER_DAMAGE_BOOST_INCREASE, EventArgs{"0"}, {{"booster_laser", Params{{"level", "0"}}}}},
      {E::ROCKET_DAMAGE_BOOST_INCREASE,
       EventArgs{"7"},
       {{"booster_rocket", Params{{"level", "7"}}}}},
      {E::INCOMING_EARNINGS_BOOST_INCREASE,
       EventArgs{"29"},
       {{"booster_earning_upgrade", Params{{"level", "29"}}}}},
      {E::BANNER_ADS_HIDED, std::nullopt, {{"banner_ads_hided", std::nullopt}}},
      {E::BANNER_ADS_SHOWN, std::nullopt, {{"banner_ads_shown", std::nullopt}}},
      // Recorded under a name that differs from the bus event's.
      {E::BANNER_ADS_RELOADED, std::nullopt, {{"banner_ads_watched", std::nullopt}}},
      {E::VIDEO_ADS_STARTED,
       EventArgs{"reward", "launch_time_boost"},
       {{"video_ads_started", Params{{"type", "reward"}, {"placement", "launch_time_boost"}}}}},
      {E::VIDEO_ADS_WATCHED,
       EventArgs{"interstitial", "shop", ""},
       {{"video_ads_watched",
         Params{{"type", "interstitial"}, {"placement", "shop"}, {"result", ""}}}}},
      {E::REWARD_VIDEO_ADS_STARTED,
       EventArgs{"offline_earning_window"},
       {{"reward_video_ads_started", Params{{"placement", "offline_earning_window"}}}}},
      {E::REWARD_VIDEO_ADS_WATCHED,
       EventArgs{"shop_item", "failed"},
       {{"reward_video_ads_watched", Params{{"placement", "shop_item"}, {"result", "failed"}}}}},
      {E::INTERSTITIAL_ADS_STARTED,
       EventArgs{"shop_boosters"},
       {{"interstitial_ads_started", Params{{"placement", "shop_boosters"}}}}},
      {E::INTERSTITIAL_ADS_WATCHED,
       EventArgs{"shop"},
       {{"interstitial_ads_watched", Params{{"placement", "shop"}}}}},
  };
  return rows;
}

TEST(AnalyticsTest, EveryEventOfTheTableIsSentWithItsNameAndParameters) {
  AnalyticsWorld w;
  for (const Row& row : Table()) {
    SCOPED_TRACE(GameEventName(row.event));
    // Cleared for each row, so the comparison covers the calls of this trigger only and also
    // catches a surplus one.
    w.service->sent.clear();
    const std::uint64_t since = eng::Log::NextSeq();
    Trigger(row.event, row.args);
    EXPECT_EQ(w.service->sent, row.sent);
    EXPECT_TRUE(AnalyticsWorld::Errors(since).empty());
  }
}

TEST(AnalyticsTest, EventsOutsideTheTableSendNothing) {
  AnalyticsWorld w;
  std::set<GameEvent> recorded;
  for (const Row& row : Table()) recorded.insert(row.event);
  // Walks the enum by number, which relies on its values running from 0 to kGameEventCount - 1
  // without gaps.
  for (int i = 0; i < kGameEventCount; ++i) {
    const auto event = static_cast<GameEvent>(i);
    if (recorded.count(event)) continue;
    SCOPED_TRACE(GameEventName(event));
    // Fires each remaining event without an array, with an empty one and with three elements, so
    // silence can't be due to a missing parameter. The list isn't cleared in between; the single
    // check at the end covers all of them.
    Trigger(event, std::nullopt);
    Trigger(event, EventArgs{});  // PURCHASE_SUCCESS's own form
    Trigger(event, EventArgs{"1", "2", "3"});
  }
  EXPECT_TRUE(w.service->sent.empty());
}

TEST(AnalyticsTest, EventsWithoutParametersIgnoreAnyArrayTheyGet) {
  AnalyticsWorld w;
  for (const Row& row : Table()) {
    // Rows with an array are skipped, since their elements are real parameters.
    if (row.args) continue;
    SCOPED_TRACE(GameEventName(row.event));
    for (const EventArgs& args : {EventArgs{}, EventArgs{"stray", "values"}}) {
      w.service->sent.clear();
      Trigger(row.event, args);
      EXPECT_EQ(w.service->sent, row.sent);
    }
  }
}

// ---------------------------------------------------------------- malformed parameters

TEST(AnalyticsTest, MalformedParametersAreLoggedAndDroppedOrSentShort) {
  struct Case {
    GameEvent event;
    std::optional<EventArgs> args;
    // An empty list means the event must be dropped, which is not the same as one call with an
    // empty map.
    std::vector<Sent> sent;
    const char* error;  // the exact error line, or null for none
  };
  // The level events treat an empty array like a missing one and log the same line. The advert
  // events tell them apart: no array is an error, but an empty one sends an empty map. A short
  // array leaves the later keys out, so {"reward", "shop"} gives type and placement and no result
  // key.
  const Case cases[] = {
      // The level events need element 0.
      {E::NEW_ROCKET_LEVEL,
       std::nullopt,
       {},
       "ZENTA ANALYTICS: parameters is null! New Rocket Level"},
      {E::NEW_ROCKET_LEVEL,
       EventArgs{},
       {},
       "ZENTA ANALYTICS: parameters is null! New Rocket Level"},
      {E::LASER_DAMAGE_BOOST_INCREASE,
       std::nullopt,
       {},
       "ZENTA ANALYTICS: parameters is null! Laser Booster Event"},
      {E::LASER_DAMAGE_BOOST_INCREASE,
       EventArgs{},
       {},
       "ZENTA ANALYTICS: parameters is null! Laser Booster Event"},
      {E::ROCKET_DAMAGE_BOOST_INCREASE,
       std::nullopt,
       {},
       "ZENTA ANALYTICS: parameters is null! Rocket Booster Event"},
      {E::INCOMING_EARNINGS_BOOST_INCREASE,
       EventArgs{},
       {},
       "ZENTA ANALYTICS: parameters is null! Earning Booster Event"},
      // Extra elements are ignored.
      {E::NEW_ROCKET_LEVEL,
       EventArgs{"4", "extra"},
       {{"new_rocket", Params{{"level", "4"}}}},
       nullptr},
      // The new phase needs both elements: never sent half-filled.
      {E::CASTLE_NEW_PHASE, std::nullopt, {}, "ZENTA ANALYTICS: parameters is null! New Phase"},
      {E::CASTLE_NEW_PHASE,
       EventArgs{"1"},
       {},
       "ZENTA ANALYTICS: castle and phase are both needed! New Phase"},
      // The advert events: a missing array drops the event ...
      {E::VIDEO_ADS_STARTED,
       std::nullopt,
       {},
       "ZENTA ANALYTICS: parameters is null! Video Ads Started Event"},
      {E::VIDEO_ADS_WATCHED,
       std::nullopt,
       {},
       "ZENTA ANALYTICS: parameters is null! Video Ads Watched Event"},
      {E::REWARD_VIDEO_ADS_STARTED,
       std::nullopt,
       {},
       "ZENTA ANALYTICS: parameters is null! Reward Video Ads Started Event"},
      {E::REWARD_VIDEO_ADS_WATCHED,
       std::nullopt,
       {},
       "ZENTA ANALYTICS: parameters is null! Reward Video Ads Watched Event"},
      {E::INTERSTITIAL_ADS_STARTED,
       std::nullopt,
       {},
       "ZENTA ANALYTICS: parameters is null! Interstitial Ads Started Event"},
      {E::INTERSTITIAL_ADS_WATCHED,
       std::nullopt,
       {},
       "ZENTA ANALYTICS: parameters is null! Interstitial Ads Watched Event"},
      // ... a short one sends the elements present, in order, without an error.
      {E::VIDEO_ADS_STARTED, EventArgs{}, {{"video_ads_started", Params{}}}, nullptr},
      {E::VIDEO_ADS_WATCHED,
       EventArgs{"reward"},
       {{"video_ads_watched", Params{{"type", "reward"}}}},
       nullptr},
      {E::VIDEO_ADS_WATCHED,
       EventArgs{"reward", "shop"},
       {{"video_ads_watched", Params{{"type", "reward"}, {"placement", "shop"}}}},
       nullptr},
      {E::REWARD_VIDEO_ADS_WATCHED,
       EventArgs{"damage_boost"},
       {{"reward_video_ads_watched", Params{{"placement", "damage_boost"}}}},
       nullptr},
      {E::INTERSTITIAL_ADS_STARTED, EventArgs{}, {{"interstitial_ads_started", Params{}}}, nullptr},
      {E::REWARD_VIDEO_ADS_STARTED,
       EventArgs{"shop", "extra"},
       {{"reward_video_ads_started", Params{{"placement", "shop"}}}},
       nullptr},
  };
  AnalyticsWorld w;
  for (const Case& c : cases) {
    // The same event occurs in several cases, so the trace adds whether an array was passed and
    // its size to identify the failing one.
    SCOPED_TRACE(std::string(GameEventName(c.event)) + (c.args ? " with " : " without ") +
                 "an array of " + std::to_string(c.args ? c.args->size() : 0));
    w.service->sent.clear();
    const std::uint64_t since = eng::Log::NextSeq();
    Trigger(c.event, c.args);
    EXPECT_EQ(w.service->sent, c.sent);
    const std::vector<std::string> errors = AnalyticsWorld::Errors(since);
    // Compares the whole list, so a second error line fails as well as a wrong text. The branch is
    // needed because a std::string can't be built from a null pointer.
    if (c.error)
      EXPECT_EQ(errors, std::vector<std::string>{c.error});
    else
      EXPECT_TRUE(errors.empty());
  }
}

// Values are passed on as text, neither parsed nor escaped: "007" must not become "7", and quotes
// and line breaks stay as they are.
TEST(AnalyticsTest, ValuesAreSentAsTheyArrivedEvenWhenOddText) {
  AnalyticsWorld w;
  Trigger(E::NEW_ROCKET_LEVEL, EventArgs{"007"});
  Trigger(E::REWARD_VIDEO_ADS_WATCHED, EventArgs{"", "\"quoted\"\n"});
  // The parentheses keep the commas inside the braces from being read as separators of the macro's
  // arguments.
  EXPECT_EQ(w.service->sent,
            (std::vector<Sent>{{"new_rocket", Params{{"level", "007"}}},
                               {"reward_video_ads_watched",
                                Params{{"placement", ""}, {"result", "\"quoted\"\n"}}}}));
}

TEST(AnalyticsTest, WithoutAServiceEventsAreDroppedWithOneWarning) {
  // Taken before the world is built, so a warning logged during construction counts too. Two
  // events follow, yet the total must be 1: the warning isn't repeated per event.
  const std::uint64_t since = eng::Log::NextSeq();
  AnalyticsWorld w(/*withService=*/false);
  Trigger(E::NEW_CASTLE, std::nullopt);
  Trigger(E::ROCKET_FOR_AD_SUCCESS, std::nullopt);
  EXPECT_EQ(eng::Log::CountSince(since, AnalyticsLog::NoService), 1);
}

// ---------------------------------------------------------------- whole advert flows

constexpr const char* kAdsSettings = R"({
  "ADS_SDK_KEY": "KEY",
  "ADS_ANDROID_INTERSTITIAL_AD_UNIT_ID": "INT",
  "ADS_ANDROID_REWARD_AD_UNIT_ID": "RWD",
  "ADS_ANDROID_BANNER_AD_UNIT_ID": "BNR",
  "ADS_INTERSTITIAL_TIME_SPAN": 30
})";

// The calling side of a rewarded damage boost, as the boost button does it.
class DamageBoostFeature : public eng::Component {
 public:
  // The placement is set and the listener added before the ad is requested, so both are in place
  // whenever the result comes. The three events fired here are the first three of the recorded
  // flow.
  void Press() {
    EventManager::TriggerEvent(E::DPS_BOOST_FOR_AD_PRESSED);
    AdManager* ads = AdManager::Instance();
    ads->CurrentPlacement = "damage_boost";
    EventManager::TriggerEvent(E::VIDEO_ADS_STARTED, EventArgs{"reward", "damage_boost"});
    EventManager::TriggerEvent(E::REWARD_VIDEO_ADS_STARTED, EventArgs{"damage_boost"});
    ads->OnRewardDisplayedEvent.AddListener(this, &DamageBoostFeature::OnResult);
    ads->ShowRewardAd();
  }
  // Removes the listener before reporting, so one press gets one answer. A later result for the
  // same ad no longer reaches this feature.
  void OnResult(bool shown) {
    AdManager::Instance()->OnRewardDisplayedEvent.RemoveLastListener(this, &DamageBoostFeature::OnResult);
    EventManager::TriggerEvent(shown ? E::DPS_BOOST_FOR_AD_SUCCESS : E::DPS_BOOST_FOR_AD_FAIL);
  }
};

// Analytics beside the real ad manager and a scripted ads SDK.
class AdvertWorld : public AnalyticsWorld {
 public:
  // The base class has already built the engine with its service and run a frame. The settings
  // file and the ads port must be in place before the ad manager is added and DATA_LOADED fires.
  AdvertWorld() {
    // A writable array, because mkdtemp fills in the X characters in place. Each world gets its
    // own directory.
    char pattern[] = "/tmp/tb-analytics-XXXXXX";
    dir = mkdtemp(pattern);
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before anything reads it.
    std::ofstream(dir + "/gamesettings.json") << kAdsSettings;
    engine->app.resourceDir = dir;
    engine->app.dataDir = dir + "/data";
    sdk = &static_cast<test::FakeAdsPort&>(
        engine->InstallSys<AdsPort>(std::make_unique<test::FakeAdsPort>(*engine)));
    eng::GameObject* obj = engine->CreateObject("Adverts");
    ads = obj->AddComponent<AdManager>();
    feature = obj->AddComponent<DamageBoostFeature>();
    EventManager::TriggerEvent(E::DATA_LOADED);
    // Plays the SDK's answers by hand: start-up finished, then one ad of each kind loaded, so both
    // can be shown.
    sdk->FinishInit();
    sdk->InterstitialLoaded();
    sdk->RewardedLoaded();
    // Drops whatever the set-up recorded, so a test starts from an empty list.
    service->sent.clear();
  }
  // The engine goes first, while the directory its paths point to still exists; left to the base
  // class, it would be destroyed only after this body. The error_code overload reports a failed
  // removal without throwing out of the destructor.
  ~AdvertWorld() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Sent& s : service->sent) out.push_back(s.name);
    return out;
  }

  std::string dir;
  test::FakeAdsPort* sdk = nullptr;
  AdManager* ads = nullptr;
  DamageBoostFeature* feature = nullptr;
};

// The manager reports the watched events before it tells the feature, so dps_boost_for_ad_success
// comes after them. Closing the ad then records a second pair with the result "failed", but no
// dps_boost_for_ad_fail, since the feature stopped listening at the first result.
TEST(AnalyticsTest, RewardedDamageBoostIsRecordedInTheOrderOfTheAdvert) {
  AdvertWorld w;
  w.feature->Press();
  // Plays the SDK callbacks in the order reward, then close, using the rewarded unit id from the
  // settings.
  w.sdk->rewarded.onRewardReceived("RWD");
  w.sdk->rewarded.onHidden("RWD");
  const Params success{{"type", "reward"}, {"placement", "damage_boost"}, {"result", "success"}};
  const Params failed{{"type", "reward"}, {"placement", "damage_boost"}, {"result", "failed"}};
  EXPECT_EQ(
      w.service->sent,
      (std::vector<Sent>{
          {"dps_boost_for_ad_pressed", std::nullopt},
          {"video_ads_started", Params{{"type", "reward"}, {"placement", "damage_boost"}}},
          {"reward_video_ads_started", Params{{"placement", "damage_boost"}}},
          {"video_ads_watched", success},
          {"reward_video_ads_watched",
           Params{{"placement", "damage_boost"}, {"result", "success"}}},
          {"dps_boost_for_ad_success", std::nullopt},
          {"rewarded_shown", std::nullopt},
          {"video_ads_watched", failed},
          {"reward_video_ads_watched", Params{{"placement", "damage_boost"}, {"result", "failed"}}},
      }));
}

TEST(AnalyticsTest, InterstitialIsRecordedOnlyWhenDisplayed) {
  struct Case {
    const char* name;
    double wallSeconds;  // time since the data load; the span is 30 s
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"allowed and displayed",
       31.0,
       {"interstitial_ads_started", "video_ads_started", "interstitial_ads_watched",
        "video_ads_watched"}},
      {"refused inside the span", 5.0, {"interstitial_ads_started", "video_ads_started"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so the clock, the loaded ads and the recorded calls start afresh.
    AdvertWorld w;
    // Moves the manual clock instead of waiting: 31 s is past the 30 s span and lets the ad
    // through, 5 s is not.
    w.engine->manualClock()->AdvanceWall(c.wallSeconds);
    // The shop state's exit, as it asks for the interstitial.
    EventManager::TriggerEvent(E::INTERSTITIAL_ADS_STARTED, EventArgs{"shop"});
    EventManager::TriggerEvent(E::VIDEO_ADS_STARTED, EventArgs{"interstitial", "shop"});
    w.ads->CurrentPlacement = "shop";
    w.ads->ShowInterstitialAd();
    // The display callback is played only if the manager really asked the SDK to show the ad. When
    // it refuses, only the two started events remain, as they were fired before the request.
    if (w.sdk->Count("show-interstitial:INT") > 0) w.sdk->interstitial.onDisplayed("INT");
    EXPECT_EQ(w.Names(), c.names);
    // Four names mark the displayed case. Entries 2 and 3 are the watched events, with the
    // placement taken from CurrentPlacement; here the specific event comes before the general one,
    // the reverse of the rewarded flow.
    if (c.names.size() == 4) {
      EXPECT_EQ(w.service->sent[2].params, (Params{{"placement", "shop"}}));
      EXPECT_EQ(w.service->sent[3].params,
                (Params{{"type", "interstitial"}, {"placement", "shop"}, {"result", ""}}));
    }
  }
}

}  // namespace
}  // namespace game
