// Misuse of the engine is loud: an immediate destroy inside a walk waits with a warning naming
// the fix, a broken call contract is a TB_ASSERT (abort in debug and sanitizer builds, an error
// in the log in release), and systems hear the frame's phases in their declared order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assert.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/log_ids.h"
#include "engine/tween.h"

namespace loud_misuse_test {

// Returns the text of the newest warning logged from the given sequence number on, or an empty
// string if there is none. Callers take NextSeq() just before the misuse, so warnings from earlier
// cases do not count.
std::string LastWarningSince(std::uint64_t since) {
  std::string last;
  for (const eng::LogEntry& e : eng::Log::Since(since))
    if (e.level == eng::LogLevel::Warning) last = e.text;
  return last;
}

// Destroys its own object at once from whichever walk the test picks.
class Doomed : public eng::Component {
 public:
  enum class From { TweenCallback, DelayedCall, Routine };
  // Read in Start, which waits for the first frame, so a test can still set it after AddComponent.
  From from = From::TweenCallback;
  void Start() override {
    // Both pointers are taken out as locals and copied into the callbacks, which therefore do not
    // reach through this component when they fire.
    eng::GameObject* self = gameObject();
    eng::Engine* e = &engine();
    switch (from) {
      case From::TweenCallback:
        e->Sys<eng::Tweens>()
            .Move(transform(), glm::vec3(1, 0, 0), 0.05f)
            .OnComplete([e, self] { e->DestroyImmediate(self); });
        break;
      case From::DelayedCall:
        Invoke([e, self] { e->DestroyImmediate(self); }, 0.05f);
        break;
      case From::Routine:
        StartCoroutine(Die(e, self));
        break;
    }
  }

 private:
  // Static, with its pointers as parameters: a coroutine copies those into its own frame, so the
  // code after the wait does not depend on the component.
  static eng::Routine Die(eng::Engine* e, eng::GameObject* self) {
    co_await eng::WaitForSeconds{0.05f};
    e->DestroyImmediate(self);
  }
};

TEST(LoudMisuseTest, AnImmediateDestroyFromATweenOrARoutineWaitsForTheFrameEnd) {
  const struct {
    Doomed::From from;
    const char* walk;
  } cases[] = {
      {Doomed::From::TweenCallback, "during the tween tick"},
      {Doomed::From::DelayedCall, "during the routines and delayed calls"},
      {Doomed::From::Routine, "during the routines and delayed calls"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.walk);
    eng::Engine e;
    e.CreateObject("doomed")->AddComponent<Doomed>()->from = c.from;
    const std::uint64_t since = eng::Log::NextSeq();
    // Ten frames of 0.02 make 0.2 seconds, well past the 0.05 each trigger waits for. The loop
    // ends as soon as the object is gone, and the bound stops it if that does not happen.
    for (int i = 0; i < 10 && e.FindAnyByName("doomed"); ++i) e.Frame(0.02f);
    EXPECT_EQ(e.FindAnyByName("doomed"), nullptr);
    const std::string warning = LastWarningSince(since);
    // The warning must name both the object and the walk that was running; a delayed call and a
    // routine share one walk and so one text.
    EXPECT_NE(warning.find(std::string("DestroyImmediate('doomed') ") + c.walk), std::string::npos)
        << warning;
    EXPECT_TRUE(eng::Log::Contains(eng::EngineLog::DestroyImmediateDeferred));
  }
}

TEST(LoudMisuseTest, AnImmediateDestroyFromAnOnDestroyWaitsForTheNextFrameEnd) {
  struct Chain : eng::Component {
    eng::GameObject* next = nullptr;
    void OnDestroy() override {
      if (next) engine().DestroyImmediate(next);
    }
  };
  eng::Engine e;
  eng::GameObject* second = e.CreateObject("second");
  e.CreateObject("first")->AddComponent<Chain>()->next = second;
  const std::uint64_t since = eng::Log::NextSeq();
  // No walk is running here, so "first" goes at once. Its OnDestroy then asks for "second" in the
  // middle of that teardown, and this inner request is the one put off.
  e.DestroyImmediate(e.FindAnyByName("first"));
  EXPECT_EQ(e.FindAnyByName("first"), nullptr);
  ASSERT_NE(e.FindAnyByName("second"), nullptr) << "not freed under the first one's teardown";
  EXPECT_NE(LastWarningSince(since).find("DestroyImmediate('second') during OnDisable/OnDestroy"),
            std::string::npos);
  // The frame's end carries out the waiting destroy.
  e.Frame(0.02f);
  EXPECT_EQ(e.FindAnyByName("second"), nullptr);
}

// ---------------------------------------------------------------- TB_ASSERT

TEST(AssertTest, AFailedAssertStopsDebugBuildsAndIsAnErrorInRelease) {
  int evaluated = 0;
  // Counts its own calls: it returns true on the first, and a macro that used its condition twice
  // would leave evaluated at 2.
  auto holds = [&] { return ++evaluated > 0; };
  EXPECT_TRUE(TB_ASSERT(holds(), "never shown"));
  EXPECT_EQ(evaluated, 1) << "the condition is evaluated once";
  // The build decides which half applies. EXPECT_DEATH runs its statement in a child process and
  // matches what that prints to stderr against the pattern, so the abort does not end the test
  // run. Where asserts do not abort, the macro returns false, execution goes on, and exactly one
  // error entry is logged.
  if (eng::kAssertsAbort) {
    EXPECT_DEATH(TB_ASSERT(evaluated == 0, "the test's own failure"),
                 "ASSERT: .*loud_misuse_test.cpp:[0-9]+: evaluated == 0: the test's own failure");
  } else {
    const std::uint64_t since = eng::Log::NextSeq();
    EXPECT_FALSE(TB_ASSERT(evaluated == 0, "the test's own failure"));
    const std::vector<eng::LogEntry> lines = eng::Log::Since(since);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, eng::LogLevel::Error);
    EXPECT_EQ(lines[0].id, eng::ToLogId(eng::EngineLog::AssertFailed));
    EXPECT_NE(lines[0].text.find("evaluated == 0: the test's own failure"), std::string::npos);
  }
}

