/*
 * Converts advert enums to and from the names used in text, and reads the simulation settings from
 * JSON. Error codes go through one table in both directions, and show outcomes are parsed by
 * comparing against their own printed names, so the two directions agree. Settings start from the
 * defaults and are replaced one at a time, so a refused value is logged and costs only itself.
 */
#include "platform/ads/ads_types.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace platform {
namespace {

struct NamedCode {
  AdErrorCode code;
  const char* name;
};
// Serves both AdErrorCodeName and ParseAdErrorCode. A code left out of it prints as "unspecified"
// and cannot be parsed.
constexpr NamedCode kErrorNames[] = {
    {AdErrorCode::Unspecified, "unspecified"},
    {AdErrorCode::NoFill, "noFill"},
    {AdErrorCode::NetworkError, "networkError"},
    {AdErrorCode::NetworkTimeout, "networkTimeout"},
    {AdErrorCode::NotInitialized, "notInitialized"},
    {AdErrorCode::NotReady, "notReady"},
    {AdErrorCode::AlreadyShowing, "alreadyShowing"},
    {AdErrorCode::InvalidUnit, "invalidUnit"},
    {AdErrorCode::DisplayFailed, "displayFailed"},
};

// A delay must be a finite number of seconds, zero or more.
void ReadDelay(const nlohmann::json& object, const char* key, double& out) {
  auto it = object.find(key);
  if (it == object.end()) return;
  // The type test has to come first, because get<double>() throws on a string or an object. So "2"
  // in quotes and -1 are both refused, while 0 is accepted.
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0) {
    eng::Log::Error(AdsSdkLog::SimulationValueRefused,
                    std::string("ADS SDK: adsSimulation.") + key +
                        " must be a number of seconds >= 0, got " + it->dump() + "; keeping " +
                        std::to_string(out));
    return;
  }
  out = it->get<double>();
}

}  // namespace

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Banner:
      return "banner";
  }
  // Reached only for a value that no case names; it keeps the result a valid string.
  return "interstitial";
}

const char* AdErrorCodeName(AdErrorCode code) {
  for (const NamedCode& n : kErrorNames)
    if (n.code == code) return n.name;
  return "unspecified";
}

// The match is exact and case-sensitive: "noFill" is found, "nofill" is not. On false, `out` keeps
// its earlier value.
bool ParseAdErrorCode(std::string_view name, AdErrorCode& out) {
  for (const NamedCode& n : kErrorNames) {
    if (name == n.name) {
      out = n.code;
      return true;
    }
  }
  return false;
}

const char* ShowOutcomeName(ShowOutcome outcome) {
  switch (outcome) {
    case ShowOutcome::WatchedToEnd:
      return "watchedToEnd";
    case ShowOutcome::ClosedEarly:
      return "closedEarly";
    case ShowOutcome::FailedToDisplay:
      return "failedToDisplay";
  }
  return "watchedToEnd";
}

bool ParseShowOutcome(std::string_view name, ShowOutcome& out) {
  // A new outcome has to be added to this list as well as to ShowOutcomeName, or its name will not
  // parse.
  for (ShowOutcome o :
       {ShowOutcome::WatchedToEnd, ShowOutcome::ClosedEarly, ShowOutcome::FailedToDisplay}) {
    if (name == ShowOutcomeName(o)) {
      out = o;
      return true;
    }
  }
  return false;
}

AdsSimulationConfig AdsSimulationConfig::FromJson(const nlohmann::json& object) {
  AdsSimulationConfig config;
  // Null gives the defaults silently; any other non-object, such as an array, gives them with an
  // error.
  if (!object.is_object()) {
    if (!object.is_null())
      eng::Log::Error(AdsSdkLog::SimulationNotAnObject,
                      "ADS SDK: adsSimulation must be an object, got " + object.dump() +
                          "; using the defaults");
    return config;
  }
  ReadDelay(object, "initDelay", config.initDelay);
  ReadDelay(object, "loadDelay", config.loadDelay);
  ReadDelay(object, "bannerRetryDelay", config.bannerRetryDelay);
  if (auto it = object.find("fillRate"); it != object.end()) {
    // Both ends are allowed. The type test guards the conversions after it, which would throw on a
    // non-number.
    const bool ok = it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 1.0;
    if (ok)
      config.fillRate = it->get<float>();
    else
      eng::Log::Error(AdsSdkLog::FillRateRefused,
                      "ADS SDK: adsSimulation.fillRate must be a number in [0, 1], got " +
                          it->dump() + "; keeping 1");
  }
  if (auto it = object.find("seed"); it != object.end()) {
    // The unsigned test comes first so that seeds too large for a signed 64-bit integer are
    // accepted without being read as negative. 7 passes; -3 and 1.5 are refused.
    if (it->is_number_unsigned() || (it->is_number_integer() && it->get<std::int64_t>() >= 0))
      config.seed = it->get<std::uint64_t>();
    else
      eng::Log::Error(AdsSdkLog::SeedRefused,
                      "ADS SDK: adsSimulation.seed must be a whole number >= 0, got " + it->dump() +
                          "; keeping 1");
  }
  for (const auto& [key, value] : object.items()) {
    (void)value;
    // Makes a misspelt key visible instead of silently leaving its default in force. A new setting
    // has to be named here too, or it is reported as unknown even when it is read above.
    if (key != "initDelay" && key != "loadDelay" && key != "fillRate" && key != "seed" &&
        key != "bannerRetryDelay")
      eng::Log::Warning(AdsSdkLog::SimulationKeyUnknown,
                        "ADS SDK: unknown adsSimulation key \"" + key + "\" ignored");
  }
  return config;
}

}  // namespace platform
