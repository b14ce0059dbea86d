// AnalyticEvent: the ordered listener list of one bus event, the engine's Signal under the bus's
// own name. Its rules (engine/signal.h) are the bus's: listeners in the order they were added,
// the same one possibly more than once; a delivery walks the list as it stood when it began, so
// listeners added or removed by a handler take effect from the next delivery; dead listeners are
// skipped, and dropped the next time a listener is added.
#pragma once

#include "engine/signal.h"
#include "game/core/event_listener.h"

namespace game {

using AnalyticEvent = eng::Signal<const EventArgs*>;

}  // namespace game