TEST(AssertTest, BrokenEngineCallContractsAreAsserted) {
  struct Reenter : eng::Component {
    void Update() override { engine().Frame(0.02f); }
  };
  const struct {
    const char* what;
    // A plain function pointer, which the lambdas convert to because they capture nothing. The
    // engine comes in as an argument, so each branch below can build its own.
    void (*misuse)(eng::Engine&);
    const char* message;
    // For the nested frame this is 1: the outer Frame is valid and counts, while the refused inner
    // one adds nothing.
    int frames;  // frames run when the misuse is refused
  } cases[] = {
      {"a frame inside a frame",
       [](eng::Engine& e) {
         e.CreateObject("r")->AddComponent<Reenter>();
         e.Frame(0.02f);
       },
       "Engine::Frame called from inside a frame", 1},
      {"an EndBatch without its BeginBatch", [](eng::Engine& e) { e.EndBatch(); },
       "EndBatch without its BeginBatch", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (eng::kAssertsAbort) {
      // The engine is built inside the statement, so in aborting builds it lives only in the child
      // process.
      EXPECT_DEATH(
          {
            eng::Engine e;
            c.misuse(e);
          },
          c.message);
    } else {
      eng::Engine e;
      c.misuse(e);
      EXPECT_TRUE(eng::Log::Contains(c.message, eng::LogLevel::Error));
      EXPECT_EQ(e.time().frameCount, c.frames) << "the misuse changed nothing";
    }
  }
}

// ---------------------------------------------------------------- system order

std::vector<std::string>* g_heard = nullptr;

// Order and letter are template arguments, so each alias below is a separate type that Sys can be
// asked for, and the letter tells in the trace which one spoke.
template <eng::SystemOrder kOrder, char kName>
class Ordered : public eng::System {
 public:
  using eng::System::System;
  eng::SystemOrder order() const override { return kOrder; }
  void BeginFrame() override { Say("begin"); }
  void AfterUpdate(float) override { Say("after"); }
  void EndFrame() override { Say("end"); }

 private:
  void Say(const char* hook) {
    if (g_heard) g_heard->push_back(std::string(1, kName) + ":" + hook);
  }
};

using Ui = Ordered<eng::SystemOrder::Ui, 'u'>;
using Scenes = Ordered<eng::SystemOrder::Scenes, 's'>;
using Services = Ordered<eng::SystemOrder::Services, 'v'>;

TEST(SystemOrderTest, SystemsHearEachPhaseInTheirDeclaredOrderNotInTheOrderOfFirstUse) {
  std::vector<std::string> heard;
  g_heard = &heard;
  eng::Engine e;
  // First use runs u, s, v, the exact reverse of the declared order, so a walk in order of
  // creation could not pass.
  e.Sys<Ui>();
  e.Sys<Scenes>();
  e.Sys<Services>();
  e.Frame(0.02f);
  EXPECT_EQ(heard, (std::vector<std::string>{"v:begin", "s:begin", "u:begin", "v:after",
                                             "s:after", "u:after", "v:end", "s:end", "u:end"}));
  // Cleared while the engine still exists: locals are destroyed after this line, and a hook called
  // during that must not add to the list.
  g_heard = nullptr;
}

// A system first used inside a hook hears that hook in the same frame when its order comes later.
TEST(SystemOrderTest, ASystemMadeDuringAHookJoinsTheWalkOnlyAfterTheRunningOne) {
  struct Maker : eng::System {
    using eng::System::System;
    // Places this system between the two it creates: Services comes before Scenes and Ui after.
    eng::SystemOrder order() const override { return eng::SystemOrder::Scenes; }
    void BeginFrame() override {
      // Ui is ordered after the running system, so the walk still reaches it and u:begin is heard.
      // Services belongs before it, and that place has already been passed, so it misses this
      // BeginFrame.
      engine_.Sys<Ui>();
      engine_.Sys<Services>();
    }
  };
  std::vector<std::string> heard;
  g_heard = &heard;
  eng::Engine e;
  e.Sys<Maker>();
  e.Frame(0.02f);
  // There is no v:begin, but from the next phase on Services takes its declared place ahead of Ui.
  // Maker itself records nothing.
  EXPECT_EQ(heard, (std::vector<std::string>{"u:begin", "v:after", "u:after", "v:end", "u:end"}));
  g_heard = nullptr;
}

}  // namespace
