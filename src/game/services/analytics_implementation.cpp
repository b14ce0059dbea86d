/*
 * Turns each registered game action into one named custom event and hands it to whichever
 * AnalyticsPort the engine holds. The methods differ in how they treat the incoming array: some
 * ignore it, some insist on certain elements, and the advert ones send as many as are present.
 * SendLevel and SendAdvert do the checking and the pairing of keys with values, and everything
 * that passes goes through Send. Values are matched by position alone, so the order in which the
 * caller fills the array decides what each key receives.
 */
#include "game/services/analytics_implementation.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "game/services/services_log_ids.h"

namespace game {

namespace {

// Shared start of the error for a null array; the caller's label for the event is appended to it.
// SendLevel logs it for an empty array too.
constexpr const char* kNullError = "ZENTA ANALYTICS: parameters is null! ";

}  // namespace

// The service is looked up again on every call, so one installed after the first events is picked
// up without any set-up here.
void AnalyticsImplementation::Send(const std::string& name,
                                   const std::optional<AnalyticsPort::Params>& params) {
  AnalyticsPort* service = engine().FindSys<AnalyticsPort>();
  if (!service) {
    // The flag is not set back in this file, so an object warns once, however many events it drops
    // afterwards.
    if (!m_warnedNoService)
      eng::Log::Warning(AnalyticsLog::NoService,
                        "ZENTA ANALYTICS: no analytics service installed; events are not sent");
    m_warnedNoService = true;
    return;
  }
  // The optional is passed on untouched: nullopt and an empty map must stay distinguishable for
  // the service, so neither may be turned into the other here.
  service->CustomEvent(name, params);
}

void AnalyticsImplementation::SendLevel(const char* name, const EventArgs* parameters,
                                        const char* what) {
  // The null test has to come first, and the empty test protects the read of element 0 below. With
  // {"7", "x"} the event carries the level "7" and the second element is ignored.
  if (!parameters || parameters->empty()) {
    eng::Log::Error(AnalyticsLog::ParametersMissing, std::string(kNullError) + what);
    return;
  }
  Send(name, AnalyticsPort::Params{{PARAMETER_NAME_LEVEL, (*parameters)[0]}});
}

void AnalyticsImplementation::SendAdvert(const char* name, const EventArgs* parameters,
                                         std::initializer_list<const char*> names,
                                         const char* what) {
  // Only a null array is refused. An empty one passes, the loop below stops at once, and the event
  // goes out with an empty map rather than with nullopt.
  if (!parameters) {
    eng::Log::Error(AnalyticsLog::ParametersMissing, std::string(kNullError) + what);
    return;
  }
  AnalyticsPort::Params params;
  std::size_t i = 0;
  // Keys and values advance together and the shorter list ends the loop. With three names and the
  // array {"a", "b"}, the first two keys are sent and the third is absent; a fourth array element
  // would never be read.
  for (const char* key : names) {
    if (i >= parameters->size()) break;
    params[key] = (*parameters)[i++];
  }
  Send(name, params);
}

// ---- events with parameters ----

void AnalyticsImplementation::RegisterNewPhase(const EventArgs* parameters) {
  if (!parameters) {
    eng::Log::Error(AnalyticsLog::ParametersMissing, std::string(kNullError) + "New Phase");
    return;
  }
  // One element is not enough: {"3"} would give a castle with no phase, so the event is refused as
  // a whole. This test also covers the empty array and makes both reads below valid.
  if (parameters->size() < 2) {
    eng::Log::Error(AnalyticsLog::PhaseWithoutCastle,
                    "ZENTA ANALYTICS: castle and phase are both needed! New Phase");
    return;
  }
  Send(EVENT_NAME_NEW_PHASE, AnalyticsPort::Params{{PARAMETER_NAME_CASTLE, (*parameters)[0]},
                                                   {PARAMETER_NAME_PHASE, (*parameters)[1]}});
}

// The array must hold the new level as element 0; SendLevel logs the label given here when it does
// not.
void AnalyticsImplementation::RegisterNewRocketLevel(const EventArgs* parameters) {
  SendLevel(EVENT_NAME_NEW_ROCKET, parameters, "New Rocket Level");
}

void AnalyticsImplementation::RegisterLaserBusterEvent(const EventArgs* parameters) {
  SendLevel(EVENT_NAME_BOOSTER_LASER, parameters, "Laser Booster Event");
}

void AnalyticsImplementation::RegisterRocketBusterEvent(const EventArgs* parameters) {
  SendLevel(EVENT_NAME_BOOSTER_ROCKET, parameters, "Rocket Booster Event");
}

void AnalyticsImplementation::RegisterEarningBusterEvent(const EventArgs* parameters) {
  SendLevel(EVENT_NAME_BOOSTER_EARNING_UPGRADE, parameters, "Earning Booster Event");
}

// The order of the key list is the contract with the caller: element 0 is the advert type and
// element 1 the placement. Reordering the keys would silently swap the values.
void AnalyticsImplementation::RegisterVideoAdsStartedEvent(const EventArgs* parameters) {
  SendAdvert(EVENT_NAME_VIDEO_ADS_STARTED, parameters,
             {PARAMETER_NAME_ADS_TYPE, PARAMETER_NAME_ADS_PLACEMENT}, "Video Ads Started Event");
}

void AnalyticsImplementation::RegisterVideoAdsWatchedEvent(const EventArgs* parameters) {
  SendAdvert(EVENT_NAME_VIDEO_ADS_WATCHED, parameters,
             {PARAMETER_NAME_ADS_TYPE, PARAMETER_NAME_ADS_PLACEMENT, PARAMETER_NAME_ADS_RESULT},
             "Video Ads Watched Event");
}

// No advert type is sent for this event, so the placement is element 0 here, not element 1 as in
// the general video events.
void AnalyticsImplementation::RegisterRewardVideoAdsStartedEvent(const EventArgs* parameters) {
  SendAdvert(EVENT_NAME_REWARD_VIDEO_ADS_STARTED, parameters, {PARAMETER_NAME_ADS_PLACEMENT},
             "Reward Video Ads Started Event");
}

void AnalyticsImplementation::RegisterRewardVideoAdsWatchedEvent(const EventArgs* parameters) {
  SendAdvert(EVENT_NAME_REWARD_VIDEO_ADS_WATCHED, parameters,
             {PARAMETER_NAME_ADS_PLACEMENT, PARAMETER_NAME_ADS_RESULT},
             "Reward Video Ads Watched Event");
}

void AnalyticsImplementation::RegisterInterstitialAdsStartedEvent(const EventArgs* parameters) {
  SendAdvert(EVENT_NAME_INTERSTITIAL_ADS_STARTED, parameters, {PARAMETER_NAME_ADS_PLACEMENT},
             "Interstitial Ads Started Event");
}

// Only the placement is sent; a result passed as a second element would be ignored, unlike in the
// reward video counterpart.
void AnalyticsImplementation::RegisterInterstitialAdsWatchedEvent(const EventArgs* parameters) {
  SendAdvert(EVENT_NAME_INTERSTITIAL_ADS_WATCHED, parameters, {PARAMETER_NAME_ADS_PLACEMENT},
             "Interstitial Ads Watched Event");
}

// ---- events without parameters: whatever array comes is ignored ----

void AnalyticsImplementation::RegisterNewCastle(const EventArgs*) {
  // Sends the "level achieved" event name, so the service does not see this action under the name
  // of the method.
  Send(EVENT_NAME_LEVEL_ACHIEVED, std::nullopt);
}

void AnalyticsImplementation::RegisterAdSuccess(const EventArgs*) {
  Send(EVENT_NAME_REWARDED_SHOWN, std::nullopt);
}

void AnalyticsImplementation::RegisterDpsBoostForAdPressed(const EventArgs*) {
  Send(EVENT_NAME_DPS_BOOST_FOR_AD_PRESSED, std::nullopt);
}

void AnalyticsImplementation::RegisterDpsBoostForAdSuccess(const EventArgs*) {
  Send(EVENT_NAME_DPS_BOOST_FOR_AD_SUCCESS, std::nullopt);
}

void AnalyticsImplementation::RegisterDpsBoostForAdFail(const EventArgs*) {
  Send(EVENT_NAME_DPS_BOOST_FOR_AD_FAIL, std::nullopt);
}

void AnalyticsImplementation::RegisterLaunchTimeBoostForAdPressed(const EventArgs*) {
  Send(EVENT_NAME_LAUNCH_TIME_BOOST_FOR_AD_PRESSED, std::nullopt);
}

void AnalyticsImplementation::RegisterLaunchTimeBoostForAdSuccess(const EventArgs*) {
  Send(EVENT_NAME_LAUNCH_TIME_BOOST_FOR_AD_SUCCESS, std::nullopt);
}

void AnalyticsImplementation::RegisterLaunchTimeBoostForAdFail(const EventArgs*) {
  Send(EVENT_NAME_LAUNCH_TIME_BOOST_FOR_AD_FAIL, std::nullopt);
}

void AnalyticsImplementation::RegisterDoubleOfflineRewardPressed(const EventArgs*) {
  Send(EVENT_NAME_DOUBLE_OFFLINE_REWARD_PRESSED, std::nullopt);
}

void AnalyticsImplementation::RegisterDoubleOfflineRewardSuccess(const EventArgs*) {
  Send(EVENT_NAME_DOUBLE_OFFLINE_REWARD_SUCCESS, std::nullopt);
}

void AnalyticsImplementation::RegisterDoubleOfflineRewardFail(const EventArgs*) {
  Send(EVENT_NAME_DOUBLE_OFFLINE_REWARD_FAIL, std::nullopt);
}

void AnalyticsImplementation::RegisterRocketForAdPressed(const EventArgs*) {
  Send(EVENT_NAME_ROCKET_FOR_AD_PRESSED, std::nullopt);
}

void AnalyticsImplementation::RegisterRocketForAdSuccess(const EventArgs*) {
  Send(EVENT_NAME_ROCKET_FOR_AD_SUCCESS, std::nullopt);
}

void AnalyticsImplementation::RegisterRocketForAdFail(const EventArgs*) {
  Send(EVENT_NAME_ROCKET_FOR_AD_FAIL, std::nullopt);
}

void AnalyticsImplementation::RegisterOfflineRewardForCrystal(const EventArgs*) {
  Send(EVENT_NAME_OFFLINE_REWARD_FOR_CRYSTALS, std::nullopt);
}

void AnalyticsImplementation::RegisterBuyRocketForCrystals(const EventArgs*) {
  Send(EVENT_NAME_BUY_ROCKET_FOR_CRYSTALS, std::nullopt);
}

void AnalyticsImplementation::RegisterBannerReloadedEvent(const EventArgs*) {
  Send(EVENT_NAME_BANNER_ADS_RELOADED, std::nullopt);
}

void AnalyticsImplementation::RegisterBannerShownEvent(const EventArgs*) {
  Send(EVENT_NAME_BANNER_ADS_SHOWN, std::nullopt);
}

void AnalyticsImplementation::RegisterBannerHidedEvent(const EventArgs*) {
  Send(EVENT_NAME_BANNER_ADS_HIDED, std::nullopt);
}

}  // namespace game
