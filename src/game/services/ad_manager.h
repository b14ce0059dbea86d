// AdManager: the one place where the game talks to the ads mediation SDK.
//
// Reached as AdManager::Instance(). On DATA_LOADED it initialises the SDK (through the AdsPort
// the app installs) from the "gamesettings" key and unit ids, then keeps one interstitial, one
// rewarded advert and one banner loaded, retrying failed interstitial and rewarded loads every
// 3 seconds. Feature code never calls the SDK: it asks IsRewardAdsAvailable, sets
// CurrentPlacement, adds its result handler to OnRewardDisplayedEvent and calls ShowRewardAd;
// screens that end call ShowInterstitialAd; game flow calls ShowBanner / HideBanner. Every step
// is reported on the event bus for analytics, and logged under "ADS MANAGER: ".
//
// Promises:
//  - ShowInterstitialAd always ends with OnInterstitialDisplayedEvent: at once when refused
//    (switched off, no unit or editor, inside the pacing span, not ready), otherwise from the
//    SDK's displayed or display-failed notification.
//  - A rewarded request always ends with exactly one outcome on OnRewardDisplayedEvent: true when
//    the reward was earned, false when the advert was closed, was not ready, or could not be
//    displayed (the SDK sends no close after a display failure, so the failure itself releases
//    the waiting feature; otherwise its handler would stay subscribed and a later advert would
//    pay it twice).
//  - Pacing: an interstitial is allowed once more than ADS_INTERSTITIAL_TIME_SPAN whole seconds
//    have passed since AdsLastSeen, which every data load, displayed interstitial, earned reward,
//    bought booster level (BOOST_INCREASE) and bought crystal pack (PURCHASE_SUCCESS) resets.
//  - The advert switch (preference kPrefsKeyDisableNonRewardedAd, an int) turns interstitials and
//    the banner off for good once set; rewarded adverts stay available.
//  - Without an AdsPort installed, or with an empty key, nothing ever loads: requests end in
//    their not-ready / not-loaded branches.
#pragma once

#include <cstdint>
#include <string>

#include "engine/clock.h"
#include "engine/routine.h"
#include "game/core/game_settings.h"
#include "game/core/singleton.h"
#include "game/services/ad_callback_list.h"

namespace game {

class AdsPort;

class AdManager : public Singleton<AdManager> {
 public:
  // The preference entry of the advert switch: 1 = non-rewarded adverts off, absent or 0 = on.
  static constexpr const char* kPrefsKeyDisableNonRewardedAd = "ads_disable_non_rewarded";
  static constexpr float kLoadRetryDelay = 3.0f;       // seconds
  static constexpr float kBannerCheckInterval = 1.0f;  // seconds
  static constexpr float kPhoneBannerHeight = 50.0f;   // density-independent units
  static constexpr float kTabletBannerHeight = 90.0f;  // density-independent units
  static constexpr double kTabletMinDiagonal = 6.5;    // inches
  static constexpr float kDefaultDpi = 160.0f;         // pixels per unit when dpi reads 0

  // ---- callback lists ----
  AdCallbackList<> OnInterstitialAdAvailableEvent;
  AdCallbackList<> OnInterstitialDisplayedEvent;
  AdCallbackList<> OnRewardAdAvailableEvent;
  AdCallbackList<bool> OnRewardDisplayedEvent;
  AdCallbackList<bool> OnBannerShownEvent;

  // Name of the place that asked for the current advert; copied into every advert report.
  std::string CurrentPlacement;
  // Last value read from the persisted advert switch.
  bool disableNonRewardedAd = false;

  // ---- properties ----
  bool BannerIsShown() const { return m_bannerIsShown; }
  bool IsRewardAdsAvailable();
  bool IsInterstitialAdsAvailable();
  bool InterstitialAdsTimeIsOver();
  // Reads the switch from the preference store every time (absent counts as clear).
  bool DisableNonRewardedAd();
  // Stores the switch and saves the preferences at once; true also hides the banner.
  void SetDisableNonRewardedAd(bool value);
  eng::WallTime AdsLastSeen() const { return m_adsLastSeen; }
  void SetAdsLastSeen(eng::WallTime value) { m_adsLastSeen = value; }
  // Banner height in screen pixels: 50 units on phones, 90 on tablets, at dpi / 160 per unit.
  float BannerHeight();

  // ---- operations ----
  void ShowInterstitialAd();
  void ShowRewardAd();
  // `forced` lets a caller that runs while a tutorial step is still current show it anyway.
  void ShowBanner(bool forced);
  void HideBanner();

  // ---- engine hooks ----
  void Awake() override;
  void OnDestroy() override;

 private:
  // Bus listeners.
  void OnDataLoaded();
  void OnBoostIncrease();
  void OnPurchaseSuccess();

  // SDK set-up and notifications.
  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void LoadInterstitial();
  void OnInterstitialLoaded();
  void OnInterstitialLoadFailed();
  void OnInterstitialDisplayFailed();
  void OnInterstitialDisplayed();
  void OnInterstitialHidden();
  void OnInterstitialClicked();
  void LoadRewardedAd();
  void OnRewardedAdLoaded();
  void OnRewardedAdLoadFailed();
  void OnRewardedAdDisplayFailed();
  void OnRewardedAdHidden();
  void OnRewardedAdReceivedReward();
  void OnBannerLoaded();
  void OnBannerLoadFailed();
  eng::Routine WaitAndLoadBanner();

  // Reports a rewarded request that ended without a reward, then releases its handlers.
  void ReportRewardFailed();
  void RefuseBanner();

  AdsPort* Sdk() const;
  const GameSettings& Settings();
  const std::string& InterstitialUnitId();
  const std::string& RewardUnitId();
  const std::string& BannerUnitId();
  eng::WallTime UtcNow() const;

  std::string m_interstitialAdUnitId;
  std::string m_rewardAdUnitId;
  std::string m_bannerAdUnitId;
  bool m_bannerIsLoaded = false;
  bool m_bannerIsShown = false;
  eng::WallTime m_adsLastSeen{};
  mutable bool m_warnedNoSdk = false;
};

}  // namespace game
