// AdsAdapter: the game's AdsPort over the simulated ads mediation SDK (platform::AdsSdk).
//
// Install it on the engine of a run:
//   engine.InstallSys<game::AdsPort>(std::make_unique<app::AdsAdapter>(engine, services.ads()));
// The SDK must outlive the adapter (both live as long as one run). Each Subscribe* replaces the
// handlers of its advert kind and Unsubscribe* removes them from the SDK's notifications, so a
// destroyed ad manager is never called back; the SDK's advert and error details are dropped, the
// unit id is passed on. Notifications arrive from AdsSdk::Pump on the main thread.
#pragma once

#include <vector>

#include "game/services/ads_sdk_interface.h"
#include "platform/ads/ads_sdk.h"

namespace app {

class AdsAdapter final : public game::AdsPort {
 public:
  AdsAdapter(eng::Engine& engine, platform::AdsSdk& sdk);
  ~AdsAdapter() override;

  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  void SubscribeInitialized(std::function<void()> onInitialized) override;
  void UnsubscribeInitialized() override;

  void LoadInterstitial(const std::string& unitId) override;
  bool IsInterstitialReady(const std::string& unitId) const override;
  void ShowInterstitial(const std::string& unitId) override;
  void SubscribeInterstitial(InterstitialCallbacks callbacks) override;
  void UnsubscribeInterstitial() override;

  void LoadRewarded(const std::string& unitId) override;
  bool IsRewardedReady(const std::string& unitId) const override;
  void ShowRewarded(const std::string& unitId) override;
  void SubscribeRewarded(RewardedCallbacks callbacks) override;
  void UnsubscribeRewarded() override;

  void CreateBanner(const std::string& unitId) override;
  void ShowBanner(const std::string& unitId) override;
  void HideBanner(const std::string& unitId) override;
  void SubscribeBanner(BannerCallbacks callbacks) override;
  void UnsubscribeBanner() override;
  float BannerHeightPixels(int screenWidth, int screenHeight, float dpi) const override;

 private:
  // One SDK subscription: the notification it was added to and its id, for removal.
  struct Subscription {
    std::function<void()> remove;
  };
  using Subscriptions = std::vector<Subscription>;
  static void RemoveAll(Subscriptions& subscriptions);
  template <class Note, class Fn>
  void Subscribe(Subscriptions& into, Note& note, Fn fn);

  platform::AdsSdk& sdk_;
  Subscriptions initialized_;
  Subscriptions interstitial_;
  Subscriptions rewarded_;
  Subscriptions banner_;
};

}  // namespace app
