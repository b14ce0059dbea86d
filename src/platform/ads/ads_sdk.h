// AdsSdk: the simulated ads mediation SDK the ad manager talks to.
//
// It offers what a phone's mediation SDK offers the game and nothing more: set the key and
// initialise; load / is-ready / show for interstitial and rewarded units; create / show / hide a
// banner; and the notifications of each format. Adverts are identified by unit id; a unit id
// belongs to the format it was first used with.
//
// Promises:
// - Every notification is delivered from Pump() on the main thread, never from inside the call
//   that started the operation (a refused Show reports its display failure on the next Pump).
// - Timing comes from the clock passed in (real seconds since start): initialisation completes
//   initDelay after Initialize, a load resolves loadDelay after it started. Whether a load finds
//   an advert is drawn from a generator seeded with config.seed, so one seed and one sequence of
//   calls give one sequence of outcomes.
// - A failed banner load is retried by the SDK itself after bannerRetryDelay; interstitial and
//   rewarded loads are retried only when the game loads again.
// - A shown rewarded advert reports its reward only when it is watched to the end, and always
//   before its hidden notification.
//
// Automation and the desktop frontend steer it: ForceReady / ForceFail decide a unit's current
// (or next) load at once; EndShowing ends the advert on screen; Showing() is what the advert
// overlay draws; SetAutoFinish makes a shown advert end as watched after N seconds by itself
// (interactive play), unless the overlay's close button calls EndShowing(ClosedEarly) first.
//
// The clock must outlive the SDK. Handlers must not destroy the SDK while it is pumping.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/random.h"
#include "platform/ads/ads_types.h"
#include "platform/ads/delivery_queue.h"
#include "platform/ads/notification.h"

namespace platform {

// Notifications of interstitial units. Each carries the unit id first.
struct InterstitialAdEvents {
  Notification<const std::string&, const AdInfo&> onLoaded;
  Notification<const std::string&, const AdError&> onLoadFailed;
  Notification<const std::string&, const AdInfo&> onDisplayed;
  Notification<const std::string&, const AdError&, const AdInfo&> onDisplayFailed;
  Notification<const std::string&, const AdInfo&> onClicked;
  Notification<const std::string&, const AdInfo&> onHidden;
};

// Notifications of rewarded units: the interstitial set plus the reward.
struct RewardedAdEvents {
  Notification<const std::string&, const AdInfo&> onLoaded;
  Notification<const std::string&, const AdError&> onLoadFailed;
  Notification<const std::string&, const AdInfo&> onDisplayed;
  Notification<const std::string&, const AdError&, const AdInfo&> onDisplayFailed;
  Notification<const std::string&, const AdInfo&> onClicked;
  Notification<const std::string&, const AdInfo&> onHidden;
  Notification<const std::string&, const AdReward&, const AdInfo&> onRewardReceived;
};

struct BannerAdEvents {
  Notification<const std::string&, const AdInfo&> onLoaded;
  Notification<const std::string&, const AdError&> onLoadFailed;
};

class AdsSdk {
 public:
  explicit AdsSdk(const eng::Clock& clock, AdsSimulationConfig config = {});
  AdsSdk(const AdsSdk&) = delete;
  AdsSdk& operator=(const AdsSdk&) = delete;

  // ---- the SDK's operations ----
  void SetSdkKey(std::string key);
  // Starts initialisation; onInitialized follows after initDelay. Without a key it logs an error
  // and never completes. Calling it again once initialised reports onInitialized again.
  void Initialize();
  bool IsInitialized() const { return initialized_; }

  void LoadInterstitial(const std::string& unitId);
  bool IsInterstitialReady(const std::string& unitId) const;
  void ShowInterstitial(const std::string& unitId);

  void LoadRewarded(const std::string& unitId);
  bool IsRewardedReady(const std::string& unitId) const;
  void ShowRewarded(const std::string& unitId);

