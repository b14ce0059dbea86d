/*
 * Drives the simulated ad SDK on a clock moved by hand and compares the notifications it sends, in
 * order, with expected lists of strings. The fixture subscribes to the SDK's events and writes
 * them into one shared list; a test calls the SDK, moves the clock, pumps and reads that list.
 * Calls queue their reports, so nothing arrives before the next Pump, and initialisation has to be
 * reported before a load can succeed. Separate tests cover the seeded fill rate, the banner
 * height, the reading of the simulation settings and listener lists that change while they are
 * being called.
 */
#include "platform/ads/ads_sdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace platform {
namespace ads_sdk_test {

// The expected event strings spell these ids out as literals, so changing one here means changing
// those lists too.
constexpr const char* kInter = "inter-unit";
constexpr const char* kReward = "reward-unit";
constexpr const char* kBanner = "banner-unit";

// Matches entries of exactly this level whose text contains the needle. Take seq from
// Log::NextSeq() before the action under test, so that entries logged earlier do not count.
bool LoggedSince(std::uint64_t seq, const std::string& needle, eng::LogLevel level) {
  for (const eng::LogEntry& e : eng::Log::Since(seq))
    if (e.level == level && e.text.find(needle) != std::string::npos) return true;
  return false;
}

// Every notification of the SDK, written down as "<format>.<what>:<unit>[:<detail>]" in order.
class AdsSdkTest : public ::testing::Test {
 protected:
  // Also called by hand inside a test that needs a fresh SDK for each of its cases.
  void SetUp() override { Make(AdsSimulationConfig{}); }

  // Replaces the SDK and empties the list. Listeners belong to the SDK object, so they have to be
  // added again each time, and a test with its own config must call this before it sets a key or
  // loads anything. The clock is not reset: a new SDK starts at whatever time the last one
  // reached.
  void Make(AdsSimulationConfig config) {
    events.clear();
    sdk = std::make_unique<AdsSdk>(clock, config);
    sdk->onInitialized.AddListener([this](const SdkConfiguration&) { events.push_back("initialized"); });
    auto& i = sdk->interstitialEvents;
    i.onLoaded.AddListener([this](const std::string& u, const AdInfo&) { Note("i.loaded", u); });
    i.onLoadFailed.AddListener([this](const std::string& u, const AdError& e) {
      Note("i.loadFailed", u, AdErrorCodeName(e.code));
    });
    i.onDisplayed.AddListener([this](const std::string& u, const AdInfo&) { Note("i.displayed", u); });
    i.onDisplayFailed.AddListener([this](const std::string& u, const AdError& e, const AdInfo&) {
      Note("i.displayFailed", u, AdErrorCodeName(e.code));
    });
    i.onClicked.AddListener([this](const std::string& u, const AdInfo&) { Note("i.clicked", u); });
    i.onHidden.AddListener([this](const std::string& u, const AdInfo&) { Note("i.hidden", u); });
    auto& r = sdk->rewardedEvents;
    r.onLoaded.AddListener([this](const std::string& u, const AdInfo&) { Note("r.loaded", u); });
    r.onLoadFailed.AddListener([this](const std::string& u, const AdError& e) {
      Note("r.loadFailed", u, AdErrorCodeName(e.code));
    });
    r.onDisplayed.AddListener([this](const std::string& u, const AdInfo&) { Note("r.displayed", u); });
    r.onDisplayFailed.AddListener([this](const std::string& u, const AdError& e, const AdInfo&) {
      Note("r.displayFailed", u, AdErrorCodeName(e.code));
    });
    r.onClicked.AddListener([this](const std::string& u, const AdInfo&) { Note("r.clicked", u); });
    r.onHidden.AddListener([this](const std::string& u, const AdInfo&) { Note("r.hidden", u); });
    r.onRewardReceived.AddListener(
        [this](const std::string& u, const AdReward&, const AdInfo&) { Note("r.reward", u); });
    // For banners only the load results are written down; whether one is visible is read from
    // Banners() instead.
    auto& b = sdk->bannerEvents;
    b.onLoaded.AddListener([this](const std::string& u, const AdInfo&) { Note("b.loaded", u); });
    b.onLoadFailed.AddListener([this](const std::string& u, const AdError& e) {
      Note("b.loadFailed", u, AdErrorCodeName(e.code));
    });
  }

