// AdCallbackList: the ad manager's multicast callback lists (advert available, displayed,
// reward outcome, banner shown), the engine's Signal under the game's own name.
//
//   manager.OnRewardDisplayedEvent.AddListener(this, &ShopItem::GiveRocket);
//   manager.OnRewardDisplayedEvent.RemoveLastListener(this, &ShopItem::GiveRocket);
//
// The rules are the Signal's (engine/signal.h): callbacks in the order they were added, the same
// one possibly listed twice; an invocation calls what was listed when it started, so changes
// made by a callback take effect from the next one; a callback of a destroyed component is
// skipped. The ad manager's features take out their own latest listing with RemoveLastListener.
#pragma once

#include "engine/signal.h"

namespace game {

template <class... Args>
using AdCallbackList = eng::Signal<Args...>;

}  // namespace game
