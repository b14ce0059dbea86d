// Listener: one bus callback, bound to an object and one of its methods.
//
//   EventManager::StartListening(GameEvent::COINS_CHANGED, Listener(this, &Hud::OnCoinsChanged));
//   EventManager::StopListening(GameEvent::COINS_CHANGED, Listener(this, &Hud::OnCoinsChanged));
//
// The method takes the event's parameters, `void (const EventArgs* params)`, where null means the
// producer passed no array; a method that ignores them may take no argument at all. Two Listeners
// are equal when they name the same object and the same method, which is what StopListening
// matches on. It is the engine's Signal slot (engine/signal.h), so a Listener bound to an
// eng::Object reads as dead once that object is destroyed and is then skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/signal.h"

namespace game {

using EventArgs = std::vector<std::string>;
using Listener = eng::Signal<const EventArgs*>::Slot;

}  // namespace game
