/*
 * Drives the static event bus through small listening components and compares what they write into
 * one shared journal with the expected delivery order. A trigger calls its listeners before it
 * returns, so each test can read the journal straight after it. The tests fix which listeners a
 * delivery reaches when handlers add, remove, nest or destroy while it runs, and what happens once
 * a listener or the bus itself is gone. The bus is a scene component found through the engine, so
 * its registrations live and die with that component.
 */
#include "game/core/event_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/state_machine.h"

namespace game {
namespace event_manager_test {

using Journal = std::vector<std::string>;

// A listening component that writes what it receives into a shared journal.
class Probe : public eng::Component {
 public:
  // Must be set before the first event arrives, since OnEvent writes through it without a check;
  // MakeProbe does this.
  Journal* journal = nullptr;
  std::string tag;
  // Kept only to compare addresses. It points at the caller's array, so it must not be read after
  // the trigger's arguments have gone.
  const EventArgs* lastArgs = nullptr;
  int calls = 0;

  void OnEvent(const EventArgs* args) {
    ++calls;
    lastArgs = args;
    // A probe tagged "a" writes "a(null)" when no array came and "a[2]" for an array of two, so a
    // missing array and an empty one ("a[0]") can be told apart.
    journal->push_back(tag + (args ? "[" + std::to_string(args->size()) + "]" : "(null)"));
  }
  void OnOther(const EventArgs*) { journal->push_back(tag + ".other"); }
  void OnNoArgs() { journal->push_back(tag + ".noargs"); }

  // Handlers that change the bus while it is delivering.
  void StopSelf(const EventArgs* args) {
    OnEvent(args);
    // A newly built Listener is enough to remove the registration, because listeners compare by
    // object and method, not by identity of the Listener value.
    EventManager::StopListening(GameEvent::BUY_ROCKET, Listener(this, &Probe::StopSelf));
  }
  // The probe that StopOther and AddOther act on; set it before either handler can run.
  Probe* other = nullptr;
  void StopOther(const EventArgs* args) {
    OnEvent(args);
    EventManager::StopListening(GameEvent::BUY_ROCKET, Listener(other, &Probe::OnEvent));
  }
  void AddOther(const EventArgs* args) {
    OnEvent(args);
    // Registers once more on every call, so each further trigger leaves one more entry for the
    // other probe.
    EventManager::StartListening(GameEvent::BUY_ROCKET, Listener(other, &Probe::OnEvent));
  }
  void Nest(const EventArgs* args) {
    OnEvent(args);
    // Fires a second event while the first is still being delivered; the inner call returns only
    // after its own listeners have run.
    EventManager::TriggerEvent(GameEvent::ROCKET_MERGE);
  }
};

// A plain object (not an eng::Object) can listen too.
struct PlainListener {
  int calls = 0;
  void OnEvent(const EventArgs*) { ++calls; }
};

// Gives each test its own engine with one bus in it. Probes belong to objects of that engine, so a
// test destroys a probe by destroying its game object.
class EventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    // The log buffer is shared by the whole process; without this, a missing-bus error logged by
    // an earlier test would be found by the checks here.
    eng::Log::ClearBuffer();
    bus = engine.CreateObject("EventManager")->AddComponent<EventManager>();
  }
  Probe* MakeProbe(const std::string& tag) {
    auto* p = engine.CreateObject(tag)->AddComponent<Probe>();
    p->journal = &journal;
    p->tag = tag;
    return p;
  }
  static void Listen(GameEvent e, Probe* p) {
    EventManager::StartListening(e, Listener(p, &Probe::OnEvent));
  }

  eng::Engine engine;
  // Owned by the engine. Tests that destroy its object must not use this pointer afterwards.
  EventManager* bus = nullptr;
  Journal journal;
};

TEST_F(EventManagerTest, InstanceFindsTheSceneComponentLazily) {
  EXPECT_EQ(EventManager::instance(), bus);
  EXPECT_FALSE(eng::Log::Contains(EventManager::kMissingError));
}

