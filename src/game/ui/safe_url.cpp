/*
 * Puts a parse check between an address and the system handler; each way OpenUrlSafely can fail
 * has its own log entry and returns false.
 */
#include "game/ui/safe_url.h"

#include "engine/log.h"
#include "engine/web_url.h"
#include "game/ui/ui_log_ids.h"

namespace game {

bool IsOpenableUrl(const std::string& url) {
  std::string why;
  return eng::ParseWebUrl(url, why).has_value();
}

bool OpenUrlSafely(eng::Engine& engine, const std::string& url) {
  std::string why;
  if (!eng::ParseWebUrl(url, why)) {
    // The refused text may hold unprintable characters, so it is logged through PrintableUrl; the
    // later messages print the address directly because it has passed the parser by then.
    eng::Log::Error(RateMeLog::UrlRefused, "RATE ME: refused to open the address \"" +
                                               eng::PrintableUrl(url) + "\": " + why +
                                               "; only plain http and https addresses are opened");
    return false;
  }
  if (!engine.app.openUrl) {
    eng::Log::Error(RateMeLog::NoUrlHandler,
                    "RATE ME: no URL handler; the address is not opened: " + url);
    return false;
  }
  if (!engine.app.openUrl(url)) {
    eng::Log::Warning(RateMeLog::SystemRefused, "RATE ME: the system refused to open " + url);
    return false;
  }
  return true;
}

}  // namespace game
