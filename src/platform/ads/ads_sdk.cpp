/*
 * Simulates an advert SDK: requests change per-unit state in units_ at once, while their results
 * go through queue_ and reach handlers when Pump delivers them. A load moves a unit from Empty to
 * Loading, and Resolve settles it as Ready or back to Empty. Showing a Ready unit empties it and
 * copies its advert into onScreen_, the single slot shared by interstitial and rewarded adverts,
 * until EndShowing clears it. Each unit's token ties a scheduled resolution or banner retry to the
 * load it was made for, so a later forced outcome can overtake it. Loads and shows are refused
 * with a failure report until initialisation has completed.
 */
#include "platform/ads/ads_sdk.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace platform {
namespace {

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Gives, for example, "forced by automation: noFill", so a forced failure can be told from a drawn
// one by its message.
std::string ForcedMessage(AdErrorCode code) {
  return std::string("forced by automation: ") + AdErrorCodeName(code);
}

}  // namespace

AdsSdk::AdsSdk(const eng::Clock& clock, AdsSimulationConfig config)
    : clock_(clock), config_(config), random_(config.seed) {}

// ---------------------------------------------------------------- initialisation

void AdsSdk::SetSdkKey(std::string key) {
  sdkKey_ = std::move(key);
}

// A call made while initialisation is pending adds nothing: the one already scheduled reports once
// for both. The key is checked first, so clearing it makes even a repeated call after
// initialisation log the error instead of reporting.
void AdsSdk::Initialize() {
  if (sdkKey_.empty()) {
    eng::Log::Error(AdsSdkLog::InitializeWithoutKey,
                    "ADS SDK: Initialize without an SDK key; the SDK stays uninitialised");
    return;
  }
  if (initialized_) {
    queue_.Schedule(Now(), [this] { onInitialized.Invoke(SdkConfiguration{}); });
    return;
  }
  if (initializing_) return;
  initializing_ = true;
  queue_.Schedule(Now() + config_.initDelay, [this] {
    // Both flags change before the handlers run, so a handler can start loading from inside
    // onInitialized without being refused.
    initializing_ = false;
    initialized_ = true;
    onInitialized.Invoke(SdkConfiguration{});
  });
}

// ---------------------------------------------------------------- loading

AdsSdk::Unit* AdsSdk::UnitFor(const std::string& unitId, AdFormat format, const char* operation) {
  if (unitId.empty()) {
    eng::Log::Error(AdsSdkLog::EmptyUnitId,
                    std::string("ADS SDK: ") + operation + " with an empty unit id");
    return nullptr;
  }
  // Creates the entry on first use, and the next line binds its format for good, even if the
  // caller then refuses the operation because the SDK is not initialised. A unit known only from
  // ForceReady or ForceFail has no format yet and gets it here. Entries are never erased and
  // std::map does not move them, so the returned pointer stays valid.
  Unit& unit = units_[unitId];
  if (!unit.format) unit.format = format;
  if (*unit.format != format) {
    eng::Log::Error(AdsSdkLog::WrongFormat, "ADS SDK: unit " + Quoted(unitId) + " is a " +
                                                AdFormatName(*unit.format) + " unit; " + operation +
                                                " as " + AdFormatName(format) + " refused");
    return nullptr;
  }
  return &unit;
}

void AdsSdk::LoadInterstitial(const std::string& unitId) {
  StartLoad(unitId, AdFormat::Interstitial);
}

void AdsSdk::LoadRewarded(const std::string& unitId) {
  StartLoad(unitId, AdFormat::Rewarded);
}

// Shared by all three formats. The forced outcome is only looked at here, to drop the delay;
// Resolve is what consumes it.
void AdsSdk::StartLoad(const std::string& unitId, AdFormat format) {
  Unit* unit = UnitFor(unitId, format, "load");
  if (!unit) {
    // The failure goes to the events of the format asked for, not those of the format the unit is
    // bound to, so the caller that made the request hears of it.
    ReportLoadFailed(unitId, format, {AdErrorCode::InvalidUnit, "invalid unit id"});
    return;
  }
  if (!initialized_) {
    ReportLoadFailed(unitId, format, {AdErrorCode::NotInitialized, "the SDK is not initialised"});
    return;
  }
  // Such a repeated call produces no notification of its own; a caller must not wait for another
  // onLoaded.
  if (unit->state != LoadState::Empty) return;  // already loading, or holding an advert
  unit->state = LoadState::Loading;
  ScheduleResolve(unitId, unit->forced ? 0.0 : config_.loadDelay);
}

