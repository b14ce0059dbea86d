// WebPage: the page around the game — its life cycle, the browser's back button, its address,
// opening other addresses, and the sound's unlock.
//
// Install() listens once for the whole page: `visibilitychange` and `pagehide` / `pageshow` call
// onHidden(true / false) (either may come first or twice; the caller keeps the state), and the
// browser's back calls onBack: the page keeps one history entry of its own pushed, so the back
// button stays on the page and is handed to the game as its back key. LeavePage() lets the browser
// go back past the page (when the game quits by itself). Both callbacks run inside the browser's
// event, before the page may be frozen or unloaded, so what they save is saved.
//
// Browsers start sound suspended until the page is touched: Install() also resumes every OpenAL
// (Web Audio) context at the first touch, click or key of the player.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform::web {

struct PageHooks {
  std::function<void(bool hidden)> onHidden;
  std::function<void()> onBack;
};

class WebPage {
 public:
  static void Install(PageHooks hooks);
  static void LeavePage();

  // A parameter of the page's address (?name=value); nullopt when absent.
  static std::optional<std::string> QueryParameter(const std::string& name);
  // Opens `url` in a new browsing context (no opener); true when the browser took it. The game
  // has already checked the address (http or https only).
  static bool OpenUrl(const std::string& url);
  // Vibrates the phone for `ms` milliseconds; false where the browser cannot (no vibration
  // motor, or no Vibration API, as on a desktop).
  static bool Vibrate(int ms);
  // The state of the page's sound ("running", "suspended", ...; "none" before it exists).
  static std::string AudioState();
};

}  // namespace platform::web
