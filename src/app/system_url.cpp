/*
 * Parses an address and, if it is accepted, hands it to whatever the build offers: SDL on the
 * desktop, the page in a browser, or nothing but a logged error. The branch is chosen at compile
 * time, and the parser runs ahead of all three.
 */
#include "app/system_url.h"

#include "engine/log.h"
#include "engine/web_url.h"
#include "platform/platform_log_ids.h"

#ifdef TB_HAS_WINDOW
#include <SDL2/SDL.h>
#elif defined(__EMSCRIPTEN__)
#include "platform/web/web_page.h"
#endif

namespace app {

bool OpenUrlWithSystem(const std::string& url) {
  // Checked again here: whatever reaches the desktop's handler has passed the one parser.
  std::string why;
  if (!eng::ParseWebUrl(url, why)) {
    eng::Log::Error(platform::UrlLog::Refused,
                    "APP: refused to open the address \"" + eng::PrintableUrl(url) + "\": " + why);
    return false;
  }
  eng::Log::Info(platform::UrlLog::Opening, "Opening URL: " + url);
#ifdef TB_HAS_WINDOW
  // SDL returns 0 when the request was handed over, which does not prove that a page was shown.
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  eng::Log::Error(platform::UrlLog::SystemCouldNotOpen,
                  std::string("APP: the system could not open the address: ") + SDL_GetError());
  return false;
#elif defined(__EMSCRIPTEN__)
  return platform::web::WebPage::OpenUrl(url);
#else
  eng::Log::Error(platform::UrlLog::NoWindowSupport,
                  "APP: this build has no window support; the address is not opened");
  return false;
#endif
}

}  // namespace app
