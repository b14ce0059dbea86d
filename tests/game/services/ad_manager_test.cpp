/*
 * Drives the ad manager through a scripted SDK in a throwaway engine. A test builds an AdsWorld
 * from settings text, fires the data-load event, then plays the SDK's callbacks by hand and checks
 * three traces: calls made to the SDK, events on the bus, and what the manager's lists delivered
 * to a probe. Order matters, since adverts are set up only when the SDK reports it is initialised,
 * so loaded notifications come after that. Pacing is tested by moving the wall clock, retries and
 * the banner routine by running frames. The last tests exercise the callback list without a
 * manager.
 */
#include "game/services/ad_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "game/core/event_manager.h"
#include "game/services/ad_callback_list.h"
#include "game/services/ads_test_support.h"

namespace game {
namespace ad_manager_test {

using test::BusRecorder;
using test::FakeAdsPort;
using Entry = BusRecorder::Entry;

constexpr float kFrame = 1.0f / 60.0f;

// The short unit ids come back in the fake's call strings, such as "load-interstitial:INT", and
// the span of 30 is the base of the pacing numbers below. Changing either means changing those
// expectations.
constexpr const char* kSettings = R"({
  "ADS_SDK_KEY": "KEY",
  "ADS_ANDROID_INTERSTITIAL_AD_UNIT_ID": "INT",
  "ADS_ANDROID_REWARD_AD_UNIT_ID": "RWD",
  "ADS_ANDROID_BANNER_AD_UNIT_ID": "BNR",
  "ADS_INTERSTITIAL_TIME_SPAN": 30
})";

// Records what the ad manager's callback lists deliver.
class Probe : public eng::Component {
 public:
  // Goes up for refused and failed requests too, so it counts how often a waiting caller was
  // released, not how many adverts were seen.
  int displayed = 0;
  int available = 0;
  // Kept in order of arrival, so a reward followed by the close reads as true, false.
  std::vector<bool> rewards;
  std::vector<bool> banners;
  void OnDisplayed() { ++displayed; }
  void OnAvailable() { ++available; }
  void OnReward(bool shown) { rewards.push_back(shown); }
  void OnBanner(bool shown) { banners.push_back(shown); }
  // A feature handler as the calling protocol writes it: it removes itself first.
  void OnceReward(bool shown) {
    // Removes its own entry while the list is still delivering, which relies on the list coping
    // with changes during a call. Without this removal the false sent by a later close would reach
    // the feature as well. The manager must be alive, because the instance is used unchecked.
    AdManager::Instance()->OnRewardDisplayedEvent.RemoveLastListener(this, &Probe::OnceReward);
    rewards.push_back(shown);
  }
};

// An engine with the bus, the ad manager, a probe on its lists and a scripted SDK.
class AdsWorld {
 public:
  // With withSdk false the sdk pointer stays null, so such a world can use Load() but not Ready(),
  // which dereferences it.
  explicit AdsWorld(const std::string& settings = kSettings, bool withSdk = true) {
    eng::Log::SetStderr(false);
    // A writable array, because mkdtemp replaces the six X characters in place.
    char pattern[] = "/tmp/tb-ads-XXXXXX";
    dir = mkdtemp(pattern);
    // The temporary stream is closed at the end of this statement, so the settings are completely
    // on disk before the engine exists.
    std::ofstream(dir + "/gamesettings.json") << settings;
    engine = std::make_unique<eng::Engine>();
    engine->app.resourceDir = dir;
    engine->app.dataDir = dir + "/data";
    if (withSdk)
      sdk = &static_cast<FakeAdsPort&>(
          engine->InstallSys<AdsPort>(std::make_unique<FakeAdsPort>(*engine)));
    // The bus goes on first and the manager after the recorder, so both are in place by the time
    // the manager is added. All four components share this one object and are destroyed together.
    eng::GameObject* root = engine->CreateObject("Services");
    root->AddComponent<EventManager>();
    bus = root->AddComponent<BusRecorder>();
    ads = root->AddComponent<AdManager>();
    probe = root->AddComponent<Probe>();
    // Subscribed before a test can add listeners of its own, so the probe stands ahead of a
    // feature in each list.
    ads->OnInterstitialDisplayedEvent.AddListener(probe, &Probe::OnDisplayed);
    ads->OnRewardAdAvailableEvent.AddListener(probe, &Probe::OnAvailable);
    ads->OnRewardDisplayedEvent.AddListener(probe, &Probe::OnReward);
    ads->OnBannerShownEvent.AddListener(probe, &Probe::OnBanner);
  }
  ~AdsWorld() {
    // The engine goes first because its resource and data directories lie inside dir, which is
    // deleted next.
    engine.reset();
    std::error_code ec;
    // The overload taking an error code reports failure without throwing, which matters in a
    // destructor.
    std::filesystem::remove_all(dir, ec);
  }

