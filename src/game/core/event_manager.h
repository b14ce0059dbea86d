// EventManager: the game's global publish/subscribe bus.
//
// One EventManager component sits in the scene; its operations are static, so any code can use
// the bus without a reference to it. The bus finds its component lazily on first use (and again
// after the scene was reloaded, starting with an empty map), and logs an error on every use while
// the scene has none. Delivery is synchronous and re-entrant: every listener of the event runs,
// in registration order, before TriggerEvent returns; a handler may trigger further events,
// which are delivered at once. See AnalyticEvent for what changes made during a delivery do.
//
// Parameters: TriggerEvent(e) passes no array (listeners see null); TriggerEvent(e, args) passes
// `args`, which may be empty (PURCHASE_SUCCESS sends an empty array). The array handed to the
// listeners is the caller's own object.
#pragma once

#include <cstddef>
#include <map>
#include <memory>

#include "engine/component.h"
#include "engine/object.h"
#include "game/core/analytic_event.h"
#include "game/core/event_listener.h"
#include "game/core/game_event.h"

namespace game {

class EventManager : public eng::Component {
 public:
  // The logged error when the scene has no active EventManager.
  static constexpr const char* kMissingError =
      "EVENT MANAGER: the scene needs one active EventManager component on one of its objects";

  // The bus component, found in the scene (and initialised) on first use; null when the scene
  // has none, after logging kMissingError.
  static EventManager* instance();

  // Creates the event map if it does not exist yet.
  void Init();

  static void StartListening(GameEvent eventName, const Listener& listener);
  // Removes every registration of `listener`. Silent and without a scene search when the bus is
  // already gone, since components stop listening while the scene is torn down.
  static void StopListening(GameEvent eventName, const Listener& listener);

  static void TriggerEvent(GameEvent eventName);
  static void TriggerEvent(GameEvent eventName, const EventArgs& parameters);
  // Passes `parameters` through unchanged; null means no array.
  static void TriggerEvent(GameEvent eventName, const EventArgs* parameters);
  // `TriggerEvent(e, nullptr)` and `TriggerEvent(e, {})` would read as "no array" although the
  // latter looks like an empty one; write TriggerEvent(e) or TriggerEvent(e, EventArgs{}).
  static void TriggerEvent(GameEvent eventName, std::nullptr_t) = delete;

  // Inspection for tests and the automation driver.
  bool HasListenerList(GameEvent eventName) const;
  std::size_t ListenerCount(GameEvent eventName) const;

 private:
  // The bus component of the current engine (its registry's), or null; see instance().
  static eng::Ref<EventManager>* Remembered();
  std::unique_ptr<std::map<GameEvent, AnalyticEvent>> eventDictionary;
};

}  // namespace game
