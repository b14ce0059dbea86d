/*
 * Connects the event bus to the abstract recording operations of the analytics layer. Awake ties
 * each recorded event to a Register operation, and the bus then calls the concrete class's
 * override with the event's parameters. Start calls Setup later, so an event sent in between can
 * reach a Register operation before Setup has run. A derived class that overrides Awake or Start
 * must call the version here, or the subscriptions or Setup are lost.
 */
#include "game/services/analytics_base.h"

#include "game/core/event_manager.h"

namespace game {

void AnalyticsBase::Awake() {
  using E = GameEvent;
  using B = AnalyticsBase;
  // The order of subscription is part of the contract: where one event has two handlers, the
  // feature's own event is recorded before "rewarded_shown".
  const auto listen = [this](E event, void (B::*handler)(const EventArgs*)) {
    // The handlers are pointers to virtual methods, so calling one runs the concrete class's
    // override although the table names the base.
    EventManager::StartListening(event, Listener(this, handler));
  };
  listen(E::CASTLE_NEW_PHASE, &B::RegisterNewPhase);
  listen(E::NEW_CASTLE, &B::RegisterNewCastle);
  listen(E::NEW_ROCKET_LEVEL, &B::RegisterNewRocketLevel);
  listen(E::DPS_BOOST_FOR_AD_PRESSED, &B::RegisterDpsBoostForAdPressed);
  listen(E::DPS_BOOST_FOR_AD_SUCCESS, &B::RegisterDpsBoostForAdSuccess);
  // Second handler for the same event, adding the shared "rewarded_shown" record. It must stay
  // below the feature's own line, here and in the three similar pairs.
  listen(E::DPS_BOOST_FOR_AD_SUCCESS, &B::RegisterAdSuccess);
  listen(E::DPS_BOOST_FOR_AD_FAIL, &B::RegisterDpsBoostForAdFail);
  listen(E::LAUNCH_TIME_BOOST_FOR_AD_PRESSED, &B::RegisterLaunchTimeBoostForAdPressed);
  listen(E::LAUNCH_TIME_BOOST_FOR_AD_SUCCESS, &B::RegisterLaunchTimeBoostForAdSuccess);
  listen(E::LAUNCH_TIME_BOOST_FOR_AD_SUCCESS, &B::RegisterAdSuccess);
  listen(E::LAUNCH_TIME_BOOST_FOR_AD_FAIL, &B::RegisterLaunchTimeBoostForAdFail);
  listen(E::DOUBLE_OFFLINE_REWARD_FOR_AD_PRESSED, &B::RegisterDoubleOfflineRewardPressed);
  listen(E::DOUBLE_OFFLINE_REWARD_FOR_AD_SUCCESS, &B::RegisterDoubleOfflineRewardSuccess);
  listen(E::DOUBLE_OFFLINE_REWARD_FOR_AD_SUCCESS, &B::RegisterAdSuccess);
  listen(E::DOUBLE_OFFLINE_REWARD_FOR_AD_FAIL, &B::RegisterDoubleOfflineRewardFail);
  listen(E::ROCKET_FOR_AD_PRESSED, &B::RegisterRocketForAdPressed);
  listen(E::ROCKET_FOR_AD_SUCCESS, &B::RegisterRocketForAdSuccess);
  listen(E::ROCKET_FOR_AD_SUCCESS, &B::RegisterAdSuccess);
  listen(E::ROCKET_FOR_AD_FAIL, &B::RegisterRocketForAdFail);
  listen(E::OFFLINE_REWARD_FOR_CRYSTALS, &B::RegisterOfflineRewardForCrystal);
  listen(E::BUY_ROCKET_FOR_CRYSTALS, &B::RegisterBuyRocketForCrystals);
  listen(E::LASER_DAMAGE_BOOST_INCREASE, &B::RegisterLaserBusterEvent);
  listen(E::ROCKET_DAMAGE_BOOST_INCREASE, &B::RegisterRocketBusterEvent);
  listen(E::INCOMING_EARNINGS_BOOST_INCREASE, &B::RegisterEarningBusterEvent);
  listen(E::BANNER_ADS_HIDED, &B::RegisterBannerHidedEvent);
  listen(E::BANNER_ADS_SHOWN, &B::RegisterBannerShownEvent);
  listen(E::BANNER_ADS_RELOADED, &B::RegisterBannerReloadedEvent);
  listen(E::VIDEO_ADS_STARTED, &B::RegisterVideoAdsStartedEvent);
  // AdManager reports one advert through two events whose parameters are laid out differently. A
  // reward arrives here as type, placement, result, but in REWARD_VIDEO_ADS_WATCHED as placement,
  // result, so the placement moves from index 1 to index 0.
  listen(E::VIDEO_ADS_WATCHED, &B::RegisterVideoAdsWatchedEvent);
  listen(E::REWARD_VIDEO_ADS_STARTED, &B::RegisterRewardVideoAdsStartedEvent);
  listen(E::REWARD_VIDEO_ADS_WATCHED, &B::RegisterRewardVideoAdsWatchedEvent);
  listen(E::INTERSTITIAL_ADS_STARTED, &B::RegisterInterstitialAdsStartedEvent);
  // AdManager sends just the placement with this event; the matching VIDEO_ADS_WATCHED carries an
  // empty result.
  listen(E::INTERSTITIAL_ADS_WATCHED, &B::RegisterInterstitialAdsWatchedEvent);
}

void AnalyticsBase::Start() {
  Setup();
}

}  // namespace game
