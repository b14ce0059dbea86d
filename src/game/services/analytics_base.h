// AnalyticsBase: the game's analytics layer as seen from the event bus.
//
// Nothing in the game calls analytics directly. When this component is created it subscribes to
// the 29 bus events that analytics records, in a fixed order, and routes each to one abstract
// recording operation (two for the advert successes: the feature's own, then RegisterAdSuccess).
// A concrete class (AnalyticsImplementation) turns those operations into events of an analytics
// service, so the back end can be swapped without touching game code. Subscriptions are made once
// and never removed; Setup runs on the component's first frame, after every component exists.
//
// Each Register* operation takes the bus event's parameter array as its producer sent it
// (null when the producer passed none).
#pragma once

#include "engine/component.h"
#include "game/core/event_listener.h"

namespace game {

class AnalyticsBase : public eng::Component {
 public:
  static constexpr const char* EVENT_NAME_REWARDED_SHOWN = "rewarded_shown";
  static constexpr const char* EVENT_NAME_BUY_ROCKET_FOR_CRYSTALS = "buy_rocket_for_crystals";
  static constexpr const char* EVENT_NAME_DOUBLE_OFFLINE_REWARD_FAIL = "double_offline_reward_fail";
  static constexpr const char* EVENT_NAME_DOUBLE_OFFLINE_REWARD_PRESSED =
      "double_offline_reward_pressed";
  static constexpr const char* EVENT_NAME_DOUBLE_OFFLINE_REWARD_SUCCESS =
      "double_offline_reward_success";
  static constexpr const char* EVENT_NAME_DPS_BOOST_FOR_AD_FAIL = "dps_boost_for_ad_fail";
  static constexpr const char* EVENT_NAME_DPS_BOOST_FOR_AD_PRESSED = "dps_boost_for_ad_pressed";
  static constexpr const char* EVENT_NAME_DPS_BOOST_FOR_AD_SUCCESS = "dps_boost_for_ad_success";
  static constexpr const char* EVENT_NAME_BOOSTER_EARNING_UPGRADE = "booster_earning_upgrade";
  static constexpr const char* EVENT_NAME_BOOSTER_LASER = "booster_laser";
  static constexpr const char* EVENT_NAME_LAUNCH_TIME_BOOST_FOR_AD_FAIL =
      "launch_time_boost_for_ad_fail";
  static constexpr const char* EVENT_NAME_LAUNCH_TIME_BOOST_FOR_AD_PRESSED =
      "launch_time_boost_for_ad_pressed";
  static constexpr const char* EVENT_NAME_LAUNCH_TIME_BOOST_FOR_AD_SUCCESS =
      "launch_time_boost_for_ad_success";
  static constexpr const char* EVENT_NAME_LEVEL_ACHIEVED = "level_achieved";
  static constexpr const char* EVENT_NAME_NEW_PHASE = "new_phase";
  static constexpr const char* EVENT_NAME_NEW_ROCKET = "new_rocket";
  static constexpr const char* EVENT_NAME_BOOSTER_ROCKET = "booster_rocket";
  static constexpr const char* EVENT_NAME_ROCKET_FOR_AD_FAIL = "rocket_for_ad_fail";
  static constexpr const char* EVENT_NAME_ROCKET_FOR_AD_PRESSED = "rocket_for_ad_pressed";
  static constexpr const char* EVENT_NAME_ROCKET_FOR_AD_SUCCESS = "rocket_for_ad_success";
  static constexpr const char* EVENT_NAME_OFFLINE_REWARD_FOR_CRYSTALS =
      "offline_reward_for_crystals";
  // The recorded name differs from the constant's on purpose: the dashboards already use it.
  static constexpr const char* EVENT_NAME_BANNER_ADS_RELOADED = "banner_ads_watched";
  static constexpr const char* EVENT_NAME_BANNER_ADS_SHOWN = "banner_ads_shown";
  static constexpr const char* EVENT_NAME_BANNER_ADS_HIDED = "banner_ads_hided";
  static constexpr const char* EVENT_NAME_VIDEO_ADS_STARTED = "video_ads_started";
  static constexpr const char* EVENT_NAME_VIDEO_ADS_WATCHED = "video_ads_watched";
  static constexpr const char* EVENT_NAME_INTERSTITIAL_ADS_STARTED = "interstitial_ads_started";
  static constexpr const char* EVENT_NAME_INTERSTITIAL_ADS_WATCHED = "interstitial_ads_watched";
  static constexpr const char* EVENT_NAME_REWARD_VIDEO_ADS_STARTED = "reward_video_ads_started";
  static constexpr const char* EVENT_NAME_REWARD_VIDEO_ADS_WATCHED = "reward_video_ads_watched";

