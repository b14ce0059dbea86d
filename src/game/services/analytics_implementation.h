// AnalyticsImplementation: records each analytics operation as one custom event of the analytics
// service (AnalyticsPort), with a fixed name and string parameters taken from the bus event.
//
// Parameter rules:
//  - Events without parameters ignore whatever array they get and send no parameter map.
//  - The level events (new rocket level, the three boosters) need element 0 and the new phase
//    needs elements 0 and 1; otherwise an error "ZENTA ANALYTICS: ..." is logged and nothing is
//    sent, never a half-filled event.
//  - The six advert events need an array (else an error and nothing is sent) and send the
//    elements that are present, in order, stopping at the first missing one (so an empty array
//    sends an empty map).
// Values are sent exactly as they arrived (numbers stay their decimal text). Without an
// AnalyticsPort installed the events are dropped, with one warning the first time.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "game/services/analytics_base.h"
#include "game/services/analytics_port.h"

namespace game {

class AnalyticsImplementation : public AnalyticsBase {
 public:
  // Nothing to prepare: the service needs no set-up from the game.
  void Setup() override {}
  void RegisterNewPhase(const EventArgs* parameters) override;
  void RegisterNewCastle(const EventArgs* parameters) override;
  void RegisterNewRocketLevel(const EventArgs* parameters) override;
  void RegisterAdSuccess(const EventArgs* parameters) override;
  void RegisterLaserBusterEvent(const EventArgs* parameters) override;
  void RegisterRocketBusterEvent(const EventArgs* parameters) override;
  void RegisterEarningBusterEvent(const EventArgs* parameters) override;
  void RegisterDpsBoostForAdPressed(const EventArgs* parameters) override;
  void RegisterDpsBoostForAdSuccess(const EventArgs* parameters) override;
  void RegisterDpsBoostForAdFail(const EventArgs* parameters) override;
  void RegisterLaunchTimeBoostForAdPressed(const EventArgs* parameters) override;
  void RegisterLaunchTimeBoostForAdSuccess(const EventArgs* parameters) override;
  void RegisterLaunchTimeBoostForAdFail(const EventArgs* parameters) override;
  void RegisterDoubleOfflineRewardPressed(const EventArgs* parameters) override;
  void RegisterDoubleOfflineRewardSuccess(const EventArgs* parameters) override;
  void RegisterDoubleOfflineRewardFail(const EventArgs* parameters) override;
  void RegisterRocketForAdPressed(const EventArgs* parameters) override;
  void RegisterRocketForAdSuccess(const EventArgs* parameters) override;
  void RegisterRocketForAdFail(const EventArgs* parameters) override;
  void RegisterOfflineRewardForCrystal(const EventArgs* parameters) override;
  void RegisterBuyRocketForCrystals(const EventArgs* parameters) override;
  void RegisterBannerReloadedEvent(const EventArgs* parameters) override;
  void RegisterBannerShownEvent(const EventArgs* parameters) override;
  void RegisterBannerHidedEvent(const EventArgs* parameters) override;
  void RegisterInterstitialAdsWatchedEvent(const EventArgs* parameters) override;
  void RegisterInterstitialAdsStartedEvent(const EventArgs* parameters) override;
  void RegisterRewardVideoAdsWatchedEvent(const EventArgs* parameters) override;
  void RegisterRewardVideoAdsStartedEvent(const EventArgs* parameters) override;
  void RegisterVideoAdsWatchedEvent(const EventArgs* parameters) override;
  void RegisterVideoAdsStartedEvent(const EventArgs* parameters) override;

 private:
  void Send(const std::string& name, const std::optional<AnalyticsPort::Params>& params);
  // "level" = element 0, or the error `what` when there is no element 0.
  void SendLevel(const char* name, const EventArgs* parameters, const char* what);
  // The advert events: parameter names matched to the elements present, in order.
  void SendAdvert(const char* name, const EventArgs* parameters,
                  std::initializer_list<const char*> names, const char* what);

  bool m_warnedNoService = false;
};

}  // namespace game