  // Note("r.loadFailed", "reward-unit", "noFill") gives "r.loadFailed:reward-unit:noFill"; with no
  // detail the last colon is left out as well.
  void Note(const std::string& what, const std::string& unit, const std::string& detail = "") {
    events.push_back(what + ":" + unit + (detail.empty() ? "" : ":" + detail));
  }

  // Makes one jump in time and then a single Pump. Work which that pump itself starts, such as a
  // banner's retried load, needs a further Step to finish.
  void Step(double seconds) {
    clock.AdvanceBoth(seconds);
    sdk->Pump();
  }

  // Initialised, with the interstitial and rewarded units loaded; events cleared.
  void StartReady() {
    sdk->SetSdkKey("key");
    sdk->Initialize();
    // Initialisation has to land before the loads below, which would otherwise be answered with
    // notInitialized.
    Step(sdk->config().initDelay);
    sdk->LoadInterstitial(kInter);
    sdk->LoadRewarded(kReward);
    Step(sdk->config().loadDelay);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
    // checks still run afterwards.
    ASSERT_TRUE(sdk->IsInterstitialReady(kInter));
    ASSERT_TRUE(sdk->IsRewardedReady(kReward));
    events.clear();
  }

  // Declared before the SDK that reads it: members are destroyed in reverse order, so the clock
  // outlives the SDK.
  eng::ManualClock clock;
  std::unique_ptr<AdsSdk> sdk;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(AdsSdkTest, InitialisationReportsAfterTheDelayAndOnlyFromPump) {
  sdk->SetSdkKey("key");
  sdk->Initialize();
  sdk->Pump();
  EXPECT_TRUE(events.empty());
  // 0.99 and then 0.01 seconds come up to the default delay of 1 second from just below, so a
  // report that came early would show in the checks between them.
  clock.AdvanceBoth(0.99);
  sdk->Pump();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(sdk->IsInitialized());
  clock.AdvanceBoth(0.01);
  EXPECT_TRUE(events.empty()) << "time passing alone must not deliver";
  sdk->Pump();
  EXPECT_EQ(events, Events{"initialized"});
  EXPECT_TRUE(sdk->IsInitialized());
}

TEST_F(AdsSdkTest, InitialiseWithoutKeyLogsAndNeverCompletes) {
  const auto seq = eng::Log::NextSeq();
  sdk->Initialize();
  // A hundred seconds is far beyond the 1 second delay, so the missing report cannot just be late.
  Step(100.0);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(sdk->IsInitialized());
  EXPECT_EQ(eng::Log::CountSince(seq, AdsSdkLog::InitializeWithoutKey), 1);
}

TEST_F(AdsSdkTest, LoadReportsAfterLoadDelayAndReadinessFollowsTheReport) {
  sdk->SetSdkKey("key");
  sdk->Initialize();
  Step(1.0);
  events.clear();
  sdk->LoadInterstitial(kInter);
  // 1.9 and 0.1 seconds add up to the default load delay of 2. Readiness is checked on both sides
  // to show that it turns true with the report and not with the call.
  Step(1.9);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(sdk->IsInterstitialReady(kInter));
  Step(0.1);
  EXPECT_EQ(events, Events{"i.loaded:inter-unit"});
  EXPECT_TRUE(sdk->IsInterstitialReady(kInter));
  EXPECT_FALSE(sdk->IsRewardedReady(kInter)) << "a unit belongs to one format";
}

// Neither a key nor Initialize is given and the clock never moves. The load and the show each get
// their own failure, in the order of the calls, and even these wait for Pump.
TEST_F(AdsSdkTest, OperationsBeforeInitialisationFailOnTheNextPump) {
  sdk->LoadRewarded(kReward);
  sdk->ShowInterstitial(kInter);
  EXPECT_TRUE(events.empty());
  sdk->Pump();
  EXPECT_EQ(events, (Events{"r.loadFailed:reward-unit:notInitialized",
                            "i.displayFailed:inter-unit:notInitialized"}));
}

// Loads `count` times in a row and writes down which ones found an advert.
std::vector<bool> FillPattern(std::uint64_t seed, float fillRate, int count) {
  // A clock and an SDK of its own for every call, so each pattern starts the seeded sequence from
  // its beginning and two calls with equal arguments can be compared.
  eng::ManualClock clock;
  AdsSimulationConfig config;
  config.seed = seed;
  config.fillRate = fillRate;
  AdsSdk sdk(clock, config);
  std::vector<bool> filled;
  // The pattern is taken from the load reports, so each load adds one entry, true for filled and
  // false for not.
  sdk.rewardedEvents.onLoaded.AddListener(
      [&](const std::string&, const AdInfo&) { filled.push_back(true); });
  sdk.rewardedEvents.onLoadFailed.AddListener(
      [&](const std::string&, const AdError&) { filled.push_back(false); });
  sdk.SetSdkKey("key");
  sdk.Initialize();
  clock.AdvanceBoth(config.initDelay);
  sdk.Pump();
  for (int i = 0; i < count; ++i) {
    sdk.LoadRewarded(kReward);
    clock.AdvanceBoth(config.loadDelay);
    sdk.Pump();
    // Loading a unit that is already ready reports nothing, so without this the pattern would stop
    // growing at the first fill.
    if (sdk.IsRewardedReady(kReward)) {  // use it up so the next load really loads
      sdk.ShowRewarded(kReward);
      sdk.EndShowing(ShowOutcome::ClosedEarly);
      sdk.Pump();
    }
  }
  return filled;
}

TEST(AdsSdkFillRate, SameSeedSameOutcomesOtherSeedOthers) {
  const auto a = FillPattern(7, 0.5f, 60);
  ASSERT_EQ(a.size(), 60u);
  EXPECT_EQ(a, FillPattern(7, 0.5f, 60));
  EXPECT_NE(a, FillPattern(8, 0.5f, 60));
  // At a rate of 0.5, 60 loads should fill about 30 times; 16 to 44 is accepted. The seed is
  // fixed, so this check cannot pass on one run and fail on the next.
  const auto fills = std::count(a.begin(), a.end(), true);
  EXPECT_GT(fills, 15);
  EXPECT_LT(fills, 45);
}

// The ends of the range leave nothing to the draw: at 0 all 20 loads must fail and at 1 all 20
// must fill.
TEST(AdsSdkFillRate, RatesZeroAndOneAreAbsolute) {
  for (bool v : FillPattern(3, 0.0f, 20)) EXPECT_FALSE(v);
  for (bool v : FillPattern(3, 1.0f, 20)) EXPECT_TRUE(v);
}

// The unit also decides which show call is made, and expected is the complete list of events in
// order, so an extra event fails the case just as a missing one does.
struct EndCase {
  const char* unit;
  ShowOutcome outcome;
  Events expected;
};

TEST_F(AdsSdkTest, EndingAShownAdvertReportsItsOutcome) {
  // The reward comes only for a rewarded advert watched to its end, and it comes before hidden.
  // For an interstitial, watching to the end and closing early look the same. A display failure
  // takes the place of the displayed report here, because the advert is ended before any Pump has
  // sent that report.
  const EndCase cases[] = {
      {kReward,
       ShowOutcome::WatchedToEnd,
       {"r.displayed:reward-unit", "r.reward:reward-unit", "r.hidden:reward-unit"}},
      {kReward, ShowOutcome::ClosedEarly, {"r.displayed:reward-unit", "r.hidden:reward-unit"}},
      {kReward, ShowOutcome::FailedToDisplay, {"r.displayFailed:reward-unit:displayFailed"}},
      {kInter, ShowOutcome::WatchedToEnd, {"i.displayed:inter-unit", "i.hidden:inter-unit"}},
      {kInter, ShowOutcome::ClosedEarly, {"i.displayed:inter-unit", "i.hidden:inter-unit"}},
      {kInter, ShowOutcome::FailedToDisplay, {"i.displayFailed:inter-unit:displayFailed"}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + ShowOutcomeName(c.outcome));
    // A new SDK and an empty list, so that no case sees units or events left by the one before.
    SetUp();
    StartReady();
    // Made into a std::string so that the characters are compared; two const char pointers would
    // compare addresses.
    if (std::string(c.unit) == kReward)
      sdk->ShowRewarded(c.unit);
    else
      sdk->ShowInterstitial(c.unit);
    ASSERT_TRUE(sdk->Showing().has_value());
    EXPECT_EQ(sdk->Showing()->unitId, c.unit);
    sdk->EndShowing(c.outcome);
    // The state changes inside the call, while the reports about it wait for the Pump below.
    EXPECT_FALSE(sdk->Showing().has_value());
    EXPECT_TRUE(events.empty()) << "nothing from inside the calls";
    sdk->Pump();
    EXPECT_EQ(events, c.expected);
    const bool stillReady = std::string(c.unit) == kReward ? sdk->IsRewardedReady(kReward)
                                                           : sdk->IsInterstitialReady(kInter);
    EXPECT_FALSE(stillReady) << "a shown advert is used up";
  }
}

// The Pump between show and end has already sent the displayed report, so the failure follows it
// instead of replacing it. The extra second gives a stray hidden event time to turn up.
TEST_F(AdsSdkTest, DisplayFailureAfterTheDisplayedReportSendsNoHidden) {
  StartReady();
  sdk->ShowRewarded(kReward);
  sdk->Pump();
  sdk->EndShowing(ShowOutcome::FailedToDisplay);
  Step(1.0);
  EXPECT_EQ(events,
            (Events{"r.displayed:reward-unit", "r.displayFailed:reward-unit:displayFailed"}));
}

// Each refusal has its own reason: a unit of the other format is invalidUnit, an unknown one
// notReady, and a loaded one alreadyShowing while another advert is up. Only the third call shows
// anything, and the refused interstitial is still ready at the end.
TEST_F(AdsSdkTest, RefusedShowsReportDisplayFailedAndKeepTheAdvert) {
  StartReady();
  sdk->ShowInterstitial(kReward);  // a rewarded unit
  sdk->ShowRewarded("never-loaded");
  sdk->ShowRewarded(kReward);
  sdk->ShowInterstitial(kInter);  // while the rewarded advert is on screen
  sdk->Pump();
  EXPECT_EQ(events, (Events{"i.displayFailed:reward-unit:invalidUnit",
                            "r.displayFailed:never-loaded:notReady", "r.displayed:reward-unit",
                            "i.displayFailed:inter-unit:alreadyShowing"}));
  EXPECT_TRUE(sdk->IsInterstitialReady(kInter));
}

TEST_F(AdsSdkTest, ClickOnTheShownAdvertIsReported) {
  StartReady();
  sdk->ShowInterstitial(kInter);
  // The click and the end are both queued before the single Pump, which must deliver them in call
  // order.
  sdk->ClickShowing();
  sdk->EndShowing(ShowOutcome::ClosedEarly);
  sdk->Pump();
  EXPECT_EQ(events,
            (Events{"i.displayed:inter-unit", "i.clicked:inter-unit", "i.hidden:inter-unit"}));
  const auto seq = eng::Log::NextSeq();
  // Nothing is showing any more, so this logs once and sends no event; the list keeps its three
  // entries.
  sdk->EndShowing(ShowOutcome::WatchedToEnd);
  sdk->Pump();
  EXPECT_EQ(eng::Log::CountSince(seq, AdsSdkLog::EndShowingWithoutAdvert), 1);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(AdsSdkTest, ForceReadyResolvesALoadInFlightAtOnce) {
  AdsSimulationConfig config;
  config.fillRate = 0.0f;  // the forced outcome must win over the fill rate
  Make(config);
  sdk->SetSdkKey("key");
  sdk->Initialize();
  Step(1.0);
  events.clear();
  sdk->LoadRewarded(kReward);
  // Settles the load without any time passing, yet the report still waits for Pump like every
  // other.
  sdk->ForceReady(kReward);
  EXPECT_TRUE(events.empty());
  sdk->Pump();
  EXPECT_EQ(events, Events{"r.loaded:reward-unit"});
  // Five seconds run past the 2 second load delay, at which the load would have reported noFill at
  // this fill rate.
  Step(5.0);  // the original resolution is void
  EXPECT_EQ(events, Events{"r.loaded:reward-unit"});
  // One-shot: the next load follows the fill rate again.
  sdk->ShowRewarded(kReward);
  sdk->EndShowing(ShowOutcome::ClosedEarly);
  sdk->LoadRewarded(kReward);
  // No Pump has run since the show and its end, so their reports are still queued. Clearing
  // removes only the earlier loaded event, and both appear in the list below, ahead of the failed
  // load.
  events.clear();
  Step(2.0);
  EXPECT_EQ(events, (Events{"r.displayed:reward-unit", "r.hidden:reward-unit",
                            "r.loadFailed:reward-unit:noFill"}));
}

TEST_F(AdsSdkTest, ForceReadyBeforeAnyLoadAppliesToTheFirstLoad) {
  // Given before the key, Initialize or any load, the forced result is kept for the unit until its
  // first load uses it.
  sdk->ForceReady(kInter);
  sdk->SetSdkKey("key");
  sdk->Initialize();
  Step(1.0);
  events.clear();
  sdk->LoadInterstitial(kInter);
  sdk->Pump();
  EXPECT_EQ(events, Events{"i.loaded:inter-unit"}) << "no load delay for a forced load";
}

TEST_F(AdsSdkTest, ForceFailDropsAReadyAdvertOrFailsTheLoadInFlight) {
  StartReady();
  // A ready advert is lost at once, before any Pump; only the loadFailed report waits.
  sdk->ForceFail(kInter, AdErrorCode::NetworkError);
  EXPECT_FALSE(sdk->IsInterstitialReady(kInter));
  sdk->LoadRewarded(kReward);  // already ready: nothing new
  sdk->Pump();
  EXPECT_EQ(events, Events{"i.loadFailed:inter-unit:networkError"});
  events.clear();
  sdk->LoadInterstitial(kInter);
  sdk->ForceFail(kInter, AdErrorCode::NetworkTimeout);
  sdk->Pump();
  EXPECT_EQ(events, Events{"i.loadFailed:inter-unit:networkTimeout"});
  events.clear();
  // A forced failure is used up by one load: this one follows the default fill rate, which is 1,
  // and fills.
  sdk->LoadInterstitial(kInter);
  Step(2.0);
  EXPECT_EQ(events, Events{"i.loaded:inter-unit"});
}

TEST_F(AdsSdkTest, AutoFinishEndsTheAdvertAsWatchedUnlessClosedFirst) {
  StartReady();
  // After 2 of the 5 seconds Showing() gives 2 shown and 3 left; the next 3 seconds end the advert
  // as watched to the end, with its reward, in the same Step.
  sdk->SetAutoFinish(5.0);
  sdk->ShowRewarded(kReward);
  Step(2.0);
  ASSERT_TRUE(sdk->Showing().has_value());
  EXPECT_EQ(sdk->Showing()->format, AdFormat::Rewarded);
  EXPECT_DOUBLE_EQ(sdk->Showing()->secondsShown, 2.0);
  EXPECT_DOUBLE_EQ(*sdk->Showing()->secondsLeft, 3.0);
  Step(3.0);
  EXPECT_FALSE(sdk->Showing().has_value());
  EXPECT_EQ(events,
            (Events{"r.displayed:reward-unit", "r.reward:reward-unit", "r.hidden:reward-unit"}));

  // The overlay's close button before the end: no reward.
  sdk->LoadRewarded(kReward);
  Step(2.0);
  events.clear();
  sdk->ShowRewarded(kReward);
  Step(1.0);
  sdk->EndShowing(ShowOutcome::ClosedEarly);
  // Runs past the 5 second mark of the advert closed after 1 second. The automatic end must not
  // come after all and add a reward or a second hidden.
  Step(10.0);
  EXPECT_EQ(events, (Events{"r.displayed:reward-unit", "r.hidden:reward-unit"}));
}

// Creating the banner is enough to start its load. Visible and loaded are separate: ShowBanner
// sets the first at once, and the second turns true only when the load lands.
TEST_F(AdsSdkTest, BannerStaysHiddenUntilShownAndFollowsShowAndHide) {
  sdk->SetSdkKey("key");
  sdk->Initialize();
  Step(1.0);
  events.clear();
  sdk->CreateBanner(kBanner, BannerPosition::BottomCenter);
  sdk->ShowBanner(kBanner);  // before it has loaded: remembered
  ASSERT_EQ(sdk->Banners().size(), 1u);
  EXPECT_TRUE(sdk->Banners()[0].visible);
  EXPECT_FALSE(sdk->Banners()[0].loaded);
  Step(2.0);
  EXPECT_EQ(events, Events{"b.loaded:banner-unit"});
  EXPECT_TRUE(sdk->Banners()[0].loaded);
  EXPECT_EQ(sdk->Banners()[0].position, BannerPosition::BottomCenter);
  sdk->HideBanner(kBanner);
  EXPECT_FALSE(sdk->Banners()[0].visible);
  sdk->ShowBanner(kBanner);
  EXPECT_TRUE(sdk->Banners()[0].visible);
}

TEST_F(AdsSdkTest, FailedBannerIsRetriedByTheSdk) {
  sdk->SetSdkKey("key");
  sdk->Initialize();
  Step(1.0);
  sdk->CreateBanner(kBanner, BannerPosition::BottomCenter);
  Step(2.0);
  events.clear();
  // No load call follows this failure, so the second b.loaded can come only from the SDK's own
  // retry.
  sdk->ForceFail(kBanner, AdErrorCode::NoFill);
  sdk->Pump();
  EXPECT_EQ(events, Events{"b.loadFailed:banner-unit:noFill"});
  EXPECT_FALSE(sdk->Banners()[0].loaded);
  Step(sdk->config().bannerRetryDelay);  // the retry starts a load ...
  Step(sdk->config().loadDelay);         // ... which then lands
  EXPECT_EQ(events, (Events{"b.loadFailed:banner-unit:noFill", "b.loaded:banner-unit"}));
}

// Hiding an unknown banner is silent and showing one is logged once; neither creates a banner.
TEST_F(AdsSdkTest, BannerMisuseIsLoggedOrHarmless) {
  sdk->SetSdkKey("key");
  sdk->Initialize();
  Step(1.0);
  auto seq = eng::Log::NextSeq();
  sdk->HideBanner("nothing");  // the ad manager hides before any banner exists
  EXPECT_TRUE(eng::Log::Since(seq).empty());
  sdk->ShowBanner("nothing");
  EXPECT_EQ(eng::Log::CountSince(seq, AdsSdkLog::BannerNeverCreated), 1);
  EXPECT_TRUE(sdk->Banners().empty());
}

// The height is the unit count times dpi / 160: 50 * 420 / 160 = 131.25 and 90 * 240 / 160 = 135.
// The diagonal in inches picks 50 or 90: 1080x1920 is about 2203 pixels, which is 5.2 inches at
// 420 dpi but 13.8 at 160.
TEST(AdsSdkBanner, HeightInPixelsDependsOnDpiAndDiagonal) {
  struct Case {
    int w, h;
    float dpi, expected;
  } cases[] = {
      {1080, 1920, 420.0f, 131.25f},  // 5.2-inch phone: 50 units
      {1600, 2560, 240.0f, 135.0f},   // 12.6-inch tablet: 90 units
      {1080, 1920, 0.0f, 90.0f},      // unknown dpi counts as a tablet at 160
      {1080, 1920, 160.0f, 90.0f},    // 13.8 inches at 160 dpi
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(AdsSdk::BannerHeightPixels(c.w, c.h, c.dpi), c.expected)
        << c.w << "x" << c.h << " @" << c.dpi;
}

TEST(AdsSimulationConfigTest, ReadsValuesAndKeepsDefaultsForBadOnes) {
  // loadDelay is given as a whole number on purpose: 3 must be accepted where a fraction is
  // allowed.
  const auto good = AdsSimulationConfig::FromJson(
      nlohmann::json::parse(R"({"initDelay":0.5,"loadDelay":3,"fillRate":0.25,"seed":42})"));
  EXPECT_DOUBLE_EQ(good.initDelay, 0.5);
  EXPECT_DOUBLE_EQ(good.loadDelay, 3.0);
  EXPECT_FLOAT_EQ(good.fillRate, 0.25f);
  EXPECT_EQ(good.seed, 42u);

  const auto seq = eng::Log::NextSeq();
  // Each entry is bad in its own way: a negative delay, a number given as text, a rate above 1 and
  // a negative seed. The lower-case "fillrate" is an unknown key and must not be taken for
  // fillRate.
  const auto bad = AdsSimulationConfig::FromJson(nlohmann::json::parse(
      R"({"initDelay":-1,"loadDelay":"2","fillRate":1.5,"seed":-3,"fillrate":0.5})"));
  const AdsSimulationConfig defaults;
  EXPECT_DOUBLE_EQ(bad.initDelay, defaults.initDelay);
  EXPECT_DOUBLE_EQ(bad.loadDelay, defaults.loadDelay);
  EXPECT_FLOAT_EQ(bad.fillRate, defaults.fillRate);
  EXPECT_EQ(bad.seed, defaults.seed);
  for (const char* key : {"initDelay", "loadDelay", "fillRate", "seed"})
    EXPECT_TRUE(LoggedSince(seq, std::string("adsSimulation.") + key, eng::LogLevel::Error)) << key;
  EXPECT_EQ(eng::Log::CountSince(seq, AdsSdkLog::SimulationKeyUnknown), 1);
  // A null document stands for no settings at all and gives the defaults.
  EXPECT_FLOAT_EQ(AdsSimulationConfig::FromJson(nlohmann::json()).fillRate, 1.0f);
}

TEST(NotificationTest, HandlersChangedDuringADispatchCountFromTheNextOne) {
  Notification<int> n;
  std::vector<std::string> calls;
  // Declared ahead of its listener because the first handler captures it by reference; it holds
  // the real id by the time Invoke runs.
  SubscriptionId second = 0;
  SubscriptionId first = n.AddListener([&](int v) {
    calls.push_back("first" + std::to_string(v));
    n.RemoveListener(first);   // one-shot, as the ad features subscribe
    n.RemoveListener(second);  // and drops a later one in the same dispatch
    n.AddListener([&](int w) { calls.push_back("late" + std::to_string(w)); });
  });
  second = n.AddListener([&](int v) { calls.push_back("second" + std::to_string(v)); });
  // The first call runs the handlers that were there when it began, so "second1" is still recorded
  // after its removal and "late" is not yet called. The second call finds only "late", which gives
  // "late2".
  n.Invoke(1);
  n.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1", "late2"}));
}

}  // namespace
}  // namespace platform
