// Value types of the simulated ads mediation SDK: advert formats, the advert and error records its
// notifications carry, banner positions, the outcome of a shown advert, the on-screen state the
// advert overlay draws, and the simulation settings.
//
// AdsSimulationConfig::FromJson reads the "adsSimulation" object of the game settings; a wrong
// or out-of-range value is reported in the log and its default kept, so a bad settings file never
// stops the adverts from working.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class AdFormat { Interstitial, Rewarded, Banner };
// "interstitial", "rewarded", "banner".
const char* AdFormatName(AdFormat format);

// Error identities are stable: tests and the automation driver name them.
enum class AdErrorCode {
  Unspecified = 1,
  NoFill = 2,  // no advert available for the unit right now
  NetworkError = 3,
  NetworkTimeout = 4,
  NotInitialized = 5,  // the operation came before the initialisation finished
  NotReady = 6,        // show asked for a unit with no loaded advert
  AlreadyShowing = 7,  // another full-screen advert is on screen
  InvalidUnit = 8,     // empty unit id, or a unit id used with another format
  DisplayFailed = 9,   // the advert could not be put on screen
};
// "unspecified", "noFill", "networkError", "networkTimeout", "notInitialized", "notReady",
// "alreadyShowing", "invalidUnit", "displayFailed".
const char* AdErrorCodeName(AdErrorCode code);
// Accepts the names above; false (and `out` untouched) for anything else.
bool ParseAdErrorCode(std::string_view name, AdErrorCode& out);

struct AdError {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

// What the SDK says about one advert.
struct AdInfo {
  std::string unitId;
  AdFormat format = AdFormat::Interstitial;
  std::string networkName = "simulated";
  std::string creativeId;  // distinct per loaded advert; empty when none was loaded
};

struct AdReward {
  std::string label = "reward";
  int amount = 1;
};

// Passed with the initialisation-finished notification.
struct SdkConfiguration {
  bool initialized = true;
};

enum class BannerPosition { TopCenter, BottomCenter };

// How a shown full-screen advert ends (automation and the advert overlay's close button).
enum class ShowOutcome {
  WatchedToEnd,     // a rewarded advert pays its reward, then closes; an interstitial closes
  ClosedEarly,      // closed before the end: no reward
  FailedToDisplay,  // never made it to the screen
};
// "watchedToEnd", "closedEarly", "failedToDisplay".
const char* ShowOutcomeName(ShowOutcome outcome);
bool ParseShowOutcome(std::string_view name, ShowOutcome& out);

// The full-screen advert on screen now, for the renderer's overlay.
struct ShowingAd {
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  std::string creativeId;
  double secondsShown = 0.0;
  // With auto-finish on: seconds until it ends as watched (never negative).
  std::optional<double> secondsLeft;
};

struct BannerView {
  std::string unitId;
  BannerPosition position = BannerPosition::BottomCenter;
  bool loaded = false;   // an advert is in the banner
  bool visible = false;  // the game asked for it to be shown
};

struct AdsSimulationConfig {
  double initDelay = 1.0;  // seconds from Initialize to the initialised notification
  double loadDelay = 2.0;  // seconds from a load to its loaded / load-failed notification
  float fillRate = 1.0f;   // chance in [0, 1] that a load finds an advert
  std::uint64_t seed = 1;  // fill decisions repeat for the same seed and call order
  // The SDK retries a banner that failed to load after this many seconds, by itself.
  double bannerRetryDelay = 10.0;

  // Reads the keys above from a JSON object; missing keys keep their defaults, bad ones are
  // logged ("ADS SDK: ...") and keep their defaults. A non-object gives the defaults.
  static AdsSimulationConfig FromJson(const nlohmann::json& object);
};

}  // namespace platform
