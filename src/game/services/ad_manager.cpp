/*
 * Turns bus events, feature requests and SDK notifications into advert loads, shows and reports. A
 * data load starts the pacing clock and, given a key, the SDK; the SDK's initialised notification
 * then installs the three callback sets and makes the first load requests. After that the
 * interstitial and rewarded handlers keep the supply going, asking for a new load after each
 * failure or close. The flows share m_adsLastSeen for pacing, CurrentPlacement for reports and two
 * banner flags. The port is looked up afresh for each operation and may be null, in which case
 * requests end in their refusal branches.
 */
#include "game/services/ad_manager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/services/ads_sdk_interface.h"
#include "game/services/services_log_ids.h"

namespace game {
namespace {

// Shortest text that reads back as the same double ("30.9", "31", "inf").
std::string DoubleText(double value) {
  char buffer[64];
  // The shortest form of a double takes at most 24 characters, as in "-2.2250738585072014e-308",
  // so 64 always suffice and the error code needs no check. No terminator is written, which is why
  // the string is built from the end pointer.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void AdManager::Awake() {
  Singleton<AdManager>::Awake();
  // Awake only listens; the SDK is left alone until DATA_LOADED, when OnDataLoaded reads the key
  // from the settings.
  EventManager::StartListening(GameEvent::DATA_LOADED, Listener(this, &AdManager::OnDataLoaded));
  EventManager::StartListening(GameEvent::BOOST_INCREASE,
                               Listener(this, &AdManager::OnBoostIncrease));
  EventManager::StartListening(GameEvent::PURCHASE_SUCCESS,
                               Listener(this, &AdManager::OnPurchaseSuccess));
}

void AdManager::OnDestroy() {
  Singleton<AdManager>::OnDestroy();
  // The SDK outlives the scene (a restart builds a new one): it must not call into this one.
  if (AdsPort* sdk = Sdk()) {
    // The callbacks hold a raw pointer to this manager, so each set has to go. The initialised one
    // matters even if the SDK is still starting: a late notification would run OnSdkInitialized on
    // a destroyed object.
    sdk->UnsubscribeInitialized();
    sdk->UnsubscribeInterstitial();
    sdk->UnsubscribeRewarded();
    sdk->UnsubscribeBanner();
  }
}

void AdManager::OnDataLoaded() {
  // Counts as an advert just seen, so a session cannot open with an interstitial before the pacing
  // span has passed.
  m_adsLastSeen = UtcNow();
  m_bannerIsLoaded = false;
  m_bannerIsShown = false;
  const std::string& key = Settings().ADS_SDK_KEY;
  if (!key.empty()) {
    if (AdsPort* sdk = Sdk()) {
      // Subscribed before InitializeSdk so that the notification cannot be missed. The three
      // advert set-ups hang on it, and without it no advert would ever be requested.
      sdk->SubscribeInitialized([this] { OnSdkInitialized(); });
      sdk->SetSdkKey(key);
      sdk->InitializeSdk();
    }
  }
  // Started even without a key or port; the routine then just keeps polling, since nothing sets
  // m_bannerIsLoaded.
  StartCoroutine(WaitAndLoadBanner());
}

void AdManager::OnBoostIncrease() {
  m_adsLastSeen = UtcNow();
}

void AdManager::OnPurchaseSuccess() {
  m_adsLastSeen = UtcNow();
}

void AdManager::OnSdkInitialized() {
  AdsPort* sdk = Sdk();
  if (!sdk) return;
  // One-shot: a repeated notification would otherwise run the set-ups again, replacing the
  // callback sets and creating the banner a second time.
  sdk->UnsubscribeInitialized();
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
}

// ---------------------------------------------------------------- properties

bool AdManager::IsRewardAdsAvailable() {
  // Asks the SDK on each call rather than remembering OnRewardedAdLoaded, so the answer follows an
  // advert being used up. An empty unit id or a missing port gives false.
  const std::string& unit = RewardUnitId();
  if (unit.empty()) return false;
  AdsPort* sdk = Sdk();
  return sdk && sdk->IsRewardedReady(unit);
}

// Has no early return, so the log line is written for every outcome. A true result also proves
// that a port is installed, which ShowInterstitialAd relies on.
bool AdManager::IsInterstitialAdsAvailable() {
  const std::string& unit = InterstitialUnitId();
  bool available = false;
  if (!unit.empty()) {
    AdsPort* sdk = Sdk();
    available = sdk && sdk->IsInterstitialReady(unit);
  }
  eng::Log::Info(
      AdsLog::InterstitialAvailable,
      std::string("ADS MANAGER: Interstitial Available: ") + (available ? "True" : "False"));
  return available;
}

bool AdManager::InterstitialAdsTimeIsOver() {
  // Negative when m_adsLastSeen lies in the future, for example after the clock was set back; the
  // interstitial then stays blocked until the clock catches up.
  const double elapsed = std::chrono::duration<double>(UtcNow() - m_adsLastSeen).count();
  // Truncated toward zero; clamped first, since a double outside the int range cannot be cast.
  const double clamped = std::isnan(elapsed)
                             ? 0.0
                             : std::clamp(elapsed, double(std::numeric_limits<std::int32_t>::min()),
                                          double(std::numeric_limits<std::int32_t>::max()));
  const std::int32_t whole = static_cast<std::int32_t>(clamped);
  const std::int32_t span = Settings().ADS_INTERSTITIAL_TIME_SPAN;
  eng::Log::Info(AdsLog::AdsTimeIsOver,
                 "ADS MANAGER: Ads Time Is Over: last seen: " + eng::FormatIso8601(m_adsLastSeen) +
                     ", left seconds: " + DoubleText(elapsed) + ", span: " + std::to_string(span));
  // Strictly greater, on whole seconds: with a span of 30, 30.9 seconds truncate to 30 and are
  // refused, while 31.0 are accepted.
  return whole > span;
}

// Refreshes the public field as a side effect, so the field is only as recent as the last call. A
// non-zero value of either sign counts as set.
bool AdManager::DisableNonRewardedAd() {
  disableNonRewardedAd =
      engine().Sys<eng::PlayerPrefs>().GetInt(kPrefsKeyDisableNonRewardedAd, 0) != 0;
  return disableNonRewardedAd;
}

void AdManager::SetDisableNonRewardedAd(bool value) {
  disableNonRewardedAd = value;
  eng::PlayerPrefs& prefs = engine().Sys<eng::PlayerPrefs>();
  prefs.SetInt(kPrefsKeyDisableNonRewardedAd, value ? 1 : 0);
  prefs.Save();
  // Runs after the save, so banner listeners that query the switch already read the new value.
  // Clearing the switch does not bring the banner back; that takes another ShowBanner call.
  if (value) HideBanner();
}

float AdManager::BannerHeight() {
  const eng::Screen& screen = engine().screen;
  const bool knownDpi = screen.dpi > 0.0f;  // false for NaN too
  // An unknown dpi gives an infinite diagonal, which lands on the tablet side of the comparison
  // below and avoids a division by zero.
  const double diagonal =
      knownDpi ? std::hypot(screen.width / double(screen.dpi), screen.height / double(screen.dpi))
               : std::numeric_limits<double>::infinity();
  eng::Log::Info(AdsLog::DeviceInches, "Getting device inches: " + DoubleText(diagonal));
  float height = 0.0f;
  if (const AdsPort* sdk = Sdk()) {
    height = sdk->BannerHeightPixels(screen.width, screen.height, screen.dpi);
  } else {
    // Estimate used without a port. 1080x1920 at 480 dpi is 2.25 by 4 inches, diagonal about 4.6,
    // so a phone: 50 * 480 / 160 = 150 pixels. 1600x2560 at 320 dpi has a diagonal of about 9.4,
    // so a tablet: 90 * 320 / 160 = 180 pixels. With dpi 0 the result is 90 pixels.
    const float units = diagonal > kTabletMinDiagonal ? kTabletBannerHeight : kPhoneBannerHeight;
    height = units * (knownDpi ? screen.dpi : kDefaultDpi) / kDefaultDpi;
  }
  eng::Log::Info(AdsLog::BannerHeight, "AD MANAGER: Banner Height: " + DoubleText(height));
  return height;
}

// ---------------------------------------------------------------- interstitial

void AdManager::InitializeInterstitialAds() {
  AdsPort* sdk = Sdk();
  if (!sdk) return;
  AdsPort::InterstitialCallbacks callbacks;
  callbacks.onLoaded = [this](const std::string&) { OnInterstitialLoaded(); };
  callbacks.onLoadFailed = [this](const std::string&) { OnInterstitialLoadFailed(); };
  callbacks.onDisplayFailed = [this](const std::string&) { OnInterstitialDisplayFailed(); };
  callbacks.onDisplayed = [this](const std::string&) { OnInterstitialDisplayed(); };
  callbacks.onHidden = [this](const std::string&) { OnInterstitialHidden(); };
  callbacks.onClicked = [this](const std::string&) { OnInterstitialClicked(); };
  // Callbacks go in before the first load so that its result is heard. They are installed even
  // when the unit id is empty; only the load is skipped then.
  sdk->SubscribeInterstitial(std::move(callbacks));
  if (!InterstitialUnitId().empty()) LoadInterstitial();
}

void AdManager::LoadInterstitial() {
  const std::string& unit = InterstitialUnitId();
  if (unit.empty()) {
    eng::Log::Error(AdsLog::InterstitialUnitEmptyOnLoad, "Interstitial Ad Unit is Empty!");
    return;
  }
  if (AdsPort* sdk = Sdk()) sdk->LoadInterstitial(unit);
}

void AdManager::OnInterstitialLoaded() {
  eng::Log::Info(AdsLog::InterstitialLoaded, "ADS MANAGER: Interstitial is loaded.");
  OnInterstitialAdAvailableEvent.Invoke();
}

void AdManager::OnInterstitialLoadFailed() {
  eng::Log::Info(AdsLog::InterstitialLoadFailed, "ADS MANAGER: Interstitial is failed to load.");
  // This Invoke is the component's delayed call, not a callback list's. Each further failure
  // schedules the next attempt, so retries go on until a load succeeds.
  Invoke([this] { LoadInterstitial(); }, kLoadRetryDelay);
}

void AdManager::OnInterstitialDisplayFailed() {
  eng::Log::Info(AdsLog::InterstitialDisplayFailed,
                 "ADS MANAGER: Interstitial is failed to display.");
  // Nothing was seen, so m_adsLastSeen stays as it was and the pacing span does not start again.
  // Listeners are still called, because whoever requested the advert is waiting to continue.
  LoadInterstitial();
  OnInterstitialDisplayedEvent.Invoke();
}

void AdManager::OnInterstitialDisplayed() {
  eng::Log::Info(AdsLog::InterstitialDisplayed, "ADS MANAGER: Interstitial is displayed.");
  // The span counts from the moment the advert appears, not from its close. It is stamped before
  // the listeners run, so one that asks for another interstitial at once is already held back by
  // pacing.
  m_adsLastSeen = UtcNow();
  OnInterstitialDisplayedEvent.Invoke();
  // Copied once so that both reports name the same placement even if a listener of the first
  // changes CurrentPlacement.
  const std::string placement = CurrentPlacement;
  EventManager::TriggerEvent(GameEvent::INTERSTITIAL_ADS_WATCHED, EventArgs{placement});
  EventManager::TriggerEvent(GameEvent::VIDEO_ADS_WATCHED,
                             EventArgs{"interstitial", placement, ""});
}

void AdManager::OnInterstitialHidden() {
  eng::Log::Info(AdsLog::InterstitialHidden, "ADS MANAGER: Interstitial is hidden.");
  // The shown advert is spent, so the next is fetched now. Listeners are not called here, as they
  // already were when it was displayed.
  LoadInterstitial();
}

void AdManager::OnInterstitialClicked() {
  eng::Log::Info(AdsLog::InterstitialClicked, "ADS MANAGER: Interstitial is clicked.");
}

void AdManager::ShowInterstitialAd() {
  // The checks run from permanent to momentary reasons, and the first that applies is logged. Each
  // refusal falls through to the Invoke at the end, so listeners may run before this method
  // returns; add them before calling.
  if (DisableNonRewardedAd()) {
    eng::Log::Warning(AdsLog::AdsPurchased, "ADS Manager: Ads are Purchased!");
  } else if (InterstitialUnitId().empty() || engine().app.isEditor) {
    eng::Log::Warning(AdsLog::InterstitialUnitEmpty, "ADS Manager: Interstitial AD UNIT is empty!");
  } else if (!InterstitialAdsTimeIsOver()) {
    eng::Log::Warning(AdsLog::InterstitialTimeNotOver,
                      "ADS Manager: Interstitial ADs time isn't over!");
  } else if (!IsInterstitialAdsAvailable()) {
    eng::Log::Warning(AdsLog::InterstitialNotReady, "ADS Manager: Interstitial is not ready!");
  } else {
    eng::Log::Info(AdsLog::InterstitialShown, "ADS MANAGER: Time: " + eng::FormatIso8601(UtcNow()));
    // Sdk() needs no null check here, because IsInterstitialAdsAvailable has just returned true.
    Sdk()->ShowInterstitial(InterstitialUnitId());
    return;
  }
  OnInterstitialDisplayedEvent.Invoke();
}

// ---------------------------------------------------------------- rewarded

void AdManager::InitializeRewardedAds() {
  AdsPort* sdk = Sdk();
  if (!sdk || RewardUnitId().empty()) return;
  AdsPort::RewardedCallbacks callbacks;
  callbacks.onLoaded = [this](const std::string&) { OnRewardedAdLoaded(); };
  callbacks.onLoadFailed = [this](const std::string&) { OnRewardedAdLoadFailed(); };
  callbacks.onDisplayFailed = [this](const std::string&) { OnRewardedAdDisplayFailed(); };
  // Unused notifications get empty lambdas rather than being left unset, since calling an empty
  // std::function throws.
  callbacks.onDisplayed = [](const std::string&) {};
  callbacks.onClicked = [](const std::string&) {};
  callbacks.onHidden = [this](const std::string&) { OnRewardedAdHidden(); };
  callbacks.onRewardReceived = [this](const std::string&) { OnRewardedAdReceivedReward(); };
  sdk->SubscribeRewarded(std::move(callbacks));
  LoadRewardedAd();
}

// Has no check for an empty unit id: the first call and the callbacks that repeat it all lie
// behind the check in InitializeRewardedAds.
void AdManager::LoadRewardedAd() {
  if (AdsPort* sdk = Sdk()) sdk->LoadRewarded(RewardUnitId());
}

void AdManager::OnRewardedAdLoaded() {
  EventManager::TriggerEvent(GameEvent::REWARDED_VIDEO_LOADED);
  OnRewardAdAvailableEvent.Invoke();
}

void AdManager::OnRewardedAdLoadFailed() {
  Invoke([this] { LoadRewardedAd(); }, kLoadRetryDelay);
}

void AdManager::OnRewardedAdDisplayFailed() {
  LoadRewardedAd();
  // No close follows a display failure, so this is the request's only outcome.
  ReportRewardFailed();
}

void AdManager::OnRewardedAdHidden() {
  LoadRewardedAd();
  ReportRewardFailed();
}

void AdManager::OnRewardedAdReceivedReward() {
  EventManager::TriggerEvent(GameEvent::REWARDED_VIDEO_SUCCESS);
  const std::string placement = CurrentPlacement;
  EventManager::TriggerEvent(GameEvent::VIDEO_ADS_WATCHED,
                             EventArgs{"reward", placement, "success"});
  EventManager::TriggerEvent(GameEvent::REWARD_VIDEO_ADS_WATCHED, EventArgs{placement, "success"});
  // Called after the bus reports, so a handler that sets CurrentPlacement for a new request cannot
  // alter what is reported for this one.
  OnRewardDisplayedEvent.Invoke(true);
  m_adsLastSeen = UtcNow();
}

// Handlers come last for the same reason as on success: both reports are out, with one copied
// placement, before feature code can start another request.
void AdManager::ReportRewardFailed() {
  const std::string placement = CurrentPlacement;
  EventManager::TriggerEvent(GameEvent::VIDEO_ADS_WATCHED,
                             EventArgs{"reward", placement, "failed"});
  EventManager::TriggerEvent(GameEvent::REWARD_VIDEO_ADS_WATCHED, EventArgs{placement, "failed"});
  OnRewardDisplayedEvent.Invoke(false);
}

void AdManager::ShowRewardAd() {
  if (engine().app.isEditor) {
    // In the editor the reward is granted at once, with no advert and no bus report, so reward
    // flows can be exercised there.
    OnRewardDisplayedEvent.Invoke(true);
    return;
  }
  if (RewardUnitId().empty()) {
    eng::Log::Warning(AdsLog::RewardUnitEmpty, "ADS Manager: Reward AD UNIT is empty!");
    // A missing unit id tells only the handlers; a request that was merely not ready goes through
    // ReportRewardFailed and reaches analytics too. In both cases the handler runs before this
    // method returns, so it and CurrentPlacement must be set beforehand.
    OnRewardDisplayedEvent.Invoke(false);
    return;
  }
  AdsPort* sdk = Sdk();
  if (sdk && sdk->IsRewardedReady(RewardUnitId())) {
    sdk->ShowRewarded(RewardUnitId());
    return;
  }
  eng::Log::Warning(AdsLog::RewardNotReady, "ADS Manager: Reward is not ready!");
  ReportRewardFailed();
}

// ---------------------------------------------------------------- banner

void AdManager::InitializeBannerAds() {
  AdsPort* sdk = Sdk();
  if (!sdk || BannerUnitId().empty()) return;
  AdsPort::BannerCallbacks callbacks;
  callbacks.onLoaded = [this](const std::string&) { OnBannerLoaded(); };
  callbacks.onLoadFailed = [this](const std::string&) { OnBannerLoadFailed(); };
  // Must precede CreateBanner: the banner starts loading by itself once created, and
  // m_bannerIsLoaded is set only through these callbacks.
  sdk->SubscribeBanner(std::move(callbacks));
  sdk->CreateBanner(BannerUnitId());
}

void AdManager::OnBannerLoaded() {
  eng::Log::Warning(AdsLog::BannerLoaded, "ADS Manager: Banner is loaded!");
  m_bannerIsLoaded = true;
  EventManager::TriggerEvent(GameEvent::BANNER_ADS_RELOADED);
}

void AdManager::OnBannerLoadFailed() {
  eng::Log::Warning(AdsLog::BannerLoadFailed, "ADS Manager: Banner load is failed!");
  // Schedules no retry, unlike the other two kinds. ShowBanner refuses from here until a later
  // OnBannerLoaded sets the flag again.
  m_bannerIsLoaded = false;
}

eng::Routine AdManager::WaitAndLoadBanner() {
  while (!m_bannerIsLoaded) co_await eng::WaitForSeconds{kBannerCheckInterval};
  // Reached once, after the first poll that finds a loaded banner. Being unforced, it shows
  // nothing during a tutorial, and the routine then ends; a later ShowBanner call has to bring the
  // banner up.
  ShowBanner(false);
}

void AdManager::ShowBanner(bool forced) {
  if (DisableNonRewardedAd()) {
    eng::Log::Warning(AdsLog::AdsPurchased, "ADS Manager: Ads are Purchased!");
    RefuseBanner();
    return;
  }
  if (BannerUnitId().empty() || engine().app.isEditor) {
    eng::Log::Warning(AdsLog::BannerUnitEmpty, "ADS Manager: Banner AD UNIT is empty!");
    RefuseBanner();
    return;
  }
  if (!m_bannerIsLoaded) {
    eng::Log::Error(AdsLog::BannerNotLoaded, "ADS MANAGER: Banner isn't loaded!");
    RefuseBanner();
    return;
  }
  const GameController* controller = GameController::Instance();
  // A missing controller counts as no tutorial. Unlike the refusals above, this branch clears the
  // flag without calling OnBannerShownEvent, so listeners hear nothing.
  if (controller && controller->TutorialIsActive() && !forced) {
    eng::Log::Info(AdsLog::BannerNotLoadedInTutorial,
                   "ADS MANAGER: Banner isn't loaded! Tutorial is active!");
    m_bannerIsShown = false;
    return;
  }
  // Set ahead of the event and the callbacks, so listeners that read BannerIsShown see the new
  // state.
  m_bannerIsShown = true;
  if (AdsPort* sdk = Sdk()) sdk->ShowBanner(BannerUnitId());
  EventManager::TriggerEvent(GameEvent::BANNER_ADS_SHOWN);
  OnBannerShownEvent.Invoke(true);
  eng::Log::Warning(AdsLog::BannerShown, "ADS Manager: Banner load is shown!");
}

// Common end of the ShowBanner refusals. It updates the flag and the listeners but does not tell
// the SDK to hide anything; that is HideBanner's work.
void AdManager::RefuseBanner() {
  m_bannerIsShown = false;
  OnBannerShownEvent.Invoke(false);
}

// Does not check whether a banner is up, so each call sends the bus event and a false to the
// listeners, even when repeated.
void AdManager::HideBanner() {
  m_bannerIsShown = false;
  if (AdsPort* sdk = Sdk()) sdk->HideBanner(BannerUnitId());
  EventManager::TriggerEvent(GameEvent::BANNER_ADS_HIDED);
  OnBannerShownEvent.Invoke(false);
  eng::Log::Warning(AdsLog::BannerHidden, "ADS Manager: Banner load is hided!");
}

// ---------------------------------------------------------------- helpers

AdsPort* AdManager::Sdk() const {
  AdsPort* sdk = engine().FindSys<AdsPort>();
  // Warns once per manager, as this lookup runs on nearly every advert operation. The flag is
  // mutable so that the method can stay const.
  if (!sdk && !m_warnedNoSdk) {
    m_warnedNoSdk = true;
    eng::Log::Warning(AdsLog::NoSdk, "ADS MANAGER: no ads SDK is installed; adverts stay off");
  }
  return sdk;
}

const GameSettings& AdManager::Settings() {
  // Static so that the returned reference stays valid when the settings resource cannot be loaded;
  // callers then work with the default values.
  static const GameSettings kDefaults;
  const GameSettings* settings =
      engine().Sys<eng::Resources>().Load<GameSettings>(GameSettings::kResourceName);
  return settings ? *settings : kDefaults;
}

const std::string& AdManager::InterstitialUnitId() {
  // Cached once non-empty; an empty id is looked up again on every call, so one that becomes
  // available later is still picked up. The two getters below work the same way.
  if (m_interstitialAdUnitId.empty()) m_interstitialAdUnitId = Settings().AdUnitIDInterstitial();
  return m_interstitialAdUnitId;
}

const std::string& AdManager::RewardUnitId() {
  if (m_rewardAdUnitId.empty()) m_rewardAdUnitId = Settings().AdUnitIDReward();
  return m_rewardAdUnitId;
}

const std::string& AdManager::BannerUnitId() {
  if (m_bannerAdUnitId.empty()) m_bannerAdUnitId = Settings().AdUnitIDBanner();
  return m_bannerAdUnitId;
}

eng::WallTime AdManager::UtcNow() const {
  // The manager takes its time stamps and its elapsed time from this one clock, which keeps them
  // comparable.
  return engine().clock().UtcNow();
}

}  // namespace game
