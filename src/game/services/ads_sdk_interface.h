// AdsPort: the narrow view of the ads mediation SDK that the ad manager uses, and nothing more.
//
// The game never includes a platform header; the app installs an implementation as an engine
// system (engine.InstallSys<AdsPort>(...)) and the ad manager finds it with
// engine().FindSys<AdsPort>(). Without one installed, no advert ever loads or shows.
//
// Operations: set the key and start initialisation; load / is-ready / show for an interstitial and
// a rewarded unit; create (bottom centre) / show / hide a banner; the banner height in pixels for
// a screen. Notifications are plain callbacks, one set per advert kind, set with Subscribe* and
// dropped with Unsubscribe* (a second Subscribe replaces the first). Each callback gets the unit
// id it is about; the SDK's advert and error details are not passed on, since the game ignores
// them.
//
// Promises an implementation keeps: callbacks are called on the main thread and never from inside
// the call that started the operation (so a handler may call the port again); once a set is
// unsubscribed none of its callbacks is called again, even by a delivery already under way.
#pragma once

#include <functional>
#include <string>

#include "engine/engine.h"

namespace game {

class AdsPort : public eng::System {
 public:
  eng::SystemOrder order() const override { return eng::SystemOrder::Services; }
  using UnitCallback = std::function<void(const std::string& unitId)>;

  struct InterstitialCallbacks {
    UnitCallback onLoaded;
    UnitCallback onLoadFailed;
    UnitCallback onDisplayFailed;
    UnitCallback onDisplayed;
    UnitCallback onHidden;
    UnitCallback onClicked;
  };
  struct RewardedCallbacks {
    UnitCallback onLoaded;
    UnitCallback onLoadFailed;
    UnitCallback onDisplayFailed;
    UnitCallback onDisplayed;
    UnitCallback onClicked;
    UnitCallback onHidden;
    UnitCallback onRewardReceived;
  };
  struct BannerCallbacks {
    UnitCallback onLoaded;
    UnitCallback onLoadFailed;
  };

  using eng::System::System;

  // ---- initialisation ----
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void InitializeSdk() = 0;
  virtual void SubscribeInitialized(std::function<void()> onInitialized) = 0;
  virtual void UnsubscribeInitialized() = 0;

  // ---- interstitial ----
  virtual void LoadInterstitial(const std::string& unitId) = 0;
  virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
  virtual void ShowInterstitial(const std::string& unitId) = 0;
  virtual void SubscribeInterstitial(InterstitialCallbacks callbacks) = 0;
  virtual void UnsubscribeInterstitial() = 0;

  // ---- rewarded ----
  virtual void LoadRewarded(const std::string& unitId) = 0;
  virtual bool IsRewardedReady(const std::string& unitId) const = 0;
  virtual void ShowRewarded(const std::string& unitId) = 0;
  virtual void SubscribeRewarded(RewardedCallbacks callbacks) = 0;
  virtual void UnsubscribeRewarded() = 0;

  // ---- banner ----
  // Creates the banner at the bottom centre; it loads by itself and stays hidden until shown.
  virtual void CreateBanner(const std::string& unitId) = 0;
  virtual void ShowBanner(const std::string& unitId) = 0;
  virtual void HideBanner(const std::string& unitId) = 0;
  virtual void SubscribeBanner(BannerCallbacks callbacks) = 0;
  virtual void UnsubscribeBanner() = 0;
  // Height of the banner in screen pixels on a screen of this size and dpi.
  virtual float BannerHeightPixels(int screenWidth, int screenHeight, float dpi) const = 0;
};

}  // namespace game
