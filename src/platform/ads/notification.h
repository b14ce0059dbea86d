// Notification: a subscribable list of handlers, the way a vendor SDK exposes its callbacks; the
// engine's Signal under the SDK's own name.
//
// AddListener returns an id; RemoveListener takes that id out again. Invoke calls the handlers in
// the order they were added. The rules for handlers added or removed during a dispatch are the
// Signal's (engine/signal.h): they take effect from the next dispatch, so a subscriber removes
// its handlers before it goes and never from inside a dispatch that may still reach them.
#pragma once

#include "engine/signal.h"

namespace platform {

using SubscriptionId = eng::Signal<>::Id;

template <class... Args>
using Notification = eng::Signal<Args...>;

}  // namespace platform