  // Also starts the advert span: the pacing tests measure elapsed time from here.
  void Load() { EventManager::TriggerEvent(GameEvent::DATA_LOADED); }
  // Data loaded and the SDK initialised, with every advert kind loaded.
  void Ready() {
    // The loaded notifications have to follow FinishInit, since the manager subscribes to them
    // only while handling it. The bus and the available count are cleared last so tests see only
    // their own events. The SDK's call list is kept, so each load count already stands at 1 when a
    // test begins.
    Load();
    sdk->FinishInit();
    sdk->InterstitialLoaded();
    sdk->RewardedLoaded();
    sdk->BannerLoaded();
    bus->Clear();
    probe->available = 0;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kFrame);
  }
  // Moves the wall clock without running a frame, so routines and retries don't advance with it.
  void Wall(double seconds) { engine->manualClock()->AdvanceWall(seconds); }
  // Whether a line with exactly this text and level was logged since `since`.
  static bool Logged(const std::string& text, eng::LogLevel level, std::uint64_t since) {
    // Take `since` from Log::NextSeq() just before the action, or an identical line from the setup
    // could satisfy the check.
    for (const eng::LogEntry& e : eng::Log::Since(since))
      if (e.text == text && e.level == level) return true;
    return false;
  }

  std::string dir;
  // Owns what the raw pointers below refer to; they dangle once their object or the engine is
  // destroyed.
  std::unique_ptr<eng::Engine> engine;
  FakeAdsPort* sdk = nullptr;
  BusRecorder* bus = nullptr;
  AdManager* ads = nullptr;
  Probe* probe = nullptr;
};

// ---------------------------------------------------------------- start-up

TEST(AdManagerTest, DataLoadStartsTheSdkAndInitialisationSetsUpEveryAdvertKind) {
  AdsWorld w;
  w.Load();
  // Comparing the whole list also fails on an extra call or a changed order: the handler must be
  // subscribed before init, or a quick completion could be missed.
  EXPECT_EQ(w.sdk->calls, (std::vector<std::string>{"subscribe-init", "key:KEY", "init"}));
  w.sdk->calls.clear();
  w.sdk->FinishInit();
  // Each kind is subscribed before its first load or creation, so the result can't arrive unheard.
  EXPECT_EQ(w.sdk->calls, (std::vector<std::string>{"unsubscribe-init", "subscribe-interstitial",
                                                    "load-interstitial:INT", "subscribe-rewarded",
                                                    "load-rewarded:RWD", "subscribe-banner",
                                                    "create-banner:BNR"}));
  EXPECT_FALSE(w.sdk->onInitialized) << "the initialisation handler is dropped once it ran";
}