TEST_F(EventManagerTest, ListenersAreCalledSynchronouslyInRegistrationOrder) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  Probe* c = MakeProbe("c");
  // Registered as b, a, c, which differs from the order of creation, so the expected journal can
  // only come from registration order. The extra listener on CRYSTALS_CHANGED must add no line.
  Listen(GameEvent::COINS_CHANGED, b);
  Listen(GameEvent::COINS_CHANGED, a);
  Listen(GameEvent::COINS_CHANGED, c);
  Listen(GameEvent::CRYSTALS_CHANGED, a);
  EventManager::TriggerEvent(GameEvent::COINS_CHANGED);
  EXPECT_EQ(journal, (Journal{"b(null)", "a(null)", "c(null)"}));
}

TEST_F(EventManagerTest, EveryListenerGetsTheCallersOwnArray) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  Listen(GameEvent::VIDEO_ADS_STARTED, a);
  Listen(GameEvent::VIDEO_ADS_STARTED, b);
  const EventArgs args{"reward", "shop"};
  EventManager::TriggerEvent(GameEvent::VIDEO_ADS_STARTED, args);
  // Comparing addresses, not contents, makes the test fail if the bus hands out a copy.
  EXPECT_EQ(a->lastArgs, &args);
  EXPECT_EQ(b->lastArgs, &args);
}

TEST_F(EventManagerTest, EmptyArrayAndNoArrayStayDistinct) {
  Probe* a = MakeProbe("a");
  Listen(GameEvent::PURCHASE_SUCCESS, a);
  Listen(GameEvent::DATA_LOADED, a);
  EventManager::TriggerEvent(GameEvent::PURCHASE_SUCCESS, EventArgs{});
  EventManager::TriggerEvent(GameEvent::DATA_LOADED);
  // A null pointer passed explicitly must look to the listener just like a trigger with no
  // argument.
  const EventArgs* none = nullptr;
  EventManager::TriggerEvent(GameEvent::DATA_LOADED, none);
  EXPECT_EQ(journal, (Journal{"a[0]", "a(null)", "a(null)"}));
}

TEST_F(EventManagerTest, TriggerWithoutListenersCreatesNoEntry) {
  EventManager::TriggerEvent(GameEvent::LASER_SHOT);
  // Looking up an event must not insert an empty list for it as a side effect.
  EXPECT_FALSE(bus->HasListenerList(GameEvent::LASER_SHOT));
}

TEST_F(EventManagerTest, DuplicateRegistrationsAreCalledTwiceAndRemovedTogether) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  Listen(GameEvent::REWARDED_VIDEO_LOADED, a);
  Listen(GameEvent::REWARDED_VIDEO_LOADED, b);
  Listen(GameEvent::REWARDED_VIDEO_LOADED, a);
  Listen(GameEvent::REWARDED_VIDEO_LOADED, a);
  EventManager::TriggerEvent(GameEvent::REWARDED_VIDEO_LOADED);
  // Probe a was registered first, third and fourth, so one trigger calls it three times. The
  // single stop below removes all three and leaves b in place.
  EXPECT_EQ(a->calls, 3);

  EventManager::StopListening(GameEvent::REWARDED_VIDEO_LOADED, Listener(a, &Probe::OnEvent));
  journal.clear();
  EventManager::TriggerEvent(GameEvent::REWARDED_VIDEO_LOADED);
  EXPECT_EQ(journal, (Journal{"b(null)"}));
  // The entry outlives its listeners.
  EventManager::StopListening(GameEvent::REWARDED_VIDEO_LOADED, Listener(b, &Probe::OnEvent));
  // An emptied list still counts as present, so HasListenerList tells whether an event was ever
  // registered on this bus, not whether anyone listens now.
  EXPECT_TRUE(bus->HasListenerList(GameEvent::REWARDED_VIDEO_LOADED));
  EXPECT_EQ(bus->ListenerCount(GameEvent::REWARDED_VIDEO_LOADED), 0u);
}