void AdsSdk::ScheduleResolve(const std::string& unitId, double delay) {
  // A new token makes every earlier resolution or retry of this unit stale. For example, a load
  // waits with token 1, ForceReady schedules token 2 with no delay, Resolve settles the load with
  // 2, and the entry with 1 is ignored when it falls due.
  const std::uint64_t token = ++units_[unitId].token;
  queue_.Schedule(Now() + delay, [this, unitId, token] { Resolve(unitId, token); });
}

void AdsSdk::Resolve(const std::string& unitId, std::uint64_t token) {
  auto it = units_.find(unitId);
  if (it == units_.end()) return;
  Unit& unit = it->second;
  // Drops entries that were overtaken by a newer token or whose load is already settled. Without
  // this check one load could be reported twice.
  if (unit.token != token || unit.state != LoadState::Loading || !unit.format) return;
  ForcedLoad outcome;
  std::string message = "no fill";
  if (unit.forced) {
    outcome = *unit.forced;
    // A forced outcome serves one load only; the next one draws again. A forced load takes no
    // number from the generator, so forcing shifts which draw later loads receive.
    unit.forced.reset();
    message = ForcedMessage(outcome.code);
  } else {
    // Draw on every load, whatever the rate, so outcomes depend only on the seed and the calls.
    outcome.ready = random_.Value() < config_.fillRate;
    outcome.code = AdErrorCode::NoFill;
  }
  const AdFormat format = *unit.format;
  if (!outcome.ready) {
    // The state is settled before any handler runs, so a handler that loads the same unit again
    // finds it Empty and the new load is accepted rather than ignored.
    unit.state = LoadState::Empty;
    unit.creativeId.clear();
    const AdError error{outcome.code, message};
    switch (format) {
      case AdFormat::Interstitial:
        interstitialEvents.onLoadFailed.Invoke(unitId, error);
        break;
      case AdFormat::Rewarded:
        rewardedEvents.onLoadFailed.Invoke(unitId, error);
        break;
      case AdFormat::Banner:
        // Scheduled before the handlers run, so it records the token of the load that just failed.
        // If a handler forces the banner ready, the token moves on and this retry lapses.
        ScheduleBannerRetry(unitId);
        bannerEvents.onLoadFailed.Invoke(unitId, error);
        break;
    }
    return;
  }
  unit.state = LoadState::Ready;
  // The counter is shared by all formats and counts only successful loads: an interstitial
  // followed by a rewarded advert gives "sim-interstitial-1" and "sim-rewarded-2".
  unit.creativeId =
      std::string("sim-") + AdFormatName(format) + "-" + std::to_string(++lastCreative_);
  const AdInfo info{unitId, format, "simulated", unit.creativeId};
  switch (format) {
    case AdFormat::Interstitial:
      interstitialEvents.onLoaded.Invoke(unitId, info);
      break;
    case AdFormat::Rewarded:
      rewardedEvents.onLoaded.Invoke(unitId, info);
      break;
    case AdFormat::Banner:
      bannerEvents.onLoaded.Invoke(unitId, info);
      break;
  }
}

// Only queues the report and leaves the unit's state alone; a caller that needs a change, such as
// ForceFail dropping a loaded advert, makes it first. The arguments are captured by value because
// the caller's strings may be gone when the report is delivered.
void AdsSdk::ReportLoadFailed(const std::string& unitId, AdFormat format, AdError error) {
  queue_.Schedule(Now(), [this, unitId, format, error] {
    switch (format) {
      case AdFormat::Interstitial:
        interstitialEvents.onLoadFailed.Invoke(unitId, error);
        break;
      case AdFormat::Rewarded:
        rewardedEvents.onLoadFailed.Invoke(unitId, error);
        break;
      case AdFormat::Banner:
        bannerEvents.onLoadFailed.Invoke(unitId, error);
        break;
    }
  });
}

void AdsSdk::ScheduleBannerRetry(const std::string& unitId) {
  // Reads the current token without raising it, so the retry holds only while no newer load has
  // been scheduled. When it fires, it goes through StartLoad like a first load, and a further
  // failure schedules the next retry.
  const std::uint64_t token = units_[unitId].token;
  queue_.Schedule(Now() + config_.bannerRetryDelay, [this, unitId, token] {
    auto it = units_.find(unitId);
    if (it == units_.end()) return;
    const Unit& unit = it->second;
    if (unit.token != token || unit.state != LoadState::Empty || !unit.bannerCreated) return;
    StartLoad(unitId, AdFormat::Banner);
  });
}

