/*
 * Passes the game's advert calls to the SDK and brings the SDK's notifications back as plain game
 * callbacks. Every listener added goes through one helper, which files a remover for it in the
 * list of its advert kind. Subscribing, unsubscribing and destruction all run those removers, so
 * the lists and the SDK's listeners stay in step. Loading, showing and readiness queries keep no
 * state here.
 */
#include "app/ads_adapter.h"

#include <utility>

namespace app {

// Keeps a reference to the SDK without owning it, and adds no listener until a Subscribe call.
AdsAdapter::AdsAdapter(eng::Engine& engine, platform::AdsSdk& sdk)
    : game::AdsPort(engine), sdk_(sdk) {}

// The lists would only drop their removers when destroyed, not call them. They have to be run
// here, while the SDK's notifications still exist.
AdsAdapter::~AdsAdapter() {
  RemoveAll(initialized_);
  RemoveAll(interstitial_);
  RemoveAll(rewarded_);
  RemoveAll(banner_);
}

// Runs each remover, then empties the list, so a second call does nothing and no listener is
// removed twice.
void AdsAdapter::RemoveAll(Subscriptions& subscriptions) {
  for (Subscription& s : subscriptions)
    if (s.remove) s.remove();
  subscriptions.clear();
}

// Adds one listener and files the way to undo it. The type of `note` differs from one notification
// to the next; wrapping the removal in a function without arguments lets one list hold them all.
template <class Note, class Fn>
void AdsAdapter::Subscribe(Subscriptions& into, Note& note, Fn fn) {
  const platform::SubscriptionId id = note.AddListener(std::move(fn));
  // Id 0 means there is nothing to remove, so it gets no entry. The remover keeps the address of
  // `note`, which must therefore be the SDK's own member and not a copy.
  if (id != 0) into.push_back(Subscription{[&note, id] { note.RemoveListener(id); }});
}

namespace {

// The SDK's notifications carry the unit id first and advert details after it; the game keeps
// only the unit id. An empty game callback subscribes nothing.
template <class... Rest>
auto UnitOnly(const game::AdsPort::UnitCallback& callback) {
  // The callback is copied into the listener, which outlives this call. `Rest` cannot be deduced
  // from the callback, so each use names the arguments that follow the unit id in that
  // notification.
  return [callback](const std::string& unitId, Rest...) { callback(unitId); };
}

}  // namespace

// ---------------------------------------------------------------- initialisation

void AdsAdapter::SetSdkKey(const std::string& key) {
  sdk_.SetSdkKey(key);
}

void AdsAdapter::InitializeSdk() {
  sdk_.Initialize();
}

void AdsAdapter::SubscribeInitialized(std::function<void()> onInitialized) {
  // Runs before the empty check, so passing an empty function leaves no handler behind.
  RemoveAll(initialized_);
  if (!onInitialized) return;
  Subscribe(initialized_, sdk_.onInitialized,
            [fn = std::move(onInitialized)](const platform::SdkConfiguration&) { fn(); });
}

void AdsAdapter::UnsubscribeInitialized() {
  RemoveAll(initialized_);
}

// ---------------------------------------------------------------- interstitial

void AdsAdapter::LoadInterstitial(const std::string& unitId) {
  sdk_.LoadInterstitial(unitId);
}

bool AdsAdapter::IsInterstitialReady(const std::string& unitId) const {
  return sdk_.IsInterstitialReady(unitId);
}

void AdsAdapter::ShowInterstitial(const std::string& unitId) {
  sdk_.ShowInterstitial(unitId);
}

void AdsAdapter::SubscribeInterstitial(InterstitialCallbacks c) {
  using platform::AdError;
  using platform::AdInfo;
  // Without this a second subscription would add to the first, and each event would reach the game
  // twice.
  RemoveAll(interstitial_);
  // Has to be a reference: listeners added to a copy would never hear the SDK.
  platform::InterstitialAdEvents& e = sdk_.interstitialEvents;
  if (c.onLoaded) Subscribe(interstitial_, e.onLoaded, UnitOnly<const AdInfo&>(c.onLoaded));
  if (c.onLoadFailed)
    Subscribe(interstitial_, e.onLoadFailed, UnitOnly<const AdError&>(c.onLoadFailed));
  if (c.onDisplayFailed)
    Subscribe(interstitial_, e.onDisplayFailed,
              UnitOnly<const AdError&, const AdInfo&>(c.onDisplayFailed));
  if (c.onDisplayed)
    Subscribe(interstitial_, e.onDisplayed, UnitOnly<const AdInfo&>(c.onDisplayed));
  if (c.onHidden) Subscribe(interstitial_, e.onHidden, UnitOnly<const AdInfo&>(c.onHidden));
  if (c.onClicked) Subscribe(interstitial_, e.onClicked, UnitOnly<const AdInfo&>(c.onClicked));
}

void AdsAdapter::UnsubscribeInterstitial() {
  RemoveAll(interstitial_);
}

// ---------------------------------------------------------------- rewarded

void AdsAdapter::LoadRewarded(const std::string& unitId) {
  sdk_.LoadRewarded(unitId);
}

bool AdsAdapter::IsRewardedReady(const std::string& unitId) const {
  return sdk_.IsRewardedReady(unitId);
}

void AdsAdapter::ShowRewarded(const std::string& unitId) {
  sdk_.ShowRewarded(unitId);
}

void AdsAdapter::SubscribeRewarded(RewardedCallbacks c) {
  using platform::AdError;
  using platform::AdInfo;
  using platform::AdReward;
  // Clears only the rewarded list; interstitial and banner handlers stay as they are.
  RemoveAll(rewarded_);
  platform::RewardedAdEvents& e = sdk_.rewardedEvents;
  if (c.onLoaded) Subscribe(rewarded_, e.onLoaded, UnitOnly<const AdInfo&>(c.onLoaded));
  if (c.onLoadFailed)
    Subscribe(rewarded_, e.onLoadFailed, UnitOnly<const AdError&>(c.onLoadFailed));
  if (c.onDisplayFailed)
    Subscribe(rewarded_, e.onDisplayFailed,
              UnitOnly<const AdError&, const AdInfo&>(c.onDisplayFailed));
  if (c.onDisplayed) Subscribe(rewarded_, e.onDisplayed, UnitOnly<const AdInfo&>(c.onDisplayed));
  if (c.onClicked) Subscribe(rewarded_, e.onClicked, UnitOnly<const AdInfo&>(c.onClicked));
  if (c.onHidden) Subscribe(rewarded_, e.onHidden, UnitOnly<const AdInfo&>(c.onHidden));
  // The reward details are dropped too, so the game's handler learns which unit paid out and
  // nothing of what the SDK reported as the reward.
  if (c.onRewardReceived)
    Subscribe(rewarded_, e.onRewardReceived,
              UnitOnly<const AdReward&, const AdInfo&>(c.onRewardReceived));
}

void AdsAdapter::UnsubscribeRewarded() {
  RemoveAll(rewarded_);
}

// ---------------------------------------------------------------- banner

void AdsAdapter::CreateBanner(const std::string& unitId) {
  // The game's port has no say in the position: every banner is created at the bottom centre.
  sdk_.CreateBanner(unitId, platform::BannerPosition::BottomCenter);
}

void AdsAdapter::ShowBanner(const std::string& unitId) {
  sdk_.ShowBanner(unitId);
}

void AdsAdapter::HideBanner(const std::string& unitId) {
  sdk_.HideBanner(unitId);
}

void AdsAdapter::SubscribeBanner(BannerCallbacks c) {
  using platform::AdError;
  using platform::AdInfo;
  RemoveAll(banner_);
  platform::BannerAdEvents& e = sdk_.bannerEvents;
  if (c.onLoaded) Subscribe(banner_, e.onLoaded, UnitOnly<const AdInfo&>(c.onLoaded));
  if (c.onLoadFailed) Subscribe(banner_, e.onLoadFailed, UnitOnly<const AdError&>(c.onLoadFailed));
}

void AdsAdapter::UnsubscribeBanner() {
  RemoveAll(banner_);
}

float AdsAdapter::BannerHeightPixels(int screenWidth, int screenHeight, float dpi) const {
  // Computed by a static function of the SDK class from the given screen alone, so it needs no
  // banner to exist.
  return platform::AdsSdk::BannerHeightPixels(screenWidth, screenHeight, dpi);
}

}  // namespace app
