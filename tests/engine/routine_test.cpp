// Routines and delayed calls: when they resume, and that they end with their owner.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"

namespace routine_test {

// The coroutines under test live on this component because StartCoroutine ties a routine to its
// owner. Trace entries carry the frame count, so one string comparison checks both which step ran
// and in which frame.
class Runner : public eng::Component {
 public:
  std::vector<std::string> trace;
  eng::Routine Waits() {
    trace.push_back("begin@" + Now());
    co_await eng::WaitForSeconds{0.5f};
    trace.push_back("half@" + Now());
    co_await eng::NextFrame{};
    trace.push_back("next@" + Now());
  }
  eng::Routine Forever() {
    for (;;) {
      ++ticks;
      co_await eng::NextFrame{};
    }
  }
  eng::Routine StopsItself() {
    ++ticks;
    co_await eng::NextFrame{};
    // Stopping from inside does not cut the body short here: it runs on to its next co_await and
    // is not resumed after that. So ticks goes 1 before the first wait, 2 after this call, and
    // stays there.
    StopAllCoroutines();
    ++ticks;
    co_await eng::NextFrame{};
    ++ticks;  // never reached
  }
  std::string Now() const { return std::to_string(engine().time().frameCount); }
  int ticks = 0;
};

struct RoutineTest : ::testing::Test {
  // Must stay above runner, whose initializer creates the object through this engine.
  eng::Engine engine;
  Runner* runner = engine.CreateObject("R")->AddComponent<Runner>();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesOnTime) {
  runner->StartCoroutine(runner->Waits());
  EXPECT_EQ(runner->trace, (std::vector<std::string>{"begin@0"}));
  Frames(29);
  EXPECT_EQ(runner->trace.size(), 1u);
  Frames(1);  // frame 30: 0.5 s of game time
  ASSERT_EQ(runner->trace.size(), 2u);
  EXPECT_EQ(runner->trace[1], "half@30");
  Frames(1);
  EXPECT_EQ(runner->trace.back(), "next@31");
}

TEST_F(RoutineTest, StopAllAndDeactivationEndRoutines) {
  runner->StartCoroutine(runner->Forever());
  Frames(3);
  // One tick comes from StartCoroutine, which runs to the first wait at once, and one from each of
  // the 3 frames.
  EXPECT_EQ(runner->ticks, 4);
  runner->StopAllCoroutines();
  Frames(3);
  EXPECT_EQ(runner->ticks, 4);
  // Starting again ticks at once, 4 to 5, before the object is deactivated; the two frames after
  // that add nothing.
  runner->StartCoroutine(runner->Forever());
  runner->gameObject()->SetActive(false);
  Frames(2);
  EXPECT_EQ(runner->ticks, 5);
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
  runner->gameObject()->SetActive(false);
  // Forever() is called before StartCoroutine can refuse it, so ticks staying 0 also shows that
  // making a Routine does not run its body. An id of 0 means that nothing was started.
  EXPECT_EQ(runner->StartCoroutine(runner->Forever()), 0u);
  EXPECT_EQ(runner->ticks, 0);
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
  runner->StartCoroutine(runner->StopsItself());
  Frames(5);
  EXPECT_EQ(runner->ticks, 2);
}

TEST_F(RoutineTest, DestroyedOwnerStopsItsRoutinesAndDelayedCalls) {
  runner->StartCoroutine(runner->Forever());
  int called = 0;
  runner->Invoke([&] { ++called; }, 0.1f);
  engine.Destroy(runner->gameObject());
  // The call was due after 6 frames (0.1 s at 1/60 s each), so 10 frames run well past it.
  Frames(10);
  EXPECT_EQ(called, 0);
}

TEST_F(RoutineTest, InvokeFiresOnceWhenDueAndCanBeCancelled) {
  int a = 0, b = 0;
  runner->Invoke([&] { ++a; }, 0.25f);
  // 14/60 is about 0.233 s, just short of the delay.
  Frames(14);
  EXPECT_EQ(a, 0);
  Frames(1);  // 15/60 = 0.25
  EXPECT_EQ(a, 1);
  Frames(30);
  EXPECT_EQ(a, 1);
  runner->Invoke([&] { ++b; }, 0.1f);
  EXPECT_TRUE(runner->IsInvoking());
  runner->CancelInvoke();
  EXPECT_FALSE(runner->IsInvoking());
  Frames(30);
  EXPECT_EQ(b, 0);
}

TEST_F(RoutineTest, WaitUntilResumesWhenThePredicateHolds) {
  bool go = false;
  int after = 0;
  struct W : eng::Component {
    bool* go;
    int* after;
    eng::Routine Run() {
      co_await eng::WaitUntil{[this] { return *go; }};
      ++*after;
    }
  };
  auto* w = engine.CreateObject("W")->AddComponent<W>();
  // Both pointers must be set before StartCoroutine, since the routine reads them through this
  // component. They point at locals of the test, which outlive the frames run here.
  w->go = &go;
  w->after = &after;
  w->StartCoroutine(w->Run());
  Frames(3);
  EXPECT_EQ(after, 0);
  go = true;
  // The predicate is looked at again in each frame, so the change made between frames is seen in
  // the very next one.
  Frames(1);
  EXPECT_EQ(after, 1);
}

}  // namespace
