// Addresses the game may hand to the system's URL handler.
//
// The store address comes from a data resource, so it is checked before it leaves the game: only
// addresses that eng::ParseWebUrl accepts (http or https, a plain host, no user info, nothing
// outside printable ASCII, no backslash) are opened, and they go to the application's openUrl
// handler (the system's handler, never a shell). Anything else is refused with an error in the
// log that says why.
#pragma once

#include <string>

#include "engine/engine.h"

namespace game {

// True when eng::ParseWebUrl accepts the address.
bool IsOpenableUrl(const std::string& url);

// Opens `url` through engine.app.openUrl when IsOpenableUrl allows it; logs and returns false
// otherwise, or when no handler is set or the handler refuses.
bool OpenUrlSafely(eng::Engine& engine, const std::string& url);

}  // namespace game