bool AdsSdk::IsReady(const std::string& unitId, AdFormat format) const {
  if (!initialized_) return false;
  auto it = units_.find(unitId);
  // The format is an optional, and an unset one equals no format, so a unit known only from a
  // forced outcome is not ready.
  return it != units_.end() && it->second.format == format && it->second.state == LoadState::Ready;
}

bool AdsSdk::IsInterstitialReady(const std::string& unitId) const {
  return IsReady(unitId, AdFormat::Interstitial);
}

bool AdsSdk::IsRewardedReady(const std::string& unitId) const {
  return IsReady(unitId, AdFormat::Rewarded);
}

// ---------------------------------------------------------------- full-screen adverts

void AdsSdk::ShowInterstitial(const std::string& unitId) {
  ShowFullscreen(unitId, AdFormat::Interstitial);
}

void AdsSdk::ShowRewarded(const std::string& unitId) {
  ShowFullscreen(unitId, AdFormat::Rewarded);
}

// The checks run from the request itself to the state of the adverts, and the first that fails
// decides the reported error. A refused show leaves the unit as it was, so an advert refused
// because another is on screen can still be shown later.
void AdsSdk::ShowFullscreen(const std::string& unitId, AdFormat format) {
  if (unitId.empty()) {
    eng::Log::Error(AdsSdkLog::EmptyUnitId, "ADS SDK: show with an empty unit id");
    ReportDisplayFailed(unitId, format, {AdErrorCode::InvalidUnit, "invalid unit id"});
    return;
  }
  if (!initialized_) {
    ReportDisplayFailed(unitId, format,
                        {AdErrorCode::NotInitialized, "the SDK is not initialised"});
    return;
  }
  // Uses find, not UnitFor, so showing an unknown unit neither creates it nor binds its format; it
  // ends below as NotReady.
  auto it = units_.find(unitId);
  if (it != units_.end() && it->second.format && *it->second.format != format) {
    eng::Log::Error(AdsSdkLog::WrongFormat, "ADS SDK: unit " + Quoted(unitId) + " is a " +
                                                AdFormatName(*it->second.format) +
                                                " unit; show as " + AdFormatName(format) +
                                                " refused");
    ReportDisplayFailed(unitId, format, {AdErrorCode::InvalidUnit, "unit of another format"});
    return;
  }
  if (onScreen_) {
    ReportDisplayFailed(unitId, format,
                        {AdErrorCode::AlreadyShowing, "another advert is on screen"});
    return;
  }
  if (it == units_.end() || it->second.state != LoadState::Ready) {
    ReportDisplayFailed(unitId, format, {AdErrorCode::NotReady, "no advert loaded"});
    return;
  }
  Unit& unit = it->second;
  // Must come before the unit is cleared, since it copies the creative id that later reports and
  // Showing() need. The fresh show id tells this showing from later ones of the same unit.
  onScreen_ = OnScreen{++lastShowId_, format, unitId, unit.creativeId, Now()};
  unit.state = LoadState::Empty;  // the advert is used up; the game loads the next one
  unit.creativeId.clear();
  const AdInfo info = InfoOf(*onScreen_);
  queue_.Schedule(Now(), [this, unitId, info, showId = onScreen_->id] {
    // The erase both tests for and removes the mark left by EndShowing when the showing failed
    // before this report was delivered.
    if (cancelledDisplays_.erase(showId)) return;
    // By now the advert may have ended, or another may have taken its place, so only the showing
    // with the same id is marked.
    if (onScreen_ && onScreen_->id == showId) onScreen_->displayedReported = true;
    if (info.format == AdFormat::Rewarded)
      rewardedEvents.onDisplayed.Invoke(unitId, info);
    else
      interstitialEvents.onDisplayed.Invoke(unitId, info);
  });
}

void AdsSdk::ReportDisplayFailed(const std::string& unitId, AdFormat format, AdError error) {
  queue_.Schedule(Now(), [this, unitId, format, error] {
    const AdInfo info{unitId, format, "simulated", ""};
    if (format == AdFormat::Rewarded)
      rewardedEvents.onDisplayFailed.Invoke(unitId, error, info);
    else
      interstitialEvents.onDisplayFailed.Invoke(unitId, error, info);
  });
}

AdInfo AdsSdk::InfoOf(const OnScreen& ad) const {
  return AdInfo{ad.unitId, ad.format, "simulated", ad.creativeId};
}

