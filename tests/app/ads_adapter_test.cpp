// The ad manager over the simulated SDK, through the app's adapter: what a run of the game does.
#include "app/ads_adapter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/event_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/ads_test_support.h"
#include "platform/ads/ads_sdk.h"

namespace app {
namespace ads_adapter_test {

using game::AdManager;
using game::EventManager;
using game::GameEvent;

// Stands in for a game feature that offers a rewarded advert. It subscribes to the manager's
// result event just before asking and unsubscribes when the answer arrives, so each answered
// request adds one entry to outcomes, true for a paid reward and false for a failed one.
class Feature : public eng::Component {
 public:
  std::vector<bool> outcomes;
  void Ask() {
    AdManager* ads = AdManager::Instance();
    ads->CurrentPlacement = "shop_item";
    // Subscribed before the request, so a result delivered during ShowRewardAd would still be
    // heard.
    ads->OnRewardDisplayedEvent.AddListener(this, &Feature::OnResult);
    ads->ShowRewardAd();
  }
  void OnResult(bool shown) {
    // Without this, a second Ask would leave two subscriptions and one advert would be recorded
    // twice.
    AdManager::Instance()->OnRewardDisplayedEvent.RemoveLastListener(this, &Feature::OnResult);
    outcomes.push_back(shown);
  }
};

// Builds a fresh engine, simulated SDK and adapter for each test, with the settings file in a
// temporary folder. Tests trigger DATA_LOADED, advance time with Run, and end adverts by hand
// through the SDK.
class AdsAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/tb-adapter-XXXXXX";
    dir = mkdtemp(pattern);
    std::ofstream(dir + "/gamesettings.json") << R"({
      "ADS_SDK_KEY": "KEY", "ADS_ANDROID_INTERSTITIAL_AD_UNIT_ID": "INT",
      "ADS_ANDROID_REWARD_AD_UNIT_ID": "RWD", "ADS_ANDROID_BANNER_AD_UNIT_ID": "BNR"})";
    engine = std::make_unique<eng::Engine>();
    engine->app.resourceDir = dir;
    engine->app.dataDir = dir + "/data";
    platform::AdsSimulationConfig config;
    // With these delays a first advert is ready about 3 s after initialisation starts, and a later
    // one about 2 s after its load begins. The full fill rate keeps loads from failing by chance.
    config.initDelay = 1.0;
    config.loadDelay = 2.0;
    config.fillRate = 1.0f;
    sdk = std::make_unique<platform::AdsSdk>(engine->clock(), config);
    engine->InstallSys<game::AdsPort>(std::make_unique<AdsAdapter>(*engine, *sdk));
    eng::GameObject* root = engine->CreateObject("Services");
    root->AddComponent<EventManager>();
    bus = root->AddComponent<game::test::BusRecorder>();
    ads = engine->CreateObject("AdManager")->AddComponent<AdManager>();
    feature = engine->CreateObject("Feature")->AddComponent<Feature>();
  }
  void TearDown() override {
    // The members are declared engine first, so default destruction would remove the SDK while the
    // adapter inside the engine still refers to it.
    engine.reset();  // first: the adapter lets go of the SDK's notifications
    sdk.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Run(double seconds) {
    // Rounds to whole frames at 60 per second: Run(2.5) makes 150 and Run(0.1) makes 6. The SDK is
    // pumped before each frame.
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
      sdk->Pump();
      engine->Frame(1.0f / 60.0f);
    }
  }

  std::string dir;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<platform::AdsSdk> sdk;
  // These three components belong to the engine and are plain pointers, so they must not be used
  // once it is reset or their object destroyed.
  game::test::BusRecorder* bus = nullptr;
  AdManager* ads = nullptr;
  Feature* feature = nullptr;
};

// The checks fall at 2.5 s, before the 3 s an advert needs, at 3.5 s, after it, and at 4.6 s for
// the banner.
TEST_F(AdsAdapterTest, AdvertsLoadAndTheBannerShowsAfterTheDataLoad) {
  EventManager::TriggerEvent(GameEvent::DATA_LOADED);
  Run(2.5);
  EXPECT_FALSE(ads->IsRewardAdsAvailable()) << "initialisation (1 s) and a load (2 s) take 3 s";
  Run(1.0);
  EXPECT_TRUE(ads->IsRewardAdsAvailable());
  EXPECT_EQ(bus->Count(GameEvent::REWARDED_VIDEO_LOADED), 1);
  Run(1.1);
  ASSERT_EQ(sdk->Banners().size(), 1u);
  EXPECT_TRUE(sdk->Banners()[0].visible);
  EXPECT_EQ(sdk->Banners()[0].position, platform::BannerPosition::BottomCenter);
  EXPECT_TRUE(ads->BannerIsShown());
}

TEST_F(AdsAdapterTest, WatchedAdvertPaysAndADisplayFailureReleasesTheFeature) {
  EventManager::TriggerEvent(GameEvent::DATA_LOADED);
  Run(3.5);
  ASSERT_TRUE(ads->IsRewardAdsAvailable());
  feature->Ask();
  ASSERT_TRUE(sdk->Showing().has_value());
  sdk->EndShowing(platform::ShowOutcome::WatchedToEnd);
  Run(0.1);
  EXPECT_EQ(feature->outcomes, (std::vector<bool>{true}));
  EXPECT_EQ(bus->Count(GameEvent::REWARDED_VIDEO_SUCCESS), 1);

  // Together with the 0.1 s above this makes 2.6 s, enough for the 2 s load.
  Run(2.5);  // the next advert, loaded after the close
  ASSERT_TRUE(ads->IsRewardAdsAvailable());
  feature->Ask();
  sdk->EndShowing(platform::ShowOutcome::FailedToDisplay);
  Run(0.1);
  // The earlier true stays in the list; the failed display adds one false, so the feature is not
  // left waiting for an answer.
  EXPECT_EQ(feature->outcomes, (std::vector<bool>{true, false}));
  Run(2.5);
  EXPECT_TRUE(ads->IsRewardAdsAvailable()) << "a failed display loads the next advert";
}

TEST_F(AdsAdapterTest, NotificationsAfterTheManagerIsGoneReachNobody) {
  EventManager::TriggerEvent(GameEvent::DATA_LOADED);
  Run(3.5);
  feature->Ask();
  // The manager is destroyed while its advert is still showing, so the SDK finishes an advert
  // whose requester's event no longer exists. The feature and the bus recorder stay alive to prove
  // that nothing arrives.
  engine->DestroyImmediate(ads->gameObject());
  sdk->EndShowing(platform::ShowOutcome::WatchedToEnd);
  Run(0.1);  // the reward and close notifications find no subscriber
  EXPECT_TRUE(feature->outcomes.empty());
  EXPECT_EQ(bus->Count(GameEvent::REWARDED_VIDEO_SUCCESS), 0);
}

}  // namespace
}  // namespace app
