// The URL handler of a run with a window: the address goes to the desktop's own handler through
// SDL_OpenURL (which starts the handler program directly, never through a shell); in the browser,
// to a new tab through window.open, with no link back to the game's page. The game has already
// checked the address (game/ui/safe_url.h); it is parsed again here (eng::ParseWebUrl), so no
// caller can hand the handler an address the parser refuses.
#pragma once

#include <string>

namespace app {

// Logs "Opening URL: <url>" and asks the system to open it; the system's answer is returned (false
// with an error in the log when the parser or the system refuses, or when this build has no
// window support).
bool OpenUrlWithSystem(const std::string& url);

}  // namespace app