void AdsSdk::EndShowing(ShowOutcome outcome) {
  if (!onScreen_) {
    eng::Log::Warning(AdsSdkLog::EndShowingWithoutAdvert,
                      std::string("ADS SDK: EndShowing(") + ShowOutcomeName(outcome) +
                          ") with no advert on screen; ignored");
    return;
  }
  // Copied because the reset destroys the original. The slot is free at once, so another advert
  // can be shown before the hidden report has been delivered.
  const OnScreen ad = *onScreen_;
  onScreen_.reset();
  const AdInfo info = InfoOf(ad);
  const std::string unitId = ad.unitId;
  const bool rewarded = ad.format == AdFormat::Rewarded;
  // Captures by reference only to be called within this function; the queued inner function holds
  // its own copies.
  auto scheduleHidden = [&] {
    queue_.Schedule(Now(), [this, unitId, info, rewarded] {
      if (rewarded)
        rewardedEvents.onHidden.Invoke(unitId, info);
      else
        interstitialEvents.onHidden.Invoke(unitId, info);
    });
  };
  // The reward is queued ahead of the hidden report to keep the promised order. Closing early
  // queues the hidden report alone.
  switch (outcome) {
    case ShowOutcome::WatchedToEnd:
      if (rewarded)
        queue_.Schedule(Now(), [this, unitId, info] {
          rewardedEvents.onRewardReceived.Invoke(unitId, AdReward{}, info);
        });
      scheduleHidden();
      break;
    case ShowOutcome::ClosedEarly:
      scheduleHidden();
      break;
    case ShowOutcome::FailedToDisplay:
      // Not yet reported as displayed: it never will be. Already reported: the failure follows
      // the displayed report and no hidden comes, as a real SDK does when the player never sees it.
      if (!ad.displayedReported) cancelledDisplays_.insert(ad.id);
      // Queued in both cases; the cancelled mark above decides only whether a displayed report
      // comes before it.
      queue_.Schedule(Now(), [this, unitId, info, rewarded] {
        const AdError error{AdErrorCode::DisplayFailed, "the advert could not be displayed"};
        if (rewarded)
          rewardedEvents.onDisplayFailed.Invoke(unitId, error, info);
        else
          interstitialEvents.onDisplayFailed.Invoke(unitId, error, info);
      });
      break;
  }
}

void AdsSdk::ClickShowing() {
  if (!onScreen_) {
    eng::Log::Warning(AdsSdkLog::ClickWithoutAdvert,
                      "ADS SDK: click with no advert on screen; ignored");
    return;
  }
  const AdInfo info = InfoOf(*onScreen_);
  queue_.Schedule(Now(), [this, info] {
    if (info.format == AdFormat::Rewarded)
      rewardedEvents.onClicked.Invoke(info.unitId, info);
    else
      interstitialEvents.onClicked.Invoke(info.unitId, info);
  });
}

std::optional<ShowingAd> AdsSdk::Showing() const {
  if (!onScreen_) return std::nullopt;
  ShowingAd view;
  view.format = onScreen_->format;
  view.unitId = onScreen_->unitId;
  view.creativeId = onScreen_->creativeId;
  view.secondsShown = Now() - onScreen_->shownAt;
  // Clamped because the limit can pass between two Pump calls: with a limit of 10, 4 seconds shown
  // leaves 6, and 12 leaves 0 rather than -2.
  if (autoFinish_) view.secondsLeft = std::max(0.0, *autoFinish_ - view.secondsShown);
  return view;
}

// NaN and infinity also switch it off. Pump compares the limit with the time since the advert
// appeared, so a change applies to an advert already on screen too.
void AdsSdk::SetAutoFinish(std::optional<double> seconds) {
  if (seconds && std::isfinite(*seconds) && *seconds > 0.0)
    autoFinish_ = seconds;
  else
    autoFinish_.reset();
}

// ---------------------------------------------------------------- banner

void AdsSdk::CreateBanner(const std::string& unitId, BannerPosition position) {
  Unit* unit = UnitFor(unitId, AdFormat::Banner, "create banner");
  if (!unit) {
    ReportLoadFailed(unitId, AdFormat::Banner, {AdErrorCode::InvalidUnit, "invalid unit id"});
    return;
  }
  // Leaves before bannerCreated is set, so no retry follows and ShowBanner still treats the banner
  // as never created; the game has to create it again after initialisation.
  if (!initialized_) {
    eng::Log::Error(AdsSdkLog::BannerBeforeInitialisation,
                    "ADS SDK: banner " + Quoted(unitId) + " created before initialisation");
    ReportLoadFailed(unitId, AdFormat::Banner,
                     {AdErrorCode::NotInitialized, "the SDK is not initialised"});
    return;
  }
  // Set before the early return, which is how a repeated call moves an existing banner without
  // loading again.
  unit->position = position;
  if (unit->bannerCreated) return;
  unit->bannerCreated = true;
  StartLoad(unitId, AdFormat::Banner);
}