TEST_F(EventManagerTest, StopListeningMatchesObjectAndMethodExactly) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  EventManager::StartListening(GameEvent::BUY_ROCKET, Listener(a, &Probe::OnEvent));
  EventManager::StartListening(GameEvent::BUY_ROCKET, Listener(a, &Probe::OnOther));
  EventManager::StartListening(GameEvent::BUY_ROCKET, Listener(b, &Probe::OnEvent));
  EventManager::StartListening(GameEvent::BUY_ROCKET, Listener(a, &Probe::OnNoArgs));

  EventManager::StopListening(GameEvent::BUY_ROCKET, Listener(a, &Probe::OnEvent));
  EventManager::StopListening(GameEvent::COINS_CHANGED,
                              Listener(a, &Probe::OnOther));                         // other event
  EventManager::StopListening(GameEvent::NEW_CASTLE, Listener(a, &Probe::OnOther));  // no list
  EventManager::TriggerEvent(GameEvent::BUY_ROCKET);
  // Only the pair of a and OnEvent is gone: a's two other handlers and b's OnEvent stay, still in
  // their original order.
  EXPECT_EQ(journal, (Journal{"a.other", "b(null)", "a.noargs"}));

  EventManager::StopListening(GameEvent::BUY_ROCKET, Listener(a, &Probe::OnNoArgs));
  journal.clear();
  EventManager::TriggerEvent(GameEvent::BUY_ROCKET);
  EXPECT_EQ(journal, (Journal{"a.other", "b(null)"}));
}

TEST_F(EventManagerTest, ListenerRemovingItselfDuringDeliveryLetsTheRestRunAndIsGoneNextTime) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  EventManager::StartListening(GameEvent::BUY_ROCKET, Listener(a, &Probe::StopSelf));
  Listen(GameEvent::BUY_ROCKET, b);
  EventManager::TriggerEvent(GameEvent::BUY_ROCKET);
  // Removing the entry being called must not shift the list under the delivery, or b would be
  // missed.
  EXPECT_EQ(journal, (Journal{"a(null)", "b(null)"}));
  journal.clear();
  EventManager::TriggerEvent(GameEvent::BUY_ROCKET);
  EXPECT_EQ(journal, (Journal{"b(null)"}));
}

TEST_F(EventManagerTest, ChangesDuringDeliveryTakeEffectFromTheNextTrigger) {
  // Removing a later listener: the delivery under way still reaches it.
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  a->other = b;
  EventManager::StartListening(GameEvent::BUY_ROCKET, Listener(a, &Probe::StopOther));
  Listen(GameEvent::BUY_ROCKET, b);
  EventManager::TriggerEvent(GameEvent::BUY_ROCKET);
  // a removes b before b's turn, yet b is still called: the delivery works from the listeners
  // present when the trigger began.
  EXPECT_EQ(journal, (Journal{"a(null)", "b(null)"}));
  journal.clear();
  EventManager::TriggerEvent(GameEvent::BUY_ROCKET);
  EXPECT_EQ(journal, (Journal{"a(null)"}));

  // Adding one: not called by the delivery that added it.
  EventManager::StopListening(GameEvent::BUY_ROCKET, Listener(a, &Probe::StopOther));
  Probe* c = MakeProbe("c");
  c->other = b;
  EventManager::StartListening(GameEvent::BUY_ROCKET, Listener(c, &Probe::AddOther));
  journal.clear();
  EventManager::TriggerEvent(GameEvent::BUY_ROCKET);
  EXPECT_EQ(journal, (Journal{"c(null)"}));
  journal.clear();
  EventManager::TriggerEvent(GameEvent::BUY_ROCKET);
  // The first trigger called only c, which added b. This one reaches that b once, although c adds
  // b a second time while it runs.
  EXPECT_EQ(journal, (Journal{"c(null)", "b(null)"}));
}

TEST_F(EventManagerTest, NestedTriggersAreDeliveredAtOnce) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  Probe* c = MakeProbe("c");
  EventManager::StartListening(GameEvent::BUY_ROCKET, Listener(a, &Probe::Nest));
  Listen(GameEvent::BUY_ROCKET, c);
  Listen(GameEvent::ROCKET_MERGE, b);
  EventManager::TriggerEvent(GameEvent::BUY_ROCKET);
  // b listens only to the inner event, yet comes before c, which still waits for its turn in the
  // outer one. A queued inner event would give a, c, b.
  EXPECT_EQ(journal, (Journal{"a(null)", "b(null)", "c(null)"}));
}

TEST_F(EventManagerTest, ListenersOfDestroyedObjectsAreSkipped) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  Listen(GameEvent::NEW_CASTLE, a);
  Listen(GameEvent::NEW_CASTLE, b);
  // Nothing calls StopListening for a, so its entry is still registered when the event fires and
  // the bus has to notice that the object is dead.
  engine.DestroyImmediate(a->gameObject());
  EventManager::TriggerEvent(GameEvent::NEW_CASTLE);
  EXPECT_EQ(journal, (Journal{"b(null)"}));
}