TEST(AdManagerTest, EmptySettingsSwitchTheirAdvertKindsOff) {
  struct Case {
    const char* name;
    const char* settings;
    std::vector<std::string> calls;  // after data load and initialisation
  };
  // The first case supplies a reward unit but no key, which shows that the key alone decides
  // whether the SDK starts. FinishInit then finds no subscriber, so the call list stays empty.
  const Case cases[] = {
      {"empty key: the SDK is never started", R"({"ADS_ANDROID_REWARD_AD_UNIT_ID": "RWD"})", {}},
      {"empty units: only interstitial notifications are subscribed",
       R"({"ADS_SDK_KEY": "KEY"})",
       {"subscribe-init", "key:KEY", "init", "unsubscribe-init", "subscribe-interstitial"}},
      {"empty reward unit: the banner is still set up",
       R"({"ADS_SDK_KEY": "KEY", "ADS_ANDROID_BANNER_AD_UNIT_ID": "BNR"})",
       {"subscribe-init", "key:KEY", "init", "unsubscribe-init", "subscribe-interstitial",
        "subscribe-banner", "create-banner:BNR"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w(c.settings);
    w.Load();
    w.sdk->FinishInit();
    EXPECT_EQ(w.sdk->calls, c.calls);
    // Holds in each case because no rewarded advert was ever reported as loaded.
    EXPECT_FALSE(w.ads->IsRewardAdsAvailable());
  }
}

TEST(AdManagerTest, WithoutAnSdkEveryRequestEndsInItsRefusal) {
  AdsWorld w(kSettings, /*withSdk=*/false);
  w.Load();
  w.ads->ShowInterstitialAd();
  // The caller is released although nothing was shown; otherwise a feature waiting for the advert
  // would hang in a build without an SDK.
  EXPECT_EQ(w.probe->displayed, 1);
  w.ads->ShowRewardAd();
  EXPECT_EQ(w.probe->rewards, (std::vector<bool>{false}));
  w.ads->ShowBanner(true);
  EXPECT_EQ(w.probe->banners, (std::vector<bool>{false}));
  EXPECT_FALSE(w.ads->BannerIsShown());
}

// ---------------------------------------------------------------- pacing

TEST(AdManagerTest, InterstitialPacingCountsWholeSecondsStrictlyAboveTheSpan) {
  struct Case {
    double elapsed;
    bool shown;
  };
  // The fraction is dropped before comparing: 30.9 s counts as 30, and 30 > 30 is false, while
  // 31.0 s gives 31 > 30 and the advert is shown.
  const Case cases[] = {{30.9, false},
                        {31.0, true},
                        {30.0, false},
                        {3600.0, true},
                        {-120.0, false}};  // a clock set back is never past the span
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    AdsWorld w;
    w.Ready();
    w.Wall(c.elapsed);
    const std::uint64_t since = eng::Log::NextSeq();
    w.ads->ShowInterstitialAd();
    EXPECT_EQ(w.sdk->Count("show-interstitial:INT"), c.shown ? 1 : 0);
    EXPECT_EQ(AdsWorld::Logged("ADS Manager: Interstitial ADs time isn't over!",
                               eng::LogLevel::Warning, since),
              !c.shown);
    // Refused requests release their caller at once; shown ones wait for the SDK.
    EXPECT_EQ(w.probe->displayed, c.shown ? 0 : 1);
  }
}

TEST(AdManagerTest, PacingLogLineShowsTheLastSeenMomentTheElapsedSecondsAndTheSpan) {
  AdsWorld w;
  w.Ready();
  w.Wall(30.9);
  const std::uint64_t since = eng::Log::NextSeq();
  // The log line keeps the fraction, 30.9, though the decision is made on 30 whole seconds, so the
  // two can look at odds near the limit.
  EXPECT_FALSE(w.ads->InterstitialAdsTimeIsOver());
  EXPECT_TRUE(AdsWorld::Logged(
      "ADS MANAGER: Ads Time Is Over: last seen: 2026-01-01T00:00:00.000Z, left seconds: 30.9, "
      "span: 30",
      eng::LogLevel::Info, since));
}

TEST(AdManagerTest, PurchasesBoostersRewardsAndInterstitialsRestartTheSpan) {
  struct Case {
    // A plain function pointer, so the lambdas can't capture and receive the world as an argument.
    const char* name;
    void (*reset)(AdsWorld&);
  };
  const Case cases[] = {
      {"crystal pack",
       [](AdsWorld&) { EventManager::TriggerEvent(GameEvent::PURCHASE_SUCCESS, EventArgs{}); }},
      {"booster level", [](AdsWorld&) { EventManager::TriggerEvent(GameEvent::BOOST_INCREASE); }},
      {"earned reward",
       [](AdsWorld& w) {
         w.ads->ShowRewardAd();
         w.sdk->rewarded.onRewardReceived("RWD");
       }},
      {"displayed interstitial",
       [](AdsWorld& w) {
         // Pretend the last advert is long past, so this one is shown.
         w.ads->SetAdsLastSeen(w.engine->clock().UtcNow() - std::chrono::minutes(5));
         w.ads->ShowInterstitialAd();
         // Inside a lambda ASSERT_EQ returns from the lambda only; the checks after c.reset(w)
         // still run.
         ASSERT_EQ(w.sdk->Count("show-interstitial:INT"), 1);
         w.sdk->interstitial.onDisplayed("INT");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    w.Ready();
    // Time passes before the reset so that a missing reset shows: 50.5 s since the data load would
    // count as 50, above 30, and the first check would fail.
    w.Wall(20.0);
    c.reset(w);
    w.Wall(30.5);  // 50.5 s after the data load, 30.5 s after the reset
    EXPECT_FALSE(w.ads->InterstitialAdsTimeIsOver());
    // Brings the time since the reset to 31.0 s, the first whole second above the span.
    w.Wall(0.5);
    EXPECT_TRUE(w.ads->InterstitialAdsTimeIsOver());
  }
}

// ---------------------------------------------------------------- interstitial

TEST(AdManagerTest, InterstitialRefusalsAreCheckedInOrderAndReleaseTheCallerAtOnce) {
  struct Case {
    const char* name;
    void (*arrange)(AdsWorld&);
    const char* warning;
  };
  // The cases follow the order of the checks. In the first two no time has passed, so the span
  // would refuse as well; the expected warning proves that the earlier check answered.
  const Case cases[] = {
      {"switched off",
       [](AdsWorld& w) {
         w.ads->SetDisableNonRewardedAd(true);
         w.engine->app.isEditor = true;  // the switch wins over every later check
       },
       "ADS Manager: Ads are Purchased!"},
      {"development editor", [](AdsWorld& w) { w.engine->app.isEditor = true; },
       "ADS Manager: Interstitial AD UNIT is empty!"},
      {"inside the span", [](AdsWorld& w) { w.Wall(5.0); },
       "ADS Manager: Interstitial ADs time isn't over!"},
      {"not ready",
       [](AdsWorld& w) {
         // Gets past the span check (40 > 30), leaving readiness as the reason for refusal.
         w.Wall(40.0);
         w.sdk->interstitialReady = false;
       },
       "ADS Manager: Interstitial is not ready!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    w.Ready();
    c.arrange(w);
    // Taken after arrange, so lines logged while setting up the case don't count.
    const std::uint64_t since = eng::Log::NextSeq();
    w.ads->ShowInterstitialAd();
    EXPECT_TRUE(AdsWorld::Logged(c.warning, eng::LogLevel::Warning, since));
    EXPECT_EQ(w.probe->displayed, 1);
    EXPECT_EQ(w.sdk->Count("show-interstitial:INT"), 0);
  }
}

TEST(AdManagerTest, DisplayedInterstitialReportsItsPlacementAndReleasesTheCaller) {
  AdsWorld w;
  w.Ready();
  w.Wall(31.0);
  w.ads->CurrentPlacement = "shop";
  w.ads->ShowInterstitialAd();
  ASSERT_EQ(w.sdk->Count("show-interstitial:INT"), 1);
  // An accepted request keeps its caller waiting until the SDK reports the display.
  EXPECT_EQ(w.probe->displayed, 0);
  w.sdk->interstitial.onDisplayed("INT");
  EXPECT_EQ(w.probe->displayed, 1);
  EXPECT_EQ(w.bus->entries,
            (std::vector<Entry>{{GameEvent::INTERSTITIAL_ADS_WATCHED, {"shop"}},
                                {GameEvent::VIDEO_ADS_WATCHED, {"interstitial", "shop", ""}}}));
  // Closing loads the next one; a failed display reloads and releases the caller too.
  w.sdk->interstitial.onHidden("INT");
  // One load came from initialisation and the second from the close. Hiding doesn't release the
  // caller again, so the 2 expected at the end comes from the display and the failure.
  EXPECT_EQ(w.sdk->Count("load-interstitial:INT"), 2);
  w.sdk->interstitial.onDisplayFailed("INT");
  EXPECT_EQ(w.sdk->Count("load-interstitial:INT"), 3);
  EXPECT_EQ(w.probe->displayed, 2);
}

TEST(AdManagerTest, FailedLoadsAreRetriedAfterThreeSeconds) {
  AdsWorld w;
  w.Ready();
  // Drops the initial loads, so the counts below start at zero and show retries only.
  w.sdk->calls.clear();
  w.sdk->interstitial.onLoadFailed("INT");
  w.sdk->rewarded.onLoadFailed("RWD");
  w.Frames(170);  // 2.83 s
  EXPECT_EQ(w.sdk->Count("load-interstitial:INT"), 0);
  EXPECT_EQ(w.sdk->Count("load-rewarded:RWD"), 0);
  // 182 frames in all, or 3.03 s, just past the delay.
  w.Frames(12);
  EXPECT_EQ(w.sdk->Count("load-interstitial:INT"), 1);
  EXPECT_EQ(w.sdk->Count("load-rewarded:RWD"), 1);
  // Another 6.7 s, long enough for a repeating retry to fire twice more.
  w.Frames(400);  // a retry is one-shot: only a new failure schedules another
  EXPECT_EQ(w.sdk->Count("load-interstitial:INT"), 1);
}

// ---------------------------------------------------------------- rewarded

TEST(AdManagerTest, RewardedLoadIsAnnouncedOnTheBusAndToSubscribers) {
  // Ready() isn't used here because it would deliver the loaded notification and then clear its
  // traces.
  AdsWorld w;
  w.Load();
  w.sdk->FinishInit();
  w.bus->Clear();
  w.sdk->RewardedLoaded();
  EXPECT_EQ(w.bus->Count(GameEvent::REWARDED_VIDEO_LOADED), 1);
  EXPECT_EQ(w.probe->available, 1);
  EXPECT_TRUE(w.ads->IsRewardAdsAvailable());
}

TEST(AdManagerTest, RewardNotReadyFailsSynchronouslyWithBothReports) {
  AdsWorld w;
  w.Load();
  w.sdk->FinishInit();
  w.ads->CurrentPlacement = "damage_boost";
  const std::uint64_t since = eng::Log::NextSeq();
  w.ads->ShowRewardAd();
  // Checked with no frame run in between, so the refusal must arrive inside ShowRewardAd itself.
  EXPECT_EQ(w.probe->rewards, (std::vector<bool>{false}));
  EXPECT_TRUE(AdsWorld::Logged("ADS Manager: Reward is not ready!", eng::LogLevel::Warning, since));
  // Of() narrows the recording to these two kinds, so events from the start-up above don't disturb
  // the comparison.
  EXPECT_EQ(
      w.bus->Of({GameEvent::VIDEO_ADS_WATCHED, GameEvent::REWARD_VIDEO_ADS_WATCHED}),
      (std::vector<Entry>{{GameEvent::VIDEO_ADS_WATCHED, {"reward", "damage_boost", "failed"}},
                          {GameEvent::REWARD_VIDEO_ADS_WATCHED, {"damage_boost", "failed"}}}));
  EXPECT_EQ(w.sdk->Count("show-rewarded:RWD"), 0);
}

TEST(AdManagerTest, RewardBeforeCloseReachesTheFeatureOnceAndTheCloseStillReportsFailure) {
  AdsWorld w;
  w.Ready();
  Probe* feature = w.engine->CreateObject("feature")->AddComponent<Probe>();
  w.ads->OnRewardDisplayedEvent.AddListener(feature, &Probe::OnceReward);
  w.ads->CurrentPlacement = "upgrade_rocket";
  w.ads->ShowRewardAd();
  ASSERT_EQ(w.sdk->Count("show-rewarded:RWD"), 1);
  w.sdk->rewarded.onRewardReceived("RWD");
  w.sdk->rewarded.onHidden("RWD");
  // The feature left the list while handling the reward, so the false from the close never reaches
  // it and can't undo the payment.
  EXPECT_EQ(feature->rewards, (std::vector<bool>{true}));
  EXPECT_EQ(w.probe->rewards, (std::vector<bool>{true, false}));  // still subscribed: hears both
  // The success event comes once, but the reward and the close each send their own pair of
  // reports. Code that counts reports must expect a failed pair after a successful one.
  EXPECT_EQ(
      w.bus->entries,
      (std::vector<Entry>{{GameEvent::REWARDED_VIDEO_SUCCESS, {}},
                          {GameEvent::VIDEO_ADS_WATCHED, {"reward", "upgrade_rocket", "success"}},
                          {GameEvent::REWARD_VIDEO_ADS_WATCHED, {"upgrade_rocket", "success"}},
                          {GameEvent::VIDEO_ADS_WATCHED, {"reward", "upgrade_rocket", "failed"}},
                          {GameEvent::REWARD_VIDEO_ADS_WATCHED, {"upgrade_rocket", "failed"}}}));
  EXPECT_EQ(w.sdk->Count("load-rewarded:RWD"), 2) << "the close loads the next advert";
}

TEST(AdManagerTest, RewardedDisplayFailureReleasesTheWaitingFeatureOnce) {
  AdsWorld w;
  w.Ready();
  Probe* feature = w.engine->CreateObject("feature")->AddComponent<Probe>();
  w.ads->OnRewardDisplayedEvent.AddListener(feature, &Probe::OnceReward);
  w.ads->CurrentPlacement = "offline_earning_window";
  w.ads->ShowRewardAd();
  w.sdk->rewarded.onDisplayFailed("RWD");
  EXPECT_EQ(feature->rewards, (std::vector<bool>{false}));
  EXPECT_FALSE(w.ads->OnRewardDisplayedEvent.Contains(feature, &Probe::OnceReward));
  EXPECT_EQ(w.bus->Count(GameEvent::REWARD_VIDEO_ADS_WATCHED), 1);
  EXPECT_EQ(w.sdk->Count("load-rewarded:RWD"), 2);

  // Asking again and watching to the end pays once, not once per earlier request.
  w.sdk->RewardedLoaded();
  // The feature removed itself when the failure was delivered, so it has to subscribe again for
  // each request.
  w.ads->OnRewardDisplayedEvent.AddListener(feature, &Probe::OnceReward);
  w.ads->ShowRewardAd();
  w.sdk->rewarded.onRewardReceived("RWD");
  w.sdk->rewarded.onHidden("RWD");
  // An entry left over from the first request would have added a second true here.
  EXPECT_EQ(feature->rewards, (std::vector<bool>{false, true}));
}

TEST(AdManagerTest, InsideTheEditorARewardIsGrantedWithoutAdvertOrReport) {
  AdsWorld w;
  w.Ready();
  // Set after Ready(), so a loaded advert is at hand and the grant without showing it is due to
  // the editor flag.
  w.engine->app.isEditor = true;
  w.ads->ShowRewardAd();
  EXPECT_EQ(w.probe->rewards, (std::vector<bool>{true}));
  EXPECT_TRUE(w.bus->entries.empty());
  EXPECT_EQ(w.sdk->Count("show-rewarded:RWD"), 0);
}

TEST(AdManagerTest, EmptyRewardUnitWarnsAndReportsNoReward) {
  AdsWorld w(R"({"ADS_SDK_KEY": "KEY"})");
  w.Load();
  w.sdk->FinishInit();
  const std::uint64_t since = eng::Log::NextSeq();
  w.ads->ShowRewardAd();
  EXPECT_TRUE(
      AdsWorld::Logged("ADS Manager: Reward AD UNIT is empty!", eng::LogLevel::Warning, since));
  EXPECT_EQ(w.probe->rewards, (std::vector<bool>{false}));
}

// ---------------------------------------------------------------- banner and the switch

TEST(AdManagerTest, BannerIsShownByTheDataLoadRoutineOnceItHasLoaded) {
  AdsWorld w;
  w.Load();
  w.sdk->FinishInit();
  // 1.5 s pass with the SDK initialised but no banner loaded; the routine must keep waiting,
  // neither showing it nor giving up.
  w.Frames(90);
  EXPECT_FALSE(w.ads->BannerIsShown());
  w.sdk->BannerLoaded();
  EXPECT_EQ(w.bus->Count(GameEvent::BANNER_ADS_RELOADED), 1);
  // Just over one second, so the routine has to notice the loaded banner within that time.
  w.Frames(61);
  EXPECT_TRUE(w.ads->BannerIsShown());
  EXPECT_EQ(w.sdk->Count("show-banner:BNR"), 1);
  EXPECT_EQ(w.bus->Count(GameEvent::BANNER_ADS_SHOWN), 1);
  EXPECT_EQ(w.probe->banners, (std::vector<bool>{true}));
  w.Frames(120);
  EXPECT_EQ(w.sdk->Count("show-banner:BNR"), 1) << "the routine shows the banner once";
}

TEST(AdManagerTest, BannerThatFailedToLoadIsRefusedUntilTheSdkLoadsItAgain) {
  AdsWorld w;
  w.Ready();
  // Ready() had the banner loaded; this failure withdraws it, so the refusal below is not just the
  // initial state.
  w.sdk->banner.onLoadFailed("BNR");
  const std::uint64_t since = eng::Log::NextSeq();
  w.ads->ShowBanner(true);
  EXPECT_TRUE(AdsWorld::Logged("ADS MANAGER: Banner isn't loaded!", eng::LogLevel::Error, since));
  EXPECT_FALSE(w.ads->BannerIsShown());
  w.sdk->BannerLoaded();
  w.ads->ShowBanner(false);
  EXPECT_TRUE(w.ads->BannerIsShown());
  EXPECT_EQ(w.probe->banners, (std::vector<bool>{false, true}));
}

TEST(AdManagerTest, HideBannerReportsEvenWithoutABanner) {
  AdsWorld w;
  // No data load has happened, so no banner was ever created, yet both the event and the false
  // still go out.
  w.ads->HideBanner();
  EXPECT_EQ(w.bus->Count(GameEvent::BANNER_ADS_HIDED), 1);
  EXPECT_EQ(w.probe->banners, (std::vector<bool>{false}));
  EXPECT_FALSE(w.ads->BannerIsShown());
}

TEST(AdManagerTest, AdvertSwitchTurnsBannerAndInterstitialsOffButNotRewards) {
  AdsWorld w;
  w.Ready();
  w.ads->ShowBanner(false);
  ASSERT_TRUE(w.ads->BannerIsShown());
  // Drops the true left by ShowBanner, so only what the switch causes is compared.
  w.probe->banners.clear();
  w.bus->Clear();

  w.ads->SetDisableNonRewardedAd(true);
  EXPECT_FALSE(w.ads->BannerIsShown()) << "switching adverts off hides the banner";
  EXPECT_EQ(w.bus->Count(GameEvent::BANNER_ADS_HIDED), 1);
  const std::uint64_t since = eng::Log::NextSeq();
  w.ads->ShowBanner(true);
  EXPECT_TRUE(AdsWorld::Logged("ADS Manager: Ads are Purchased!", eng::LogLevel::Warning, since));
  // The first false comes from hiding the banner, the second from the refused request.
  EXPECT_EQ(w.probe->banners, (std::vector<bool>{false, false}));
  // Puts the request past the span with an advert loaded, leaving the switch as the reason nothing
  // is shown.
  w.Wall(60.0);
  w.ads->ShowInterstitialAd();
  EXPECT_EQ(w.sdk->Count("show-interstitial:INT"), 0);
  w.ads->ShowRewardAd();
  EXPECT_EQ(w.sdk->Count("show-rewarded:RWD"), 1);

  // Switching it back does not bring the banner back by itself.
  w.ads->SetDisableNonRewardedAd(false);
  EXPECT_FALSE(w.ads->BannerIsShown());
  // Still the single show from before the switch was set.
  EXPECT_EQ(w.sdk->Count("show-banner:BNR"), 1);
}

TEST(AdManagerTest, AdvertSwitchSurvivesARestart) {
  AdsWorld w;
  w.ads->SetDisableNonRewardedAd(true);
  // A new run reads the preference file afresh.
  w.engine->Sys<eng::PlayerPrefs>().Reload();
  EXPECT_TRUE(w.ads->DisableNonRewardedAd());
  std::ifstream file(w.engine->Sys<eng::PlayerPrefs>().FilePath());
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(AdManager::kPrefsKeyDisableNonRewardedAd), std::string::npos);

  w.engine->Sys<eng::PlayerPrefs>().DeleteAll();
  EXPECT_FALSE(w.ads->DisableNonRewardedAd()) << "an absent switch reads as clear";
}

TEST(AdManagerTest, BannerHeightFollowsTheScreen) {
  struct Case {
    int width, height;
    float dpi;
    float expected;
  };
  // The diagonal in inches picks the banner size: 1080 by 1920 is about 2203 pixels, and 2203 /
  // 420 gives 5.2 inches, hence 50 units times 2.625. With 0 dpi the division gives infinity,
  // which lands on the tablet side.
  const Case cases[] = {
      {1080, 1920, 420.0f, 131.25f},  // a phone: 5.2 inches, 50 units at 420 / 160
      {1600, 2560, 160.0f, 90.0f},    // a tablet: 18.9 inches, 90 units at 1 pixel each
      {1080, 1920, 0.0f, 90.0f},      // no dpi: an infinite diagonal, 160 dpi assumed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Without an SDK the manager has to work the height out from the screen itself.
    AdsWorld w(kSettings, /*withSdk=*/false);
    w.engine->screen.width = c.width;
    w.engine->screen.height = c.height;
    w.engine->screen.dpi = c.dpi;
    const std::uint64_t since = eng::Log::NextSeq();
    EXPECT_FLOAT_EQ(w.ads->BannerHeight(), c.expected);
    int logged = 0;
    // rfind with position 0 is a starts-with test; each matching line adds one to the count.
    for (const eng::LogEntry& e : eng::Log::Since(since))
      logged += e.text.rfind("Getting device inches: ", 0) == 0 ||
                e.text.rfind("AD MANAGER: Banner Height: ", 0) == 0;
    EXPECT_EQ(logged, 2);
  }
  AdsWorld withSdk;
  EXPECT_FLOAT_EQ(withSdk.ads->BannerHeight(), withSdk.sdk->bannerHeight)
      << "with an SDK, the SDK knows its banner's height";
}

TEST(AdManagerTest, DestroyedManagerIsNeverCalledBackByTheSdk) {
  AdsWorld w;
  w.Ready();
  // Takes the whole services object along, so w.ads, w.bus and w.probe are dangling afterwards.
  // Only the SDK, owned by the engine, can still be examined.
  w.engine->DestroyImmediate(w.ads->gameObject());
  EXPECT_FALSE(w.sdk->interstitialSubscribed);
  EXPECT_FALSE(w.sdk->rewardedSubscribed);
  EXPECT_FALSE(w.sdk->bannerSubscribed);
  EXPECT_EQ(AdManager::Instance(), nullptr);
}

// ---------------------------------------------------------------- callback lists

struct Counter {
  std::vector<std::string>* log = nullptr;
  // Lets a handler change the very list that is calling it.
  AdCallbackList<bool>* list = nullptr;
  std::string name;
  void Hit(bool) { log->push_back(name); }
  void HitAndRemoveSelf(bool) {
    log->push_back(name);
    list->RemoveLastListener(this, &Counter::HitAndRemoveSelf);
  }
  void HitAndAddOther(bool);
  // Declared last so the three-value initialisers below stay valid; it is set separately, as only
  // HitAndAddOther needs it.
  Counter* other = nullptr;
};
void Counter::HitAndAddOther(bool) {
  log->push_back(name);
  list->AddListener(other, &Counter::Hit);
}

TEST(AdCallbackListTest, InvocationCallsTheListAsItStoodWhenItStarted) {
  std::vector<std::string> log;
  AdCallbackList<bool> list;
  Counter a{&log, &list, "a"};
  Counter b{&log, &list, "b"};
  Counter c{&log, &list, "c"};
  a.other = &c;
  list.AddListener(&a, &Counter::HitAndAddOther);
  // b is listed twice with different methods. Removal compares the method too, so this entry drops
  // out and the b.Hit entry after it remains.
  list.AddListener(&b, &Counter::HitAndRemoveSelf);
  list.AddListener(&b, &Counter::Hit);
  list.Invoke(true);
  // c was added during the call: not called by it. b removed itself: still called by it.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
  log.clear();
  list.Invoke(true);
  // The list now held a, b.Hit and c. This call made a add c once more, so a third call would log
  // c twice.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(AdCallbackListTest, RemoveTakesTheMostRecentEqualCallback) {
  std::vector<std::string> log;
  AdCallbackList<bool> list;
  Counter a{&log, &list, "a"};
  Counter b{&log, &list, "b"};
  list.AddListener(&a, &Counter::Hit);
  list.AddListener(&b, &Counter::Hit);
  list.AddListener(&a, &Counter::Hit);
  list.RemoveLastListener(&a, &Counter::Hit);
  list.Invoke(true);
  // From a, b, a the last a was taken; removing the first would have left b, a.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  list.RemoveLastListener(&a, &Counter::HitAndRemoveSelf);  // another method of a: not listed, no change
  EXPECT_EQ(list.Count(), 2u);
}

TEST(AdCallbackListTest, DestroyedComponentsAreSkipped) {
  eng::Engine engine;
  Probe* probe = engine.CreateObject("p")->AddComponent<Probe>();
  AdCallbackList<bool> list;
  list.AddListener(probe, &Probe::OnReward);
  // The entry is never removed by hand, so the list itself has to recognise that its component is
  // gone.
  engine.DestroyImmediate(probe->gameObject());
  list.Invoke(true);  // must not touch the freed component
  // There is no value to compare: the test passes by getting here without a crash.
  SUCCEED();
}

}  // namespace
}  // namespace game
