/*
 * Routes each event to the listener list stored under it in a map owned by the scene's
 * EventManager component. Subscribing and triggering go through instance(), which finds the
 * component and remembers it in the engine's registry; unsubscribing uses only what is already
 * remembered.
 */
#include "game/core/event_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/core_log_ids.h"

namespace game {

namespace {

struct BusSlot {
  eng::Ref<EventManager> eventManager;
};

}  // namespace

eng::Ref<EventManager>* EventManager::Remembered() {
  eng::Engine* engine = eng::Engine::Current();
  return engine ? &engine->registry().Get<BusSlot>().eventManager : nullptr;
}

EventManager* EventManager::instance() {
  eng::Ref<EventManager>* eventManager = Remembered();
  if (!eventManager) {
    eng::Log::Error(EventBusLog::NoEventManager, kMissingError);
    return nullptr;
  }
  // A failed find leaves the reference empty, so the next call searches the scene again and can
  // pick up a component added since.
  if (!*eventManager) {
    EventManager* found = eng::Engine::Current()->FindObjectOfType<EventManager>();
    *eventManager = found;
    if (found) {
      found->Init();
    } else {
      eng::Log::Error(EventBusLog::NoEventManager, kMissingError);
    }
  }
  return eventManager->get();
}

void EventManager::Init() {
  if (!eventDictionary) eventDictionary = std::make_unique<std::map<GameEvent, AnalyticEvent>>();
}

void EventManager::StartListening(GameEvent eventName, const Listener& listener) {
  EventManager* bus = instance();
  if (!bus) return;
  bus->Init();
  (*bus->eventDictionary)[eventName].AddListener(listener);
}

void EventManager::StopListening(GameEvent eventName, const Listener& listener) {
  eng::Ref<EventManager>* eventManager = Remembered();
  EventManager* bus = eventManager ? eventManager->get() : nullptr;
  if (!bus || !bus->eventDictionary) return;
  auto it = bus->eventDictionary->find(eventName);
  if (it != bus->eventDictionary->end()) it->second.RemoveListener(listener);
}

void EventManager::TriggerEvent(GameEvent eventName) {
  // A bare nullptr would pick the deleted nullptr_t overload; the cast selects the pointer one.
  TriggerEvent(eventName, static_cast<const EventArgs*>(nullptr));
}

void EventManager::TriggerEvent(GameEvent eventName, const EventArgs& parameters) {
  // Delivery ends before this returns, so a temporary is fine as the argument, but a handler must
  // not keep the pointer.
  TriggerEvent(eventName, &parameters);
}

void EventManager::TriggerEvent(GameEvent eventName, const EventArgs* parameters) {
  EventManager* bus = instance();
  if (!bus || !bus->eventDictionary) return;
  // Uses find rather than operator[], so triggering an event nobody listens to adds no empty list.
  auto it = bus->eventDictionary->find(eventName);
  if (it != bus->eventDictionary->end()) it->second.Invoke(parameters);
}

// Stays true after the last listener is removed, since StopListening empties the list but keeps
// its map entry.
bool EventManager::HasListenerList(GameEvent eventName) const {
  return eventDictionary && eventDictionary->contains(eventName);
}

std::size_t EventManager::ListenerCount(GameEvent eventName) const {
  if (!eventDictionary) return 0;
  auto it = eventDictionary->find(eventName);
  return it == eventDictionary->end() ? 0 : it->second.Count();
}

}  // namespace game