void AdsSdk::ShowBanner(const std::string& unitId) {
  auto it = units_.find(unitId);
  if (it == units_.end() || !it->second.bannerCreated) {
    eng::Log::Error(AdsSdkLog::BannerNeverCreated,
                    "ADS SDK: show banner " + Quoted(unitId) + ", which was never created");
    return;
  }
  it->second.visible = true;
}

void AdsSdk::HideBanner(const std::string& unitId) {
  // The ad manager hides before any banner exists; hiding nothing is not a fault.
  auto it = units_.find(unitId);
  if (it != units_.end()) it->second.visible = false;
}

std::vector<BannerView> AdsSdk::Banners() const {
  std::vector<BannerView> out;
  // Banners that are hidden or not yet loaded are listed too, with both flags, so the caller
  // decides what to draw.
  for (const auto& [id, unit] : units_)
    if (unit.bannerCreated)
      out.push_back(BannerView{id, unit.position, unit.state == LoadState::Ready, unit.visible});
  return out;
}

// For example, 1080 x 1920 at 480 dpi is 2.25 x 4 inches, a diagonal of about 4.6, so 50 units at
// 3 pixels each give 150. 2560 x 1600 at 320 dpi is 8 x 5 inches, about 9.4, so 90 units at 2
// pixels give 180.
float AdsSdk::BannerHeightPixels(int screenWidth, int screenHeight, float dpi) {
  const bool knownDpi = dpi > 0.0f;  // also false for NaN
  // An unknown dpi gives an infinite diagonal, which selects 90 units and, at the fallback of 160,
  // a height of 90 pixels.
  const double diagonal = knownDpi
                              ? std::hypot(screenWidth / double(dpi), screenHeight / double(dpi))
                              : std::numeric_limits<double>::infinity();
  const double units = diagonal > 6.5 ? 90.0 : 50.0;
  return static_cast<float>(units * (knownDpi ? dpi : 160.0) / 160.0);
}

// ---------------------------------------------------------------- automation

void AdsSdk::ForceReady(const std::string& unitId) {
  if (unitId.empty()) {
    eng::Log::Error(AdsSdkLog::EmptyUnitId, "ADS SDK: ForceReady with an empty unit id");
    return;
  }
  Unit& unit = units_[unitId];
  switch (unit.state) {
    case LoadState::Ready:
      return;
    case LoadState::Loading:
      unit.forced = ForcedLoad{true, AdErrorCode::Unspecified};
      ScheduleResolve(unitId, 0.0);
      return;
    case LoadState::Empty:
      unit.forced = ForcedLoad{true, AdErrorCode::Unspecified};
      // The outcome waits in `forced` for a later load if the format is unknown, the SDK is not
      // initialised or the banner was never created.
      if (unit.format && initialized_ && (*unit.format != AdFormat::Banner || unit.bannerCreated)) {
        // This path bypasses StartLoad, so it has to set Loading itself; Resolve ignores a unit in
        // any other state.
        unit.state = LoadState::Loading;
        ScheduleResolve(unitId, 0.0);
      }
      return;
  }
}

void AdsSdk::ForceFail(const std::string& unitId, AdErrorCode code) {
  if (unitId.empty()) {
    eng::Log::Error(AdsSdkLog::EmptyUnitId, "ADS SDK: ForceFail with an empty unit id");
    return;
  }
  Unit& unit = units_[unitId];
  switch (unit.state) {
    case LoadState::Ready:
      unit.state = LoadState::Empty;
      unit.creativeId.clear();
      // Has to happen before ScheduleBannerRetry below, which records the current token; a retry
      // scheduled first would be stale at once.
      ++unit.token;
      ReportLoadFailed(unitId, *unit.format, {code, ForcedMessage(code)});
      if (*unit.format == AdFormat::Banner) ScheduleBannerRetry(unitId);
      return;
    case LoadState::Loading:
      unit.forced = ForcedLoad{false, code};
      ScheduleResolve(unitId, 0.0);
      return;
    case LoadState::Empty:
      // Unlike ForceReady, this starts no load: the failure waits for the next one, which for a
      // banner may be the pending retry.
      unit.forced = ForcedLoad{false, code};
      return;
  }
}

// ---------------------------------------------------------------- main loop

void AdsSdk::Pump() {
  // Auto-finish runs before delivery, so the reward and hidden reports it queues are already due
  // in this same call.
  if (onScreen_ && autoFinish_ && Now() - onScreen_->shownAt >= *autoFinish_)
    EndShowing(ShowOutcome::WatchedToEnd);
  queue_.Deliver(Now());
}

}  // namespace platform