TEST_F(EventManagerTest, PlainObjectsCanListenAndStop) {
  PlainListener plain;
  // This object has no engine lifetime to follow, so it has to be removed by hand before it goes
  // out of scope.
  EventManager::StartListening(GameEvent::LASER_SHOT, Listener(&plain, &PlainListener::OnEvent));
  EventManager::TriggerEvent(GameEvent::LASER_SHOT);
  EventManager::StopListening(GameEvent::LASER_SHOT, Listener(&plain, &PlainListener::OnEvent));
  EventManager::TriggerEvent(GameEvent::LASER_SHOT);
  EXPECT_EQ(plain.calls, 1);
}

// A state (as the tutorial steps are) listening while current.
class ListeningState : public eng::State {
 public:
  static constexpr const char* kName = "ListeningState";
  int calls = 0;
  // Enter and Exit must name the same event and method, since a stop that differs in either
  // removes nothing.
  void Enter() override {
    EventManager::StartListening(GameEvent::LASER_SHOT, Listener(this, &ListeningState::Next));
  }
  void Exit() override {
    EventManager::StopListening(GameEvent::LASER_SHOT, Listener(this, &ListeningState::Next));
  }
  void Next() { ++calls; }
};

TEST_F(EventManagerTest, ListenersOfAStateAreSkippedOnceItsMachineIsGone) {
  auto* machine = engine.CreateObject("Machine")->AddComponent<eng::StateMachine>();
  auto* state = machine->AddState<ListeningState>();
  // Called directly instead of through a state change, which is enough to register the listener.
  state->Enter();
  EventManager::TriggerEvent(GameEvent::LASER_SHOT);
  EXPECT_EQ(state->calls, 1);
  engine.DestroyImmediate(machine->gameObject());
  EventManager::TriggerEvent(GameEvent::LASER_SHOT);  // must not reach the freed state
  // The dead entry is still in the list, so it was skipped at delivery and not removed when the
  // machine was destroyed.
  EXPECT_EQ(bus->ListenerCount(GameEvent::LASER_SHOT), 1u);
}

TEST_F(EventManagerTest, BusDestroyedMidDeliveryFinishesTheDelivery) {
  class Destroyer : public eng::Component {
   public:
    void Go() { engine().DestroyImmediate(engine().Find("EventManager")); }
  };
  auto* d = engine.CreateObject("d")->AddComponent<Destroyer>();
  Probe* b = MakeProbe("b");
  // The destroyer is registered ahead of b, so b's turn comes when the bus is already gone. The
  // delivery therefore cannot depend on the bus object's own list after calling a handler.
  EventManager::StartListening(GameEvent::CASTLE_DESTROYED, Listener(d, &Destroyer::Go));
  Listen(GameEvent::CASTLE_DESTROYED, b);
  EventManager::TriggerEvent(GameEvent::CASTLE_DESTROYED);
  EXPECT_EQ(journal, (Journal{"b(null)"}));
}

TEST_F(EventManagerTest, StopListeningAfterTheBusIsDestroyedIsSilent) {
  Probe* a = MakeProbe("a");
  Listen(GameEvent::COINS_CHANGED, a);
  engine.DestroyImmediate(bus->gameObject());
  // Cleared after the destruction, so that only what StopListening logs is counted. Listeners
  // often stop during teardown, when the bus may already be gone.
  eng::Log::ClearBuffer();
  EventManager::StopListening(GameEvent::COINS_CHANGED, Listener(a, &Probe::OnEvent));
  EXPECT_TRUE(eng::Log::Since(0).empty());
}