  // Creates the banner and starts loading it; it stays hidden until ShowBanner. Creating it
  // again moves it and keeps its advert.
  void CreateBanner(const std::string& unitId, BannerPosition position);
  // Show before the banner has loaded is remembered: it appears once loaded.
  void ShowBanner(const std::string& unitId);
  void HideBanner(const std::string& unitId);
  // Banner height in screen pixels: 50 density-independent units on phones, 90 on tablets
  // (diagonal over 6.5 inches), at dpi / 160 pixels per unit; a dpi of 0 counts as 160 pixels
  // per unit and as a tablet.
  static float BannerHeightPixels(int screenWidth, int screenHeight, float dpi);

  // ---- notifications (subscribe with Add, unsubscribe with Remove) ----
  Notification<const SdkConfiguration&> onInitialized;
  InterstitialAdEvents interstitialEvents;
  RewardedAdEvents rewardedEvents;
  BannerAdEvents bannerEvents;

  // Delivers every notification that is due; call once per frame on the main thread.
  void Pump();

  // ---- automation and the desktop frontend ----
  // Makes the unit ready at once: a load in flight resolves on the next Pump as loaded; an empty
  // unit of a known format loads at once; for a unit never used the next load will succeed.
  void ForceReady(const std::string& unitId);
  // Makes the unit's load fail with `code`: a load in flight fails on the next Pump; a loaded
  // advert is dropped and reported as a load failure; otherwise the next load fails.
  void ForceFail(const std::string& unitId, AdErrorCode code);
  // Ends the full-screen advert on screen; warns and does nothing when there is none.
  // FailedToDisplay before the displayed report went out replaces it; after it, the display
  // failure follows it and no hidden report comes.
  void EndShowing(ShowOutcome outcome);
  // The player taps the advert on screen (reports onClicked).
  void ClickShowing();
  std::optional<ShowingAd> Showing() const;
  // nullopt (or a value <= 0) switches auto-finish off.
  void SetAutoFinish(std::optional<double> seconds);
  std::optional<double> autoFinish() const { return autoFinish_; }
  // Every created banner, in unit-id order.
  std::vector<BannerView> Banners() const;

  const AdsSimulationConfig& config() const { return config_; }

 private:
  // A forced outcome for the next resolution of a load.
  struct ForcedLoad {
    bool ready = true;
    AdErrorCode code = AdErrorCode::Unspecified;
  };
  enum class LoadState { Empty, Loading, Ready };
  struct Unit {
    std::optional<AdFormat> format;  // unknown until first used
    LoadState state = LoadState::Empty;
    std::uint64_t token = 0;  // bumps invalidate scheduled resolutions and retries
    std::optional<ForcedLoad> forced;
    std::string creativeId;
    bool bannerCreated = false;
    BannerPosition position = BannerPosition::BottomCenter;
    bool visible = false;
  };
  struct OnScreen {
    std::uint64_t id = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    std::string creativeId;
    double shownAt = 0.0;
    bool displayedReported = false;
  };

  double Now() const { return clock_.RealtimeSinceStartup(); }
  // Unit for a format-bound operation; null (after logging) when the id is empty or bound to
  // another format.
  Unit* UnitFor(const std::string& unitId, AdFormat format, const char* operation);
  void StartLoad(const std::string& unitId, AdFormat format);
  void ScheduleResolve(const std::string& unitId, double delay);
  void Resolve(const std::string& unitId, std::uint64_t token);
  void ReportLoadFailed(const std::string& unitId, AdFormat format, AdError error);
  void ScheduleBannerRetry(const std::string& unitId);
  void ShowFullscreen(const std::string& unitId, AdFormat format);
  void ReportDisplayFailed(const std::string& unitId, AdFormat format, AdError error);
  bool IsReady(const std::string& unitId, AdFormat format) const;
  AdInfo InfoOf(const OnScreen& ad) const;

  const eng::Clock& clock_;
  AdsSimulationConfig config_;
  eng::Random random_;
  DeliveryQueue queue_;
  std::string sdkKey_;
  bool initializing_ = false;
  bool initialized_ = false;
  std::map<std::string, Unit> units_;
  std::optional<OnScreen> onScreen_;
  std::set<std::uint64_t> cancelledDisplays_;  // shows that failed before their displayed report
  std::uint64_t lastShowId_ = 0;
  std::uint64_t lastCreative_ = 0;
  std::optional<double> autoFinish_;
};

}  // namespace platform
