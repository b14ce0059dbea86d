// The one multicast list: order, changes during a dispatch, dead owners, identity of method
// slots, and a signal destroyed by its own listener.
#include "engine/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace signal_test {

using Calls = std::vector<std::string>;

// Has a virtual function and a field of its own, so that it takes up room ahead of the Component
// part of Listening.
struct Base {
  virtual ~Base() = default;
  int baseField = 0;
};
// A second base, so the object's address differs between its bases.
class Listening : public Base, public eng::Component {
 public:
  Calls* calls = nullptr;
  // Writes the object's name and the argument, so "a1" means that a was called with 1.
  void Hit(int v) { calls->push_back(name() + std::to_string(v)); }
  void Ignore() { calls->push_back(name() + "!"); }
};

class SignalTest : public ::testing::Test {
 protected:
  Listening* Make(const std::string& name) {
    auto* l = engine.CreateObject(name)->AddComponent<Listening>();
    l->calls = &calls;
    return l;
  }
  eng::Engine engine;
  Calls calls;
};

TEST_F(SignalTest, ListenersRunInOrderAndADoubleListingRunsTwice) {
  eng::Signal<int> s;
  Listening* a = Make("a");
  s.AddListener(a, &Listening::Hit);
  s.AddListener([this](int v) { calls.push_back("fn" + std::to_string(v)); });
  s.AddListener(a, &Listening::Hit);
  s.AddListener(a, &Listening::Ignore);  // a method may ignore the arguments
  s.Invoke(1);
  EXPECT_EQ(calls, (Calls{"a1", "fn1", "a1", "a!"}));
}

TEST_F(SignalTest, ChangesDuringADispatchCountFromTheNextOne) {
  eng::Signal<int> s;
  Listening* b = Make("b");
  eng::Signal<int>::Id self = 0;
  // Captures self by reference because the id is known only once AddListener has returned.
  self = s.AddListener([&](int v) {
    calls.push_back("first" + std::to_string(v));
    s.RemoveListener(self);
    s.RemoveListener(b, &Listening::Hit);
    s.AddListener([&](int w) { calls.push_back("added" + std::to_string(w)); });
  });
  s.AddListener(b, &Listening::Hit);
  s.Invoke(1);
  EXPECT_EQ(calls, (Calls{"first1", "b1"})) << "the dispatch under way keeps its list";
  calls.clear();
  s.Invoke(2);
  // The first listener and b were removed during the first dispatch, so only the function added
  // then is left, and this is its first call.
  EXPECT_EQ(calls, (Calls{"added2"}));
}

TEST_F(SignalTest, AListenerOfADestroyedObjectIsSkippedEvenMidDispatch) {
  eng::Signal<int> s;
  Listening* a = Make("a");
  Listening* b = Make("b");
  const eng::Ref<Listening> bRef(b);
  s.AddListener([&](int) {
    // The test of bRef keeps the second Invoke from destroying an object that is already gone.
    if (bRef) engine.DestroyImmediate(bRef->gameObject());
  });
  s.AddListener(b, &Listening::Hit);
  s.AddListener([&](int v) { calls.push_back("fn" + std::to_string(v)); }, a);  // owned by a
  s.Invoke(1);
  EXPECT_EQ(calls, (Calls{"fn1"})) << "b died before its turn";
  engine.DestroyImmediate(a->gameObject());
  calls.clear();
  s.Invoke(2);
  EXPECT_TRUE(calls.empty()) << "the function owned by a died with it";
  // The three are the destroying function, b's dead slot and the function owned by a.
  EXPECT_EQ(s.Count(), 3u) << "dead listings stay until the list changes";
  s.AddListener([](int) {});
  // Adding drops the two dead listings and puts in one: 3 - 2 + 1 = 2.
  EXPECT_EQ(s.Count(), 2u) << "and go when it does";
}

TEST_F(SignalTest, RemovalByObjectAndMethodMatchesTheObjectThroughAnyOfItsBases) {
  eng::Signal<int> s;
  Listening* a = Make("a");
  Listening* other = Make("b");
  s.AddListener(a, &Listening::Hit);
  s.AddListener(other, &Listening::Hit);
  s.AddListener(a, &Listening::Hit);
  EXPECT_TRUE(s.Contains(a, &Listening::Hit));
  EXPECT_FALSE(s.Contains(a, &Listening::Ignore)) << "another method of the same object";
  // Takes away the third listing and leaves a's first one in place, ahead of b.
  EXPECT_TRUE(s.RemoveLastListener(a, &Listening::Hit));
  s.Invoke(1);
  EXPECT_EQ(calls, (Calls{"a1", "b1"})) << "only the latest listing went";
  // Removes every listing of the pair and returns how many there were; one was left.
  EXPECT_EQ(s.RemoveListener(a, &Listening::Hit), 1u);
  EXPECT_EQ(s.RemoveListener(a, &Listening::Hit), 0u);
  // Id 0 is what AddListener returns when it adds nothing, so it matches no listing.
  EXPECT_FALSE(s.RemoveListener(eng::Signal<int>::Id{0}));
  calls.clear();
  s.Invoke(2);
  EXPECT_EQ(calls, (Calls{"b2"}));
}

TEST_F(SignalTest, AListenerMayDestroyTheSignalWhileItRuns) {
  auto owned = std::make_unique<eng::Signal<>>();
  owned->AddListener([&] {
    calls.push_back("first");
    owned.reset();
  });
  owned->AddListener([&] { calls.push_back("second"); });
  // Invoke goes through a plain pointer because owned is reset during the call. The pointer
  // dangles afterwards, so only calls and owned are looked at.
  eng::Signal<>* raw = owned.get();
  raw->Invoke();
  // The second listener still runs, as the dispatch does not depend on the signal staying alive.
  EXPECT_EQ(calls, (Calls{"first", "second"}));
  EXPECT_EQ(owned, nullptr);
}

TEST_F(SignalTest, EmptyOrDeadSlotsAreNotAddedAndACopyHasNoListeners) {
  eng::Signal<> s;
  EXPECT_EQ(s.AddListener(eng::Signal<>::Function{}), 0u);
  Listening* gone = Make("gone");
  // Made while the object lives; the slot notices the later destruction by itself.
  const eng::Signal<>::Slot dead(gone, &Listening::Ignore);
  engine.DestroyImmediate(gone->gameObject());
  EXPECT_FALSE(dead.IsAlive());
  EXPECT_EQ(s.AddListener(dead), 0u);
  s.AddListener([] {});
  eng::Signal<> copy(s);
  // Copying gives an empty list and leaves the source with its own listener.
  EXPECT_EQ(copy.Count(), 0u);
  EXPECT_EQ(s.Count(), 1u);
}

}  // namespace