  static constexpr const char* PARAMETER_NAME_ADS_TYPE = "type";
  static constexpr const char* PARAMETER_NAME_ADS_PLACEMENT = "placement";
  static constexpr const char* PARAMETER_NAME_ADS_RESULT = "result";
  static constexpr const char* PARAMETER_NAME_LEVEL = "level";
  static constexpr const char* PARAMETER_NAME_CASTLE = "castle";
  static constexpr const char* PARAMETER_NAME_PHASE = "phase";

  // Subscribes every bus listener (see the table in the .cpp).
  void Awake() override;
  // Calls Setup.
  void Start() override;

  virtual void Setup() = 0;
  virtual void RegisterNewPhase(const EventArgs* parameters) = 0;
  virtual void RegisterNewCastle(const EventArgs* parameters) = 0;
  virtual void RegisterNewRocketLevel(const EventArgs* parameters) = 0;
  virtual void RegisterAdSuccess(const EventArgs* parameters) = 0;
  virtual void RegisterLaserBusterEvent(const EventArgs* parameters) = 0;
  virtual void RegisterRocketBusterEvent(const EventArgs* parameters) = 0;
  virtual void RegisterEarningBusterEvent(const EventArgs* parameters) = 0;
  virtual void RegisterDpsBoostForAdPressed(const EventArgs* parameters) = 0;
  virtual void RegisterDpsBoostForAdSuccess(const EventArgs* parameters) = 0;
  virtual void RegisterDpsBoostForAdFail(const EventArgs* parameters) = 0;
  virtual void RegisterLaunchTimeBoostForAdPressed(const EventArgs* parameters) = 0;
  virtual void RegisterLaunchTimeBoostForAdSuccess(const EventArgs* parameters) = 0;
  virtual void RegisterLaunchTimeBoostForAdFail(const EventArgs* parameters) = 0;
  virtual void RegisterDoubleOfflineRewardPressed(const EventArgs* parameters) = 0;
  virtual void RegisterDoubleOfflineRewardSuccess(const EventArgs* parameters) = 0;
  virtual void RegisterDoubleOfflineRewardFail(const EventArgs* parameters) = 0;
  virtual void RegisterRocketForAdPressed(const EventArgs* parameters) = 0;
  virtual void RegisterRocketForAdSuccess(const EventArgs* parameters) = 0;
  virtual void RegisterRocketForAdFail(const EventArgs* parameters) = 0;
  virtual void RegisterOfflineRewardForCrystal(const EventArgs* parameters) = 0;
  virtual void RegisterBuyRocketForCrystals(const EventArgs* parameters) = 0;
  virtual void RegisterBannerReloadedEvent(const EventArgs* parameters) = 0;
  virtual void RegisterBannerShownEvent(const EventArgs* parameters) = 0;
  virtual void RegisterBannerHidedEvent(const EventArgs* parameters) = 0;
  virtual void RegisterInterstitialAdsWatchedEvent(const EventArgs* parameters) = 0;
  virtual void RegisterInterstitialAdsStartedEvent(const EventArgs* parameters) = 0;
  virtual void RegisterRewardVideoAdsWatchedEvent(const EventArgs* parameters) = 0;
  virtual void RegisterRewardVideoAdsStartedEvent(const EventArgs* parameters) = 0;
  virtual void RegisterVideoAdsWatchedEvent(const EventArgs* parameters) = 0;
  virtual void RegisterVideoAdsStartedEvent(const EventArgs* parameters) = 0;
};

}  // namespace game