TEST_F(EventManagerTest, WithoutABusEveryAccessLogsAndNothingHappens) {
  Probe* a = MakeProbe("a");
  Listen(GameEvent::COINS_CHANGED, a);
  engine.DestroyImmediate(bus->gameObject());
  eng::Log::ClearBuffer();

  EXPECT_EQ(EventManager::instance(), nullptr);
  EventManager::StartListening(GameEvent::COINS_CHANGED, Listener(a, &Probe::OnEvent));
  EventManager::TriggerEvent(GameEvent::COINS_CHANGED);
  EXPECT_EQ(a->calls, 0);
  std::size_t errors = 0;
  for (const eng::LogEntry& e : eng::Log::Since(0))
    if (e.level == eng::LogLevel::Error && e.text == EventManager::kMissingError) ++errors;
  // One error each from instance, StartListening and TriggerEvent; a failed search is not
  // remembered.
  EXPECT_EQ(errors, 3u);  // the search is repeated on every access
}

TEST_F(EventManagerTest, ANewBusAfterAReloadStartsEmpty) {
  Probe* a = MakeProbe("a");
  Listen(GameEvent::COINS_CHANGED, a);
  engine.DestroyImmediate(bus->gameObject());
  auto* fresh = engine.CreateObject("EventManager")->AddComponent<EventManager>();
  EventManager::TriggerEvent(GameEvent::COINS_CHANGED);
  EXPECT_EQ(EventManager::instance(), fresh);
  EXPECT_EQ(a->calls, 0);
  // Registrations are held by the component and not in static storage, so a must register again to
  // be heard on the new bus.
  EXPECT_FALSE(fresh->HasListenerList(GameEvent::COINS_CHANGED));
}

TEST_F(EventManagerTest, InactiveBusIsNotFound) {
  // The bus from SetUp has to go first, or the search would find it and the inactive one would not
  // matter.
  engine.DestroyImmediate(bus->gameObject());
  eng::GameObject* holder = engine.CreateObject("EventManager");
  holder->AddComponent<EventManager>();
  holder->SetActive(false);
  EXPECT_EQ(EventManager::instance(), nullptr);
  EXPECT_TRUE(eng::Log::Contains(EventManager::kMissingError, eng::LogLevel::Error));
}

TEST(ListenerTest, EqualityIsObjectAndMethod) {
  // These probes are attached to no game object; the comparisons need only their addresses and
  // methods.
  Probe a, b;
  EXPECT_EQ(Listener(&a, &Probe::OnEvent), Listener(&a, &Probe::OnEvent));
  EXPECT_FALSE(Listener(&a, &Probe::OnEvent) == Listener(&a, &Probe::OnOther));
  EXPECT_FALSE(Listener(&a, &Probe::OnEvent) == Listener(&b, &Probe::OnEvent));
  EXPECT_FALSE(Listener(&a, &Probe::OnEvent) == Listener(&a, &Probe::OnNoArgs));
  Probe* none = nullptr;
  // A listener on a null object can be built, but it reports itself as not alive.
  EXPECT_FALSE(Listener(none, &Probe::OnEvent).IsAlive());
}

TEST(GameEventTest, ValuesAndNamesFollowTheEventTable) {
  EXPECT_EQ(static_cast<int>(GameEvent::ROCKET_IMPACT), 0);
  EXPECT_EQ(static_cast<int>(GameEvent::COINS_CHANGED), 6);
  EXPECT_EQ(static_cast<int>(GameEvent::NEW_ROCKET_LEVEL), 14);
  EXPECT_EQ(static_cast<int>(GameEvent::VIDEO_ADS_STARTED), 39);
  EXPECT_EQ(static_cast<int>(GameEvent::PURCHASE_SUCCESS), 53);
  EXPECT_STREQ(GameEventName(GameEvent::BANNER_ADS_HIDED), "BANNER_ADS_HIDED");
  // 54 is one past PURCHASE_SUCCESS, the highest value, and -1 is one below the first; both get
  // the fallback name instead of reading outside the table.
  EXPECT_STREQ(GameEventName(static_cast<GameEvent>(54)), "UNKNOWN_EVENT");
  EXPECT_STREQ(GameEventName(static_cast<GameEvent>(-1)), "UNKNOWN_EVENT");
  for (int i = 0; i < kGameEventCount; ++i) {
    const auto e = static_cast<GameEvent>(i);
    // Each name must lead back to its own value, which also catches two events sharing one name.
    EXPECT_EQ(GameEventFromName(GameEventName(e)), e) << i;
  }
  // Lookup by name is case-sensitive, and an unknown name gives an empty optional.
  EXPECT_FALSE(GameEventFromName("rocket_impact").has_value());
}

}  // namespace
}  // namespace game
