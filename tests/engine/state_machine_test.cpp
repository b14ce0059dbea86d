/*
 * Drives a state machine through small journal-writing states and checks the exact order of their
 * hooks. A machine registers its states in AddStates, and InitStateMachine initialises them and
 * makes one current without entering it. A change request only marks a state as pending; the next
 * Update runs Exit on the old state, then Enter and Execute on the new one. Most tests call
 * InitStateMachine and Update by hand to look between these steps, while others run whole engine
 * frames, where Start does the initialisation. The journal belongs to the machine, so tests clear
 * it before the step they examine.
 */
#include "engine/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/log_ids.h"

namespace state_machine_test {

using Journal = std::vector<std::string>;

// Every state writes "<name>.<hook>" into the journal of its machine.
template <class Self>
class JournalState : public eng::State {
 public:
  void Initialize() override { Note("Initialize"); }
  void Enter() override { Note("Enter"); }
  void Execute() override { Note("Execute"); }
  void Exit() override { Note("Exit"); }
  void FixedExecute() override { Note("Fixed"); }
  void LateExecute() override { Note("Late"); }
  void OnTriggerEnter(eng::Collider*) override { Note("Trigger"); }

 protected:
  // Only declared here, because the body needs TestMachine in full and that class in turn names
  // the states.
  void Note(const char* hook);
};

class StateA : public JournalState<StateA> {
 public:
  static constexpr const char* kName = "StateA";
  // Counts Enter calls. A value above 1 shows that the same object was entered again rather than
  // made anew.
  int visits = 0;
  void Enter() override {
    ++visits;
    // The base hook writes the journal entry; without this call "StateA.Enter" would be missing
    // from it.
    JournalState::Enter();
  }
};
class StateB : public JournalState<StateB> {
 public:
  static constexpr const char* kName = "StateB";
};
class StateC : public JournalState<StateC> {
 public:
  static constexpr const char* kName = "StateC";
};
// A state that overrides nothing runs through every hook of the base without effect.
class Plain : public eng::State {
 public:
  static constexpr const char* kName = "Plain";
};
class Unregistered : public eng::State {
 public:
  // No machine here adds this state, so each request for it has to be refused.
  static constexpr const char* kName = "Unregistered";
};

class TestMachine : public eng::StateMachine {
 public:
  Journal journal;
  // Shows that a second initialisation does not register the states again.
  int addStatesCalls = 0;
  void AddStates() override {
    ++addStatesCalls;
    // The order of these calls is the order in which Initialize runs on the states, and the
    // journals expected below depend on it.
    AddState<StateA>();
    AddState<StateB>();
    AddState<StateC>();
    SetInitialState<StateA>();
  }
  // Only what happens inside a frame's Update matters for most tests; keep the fixed and late
  // hooks out of the journal unless a test asks for them.
  bool journalFixedAndLate = false;
};

template <class Self>
void JournalState<Self>::Note(const char* hook) {
  // Works only for states owned by a TestMachine or a class derived from it, since the journal is
  // kept there.
  auto* m = machineAs<TestMachine>();
  const std::string h = hook;
  // The two names must match what FixedExecute and LateExecute pass in, or the filter would let
  // them through.
  if (!m->journalFixedAndLate && (h == "Fixed" || h == "Late")) return;
  m->journal.push_back(std::string(Self::kName) + "." + h);
}

// A machine whose fixed step replaces the machine's own, like the game controller's.
class OwnFixedStepMachine : public TestMachine {
 public:
  int ownFixedSteps = 0;
  // Does not call the base version, which is what passes the fixed step on to the current state.
  void FixedUpdate() override { ++ownFixedSteps; }
};

class StateMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetStderr(false);
    // Lets the tests count from sequence 0 and still see only their own entries.
    eng::Log::ClearBuffer();
  }
  template <class M = TestMachine>
  M* MakeMachine(const char* name = "Controller") {
    return engine.CreateObject(name)->AddComponent<M>();
  }
  // One frame with exactly one fixed step.
  void Frame() { engine.Frame(engine.time().fixedDeltaTime); }

  eng::Engine engine;
};

TEST_F(StateMachineTest, AddStateCreatesOneObjectPerTypeAndGivesItItsMachine) {
  auto* m = MakeMachine();
  // The machine is not initialised here, so the states it holds are just those added by hand, and
  // StateB is not found.
  StateA* first = m->AddState<StateA>();
  StateA* second = m->AddState<StateA>();
  EXPECT_EQ(first, second);
  EXPECT_EQ(m->States().size(), 1u);
  EXPECT_EQ(first->machine(), m);
  EXPECT_STREQ(first->Name(), "StateA");
  EXPECT_EQ(m->GetState<StateA>(), first);
  EXPECT_EQ(m->GetState<StateB>(), nullptr);
}

TEST_F(StateMachineTest, InitialisationRegistersInitialisesAndMakesInitialCurrentWithoutEntering) {
  auto* m = MakeMachine();
  m->InitStateMachine();
  EXPECT_EQ(m->addStatesCalls, 1);
  EXPECT_EQ(m->GetCurrentState(), m->GetState<StateA>());
  EXPECT_TRUE(m->IsCurrent<StateA>());
  EXPECT_EQ(m->GetPendingState(), nullptr);
  EXPECT_EQ(m->journal, (Journal{"StateA.Initialize", "StateB.Initialize", "StateC.Initialize"}));

  m->journal.clear();
  m->Update();
  // Enter was held back by the initialisation and comes with the first Update, directly before
  // Execute.
  EXPECT_EQ(m->journal, (Journal{"StateA.Enter", "StateA.Execute"}));
}

TEST_F(StateMachineTest, SecondInitialisationWarnsAndChangesNothing) {
  auto* m = MakeMachine();
  m->InitStateMachine();
  m->InitStateMachine();
  EXPECT_EQ(m->addStatesCalls, 1);
  EXPECT_EQ(m->journal.size(), 3u);  // Initialize ran once per state
  EXPECT_EQ(eng::Log::CountSince(0, eng::StateMachineLog::AlreadyInitialised), 1);
}

TEST_F(StateMachineTest, StartInitialisesOnTheFirstFrameAndEntersInTheSameFrame) {
  auto* m = MakeMachine();
  Frame();
  EXPECT_TRUE(m->IsInitialized());
  // All five entries come from one frame: Start initialises the machine, and the Update that
  // follows enters and runs the first state.
  EXPECT_EQ(m->journal, (Journal{"StateA.Initialize", "StateB.Initialize", "StateC.Initialize",
                                 "StateA.Enter", "StateA.Execute"}));
}

TEST_F(StateMachineTest, ChangeStateIsDeferredToTheNextUpdate) {
  auto* m = MakeMachine();
  m->InitStateMachine();
  m->Update();
  m->journal.clear();

  EXPECT_TRUE(m->ChangeState<StateB>());
  EXPECT_TRUE(m->journal.empty());
  // Until the next Update the old state stays current, so code that runs in between still deals
  // with StateA.
  EXPECT_TRUE(m->IsCurrent<StateA>());
  EXPECT_FALSE(m->IsCurrent<StateB>());
  EXPECT_TRUE(m->IsPending<StateB>());
  EXPECT_EQ(m->GetPendingState(), m->GetState<StateB>());

  m->Update();
  EXPECT_EQ(m->journal, (Journal{"StateA.Exit", "StateB.Enter", "StateB.Execute"}));
  EXPECT_TRUE(m->IsCurrent<StateB>());
  EXPECT_EQ(m->GetPendingState(), nullptr);
  EXPECT_STREQ(m->GetCurrentStateName(), "StateB");
}

TEST_F(StateMachineTest, SecondRequestWhilePendingIsRefusedWithAnErrorNamingTheMachine) {
  auto* m = MakeMachine("GameController");
  m->InitStateMachine();
  m->Update();
  m->journal.clear();

  EXPECT_TRUE(m->ChangeState<StateB>());
  // The first request keeps its place; a later one is neither queued nor put in its stead.
  EXPECT_FALSE(m->ChangeState<StateC>());
  EXPECT_TRUE(eng::Log::Contains("'GameController'", eng::LogLevel::Error));
  EXPECT_TRUE(eng::Log::Contains("StateC", eng::LogLevel::Error));
  EXPECT_TRUE(m->IsPending<StateB>());

  m->Update();
  EXPECT_EQ(m->journal, (Journal{"StateA.Exit", "StateB.Enter", "StateB.Execute"}));
  // Once carried out, the next request is accepted again.
  EXPECT_TRUE(m->ChangeState<StateC>());
}

TEST_F(StateMachineTest, RequestForTheCurrentStateExitsAndEntersItAgain) {
  auto* m = MakeMachine();
  m->InitStateMachine();
  m->Update();
  m->journal.clear();

  // The current state is not treated as a special case. This is how a state gets restarted.
  EXPECT_TRUE(m->ChangeState<StateA>());
  m->Update();
  EXPECT_EQ(m->journal, (Journal{"StateA.Exit", "StateA.Enter", "StateA.Execute"}));
  EXPECT_EQ(m->GetState<StateA>()->visits, 2);
}

TEST_F(StateMachineTest, StatesAreReusedSoTheirFieldsSurviveBetweenVisits) {
  auto* m = MakeMachine();
  m->InitStateMachine();
  StateA* a = m->GetState<StateA>();
  m->Update();
  m->ChangeState<StateB>();
  m->Update();
  m->ChangeState<StateA>();
  m->Update();
  EXPECT_EQ(m->GetCurrentState(), a);
  // One visit comes from the start and one from the return after StateB, both counted in the same
  // object.
  EXPECT_EQ(a->visits, 2);
}

TEST_F(StateMachineTest, RequestBeforeTheFirstUpdateLeavesTheInitialStateWithoutEnteringIt) {
  auto* m = MakeMachine();
  m->InitStateMachine();
  m->journal.clear();
  m->ChangeState<StateC>();
  m->Update();
  // Exit runs on StateA although its Enter never did, so a state's Exit must not rely on what
  // Enter sets up.
  EXPECT_EQ(m->journal, (Journal{"StateA.Exit", "StateC.Enter", "StateC.Execute"}));
  EXPECT_EQ(m->GetState<StateA>()->visits, 0);
}

// A state that asks for another one while being entered, as a screen with nothing to show does.
class BouncingState : public eng::State {
 public:
  static constexpr const char* kName = "BouncingState";
  // By the time Enter runs, the request that led here no longer counts as pending; otherwise this
  // one would be refused.
  void Enter() override { machine()->ChangeState<StateB>(); }
};
class BounceMachine : public TestMachine {
 public:
  void AddStates() override {
    // Keeps StateA as the initial state; the bouncing state is only an extra one to ask for.
    TestMachine::AddStates();
    AddState<BouncingState>();
  }
};

TEST_F(StateMachineTest, RequestFromEnterIsCarriedOutOnTheFollowingFrame) {
  auto* m = MakeMachine<BounceMachine>();
  m->InitStateMachine();
  m->Update();
  m->ChangeState<BouncingState>();
  m->Update();
  EXPECT_TRUE(m->IsCurrent<BouncingState>());
  EXPECT_TRUE(m->IsPending<StateB>());
  m->Update();
  EXPECT_TRUE(m->IsCurrent<StateB>());
}

// A machine with its own rule: a request for StateC takes the place of any pending one; every
// request, by type or by name, passes through the rule. Withdrawing during an Exit is ignored,
// since the switch is under way then.
class PriorityMachine : public TestMachine {
 public:
  std::vector<std::string> seen;
  bool withdrawInExit = false;

 protected:
  bool RequestState(eng::State* state) override {
    seen.push_back(state->Name());
    // Withdrawing has to come before the base call, which refuses a request while another one is
    // pending. The comparison is by exact type.
    if (state->type() == typeid(StateC)) CancelPending();
    return eng::StateMachine::RequestState(state);
  }
};
class WithdrawingState : public eng::State {
 public:
  static constexpr const char* kName = "WithdrawingState";
  // Asks while the switch away from this state is being carried out, the one moment when
  // CancelPending has no effect.
  void Exit() override { machine()->ChangeState<StateC>(); }
};
class WithdrawingMachine : public PriorityMachine {
 public:
  void AddStates() override {
    AddState<WithdrawingState>();
    PriorityMachine::AddStates();
    // Comes after the inherited AddStates, which sets StateA as the initial state; the later call
    // is the one that counts.
    SetInitialState<WithdrawingState>();
  }
};

TEST_F(StateMachineTest, EveryRequestPassesThroughTheMachinesOwnRuleWhichMayWithdrawThePending) {
  auto* m = MakeMachine<PriorityMachine>();
  m->InitStateMachine();
  m->Update();
  EXPECT_TRUE(m->ChangeState<StateB>());
  EXPECT_TRUE(m->ChangeStateByName("StateC"));
  // The first request was by type and the second by name, and both went through the overridden
  // RequestState.
  EXPECT_EQ(m->seen, (std::vector<std::string>{"StateB", "StateC"}));
  EXPECT_TRUE(m->IsPending<StateC>());
  // StateB was withdrawn before StateC was asked for, so no refusal was logged.
  EXPECT_FALSE(eng::Log::Contains(eng::StateMachineLog::ChangeRefused));
  m->Update();
  EXPECT_TRUE(m->IsCurrent<StateC>());
  // False again once the switch is complete.
  EXPECT_FALSE(m->IsLeavingState());

  auto* w = MakeMachine<WithdrawingMachine>("Other");
  w->InitStateMachine();
  w->Update();
  w->ChangeState<StateB>();
  w->Update();  // WithdrawingState's Exit asks for StateC while the switch to StateB is under way
  EXPECT_TRUE(w->IsCurrent<StateB>()) << "the switch under way is not undone";
  EXPECT_TRUE(eng::Log::Contains("refused the change to StateC", eng::LogLevel::Error));
  // Counts the whole test, so it also confirms that the first machine logged no refusal.
  EXPECT_EQ(eng::Log::CountSince(0, eng::StateMachineLog::ChangeRefused), 1);
}

TEST_F(StateMachineTest, UnregisteredTypesAreRefusedWithAnError) {
  auto* m = MakeMachine();
  m->InitStateMachine();
  EXPECT_FALSE(m->ChangeState<Unregistered>());
  // A refused request leaves nothing pending.
  EXPECT_EQ(m->GetPendingState(), nullptr);
  EXPECT_EQ(eng::Log::CountSince(0, eng::StateMachineLog::ChangeToUnregistered), 1);
  // Naming an unregistered state as the initial one is reported under a log id of its own, not as
  // a failed change.
  m->SetInitialState<Unregistered>();
  EXPECT_EQ(eng::Log::CountSince(0, eng::StateMachineLog::StartUnregistered), 1);
}

// Code that cannot see a state's class asks for it by its name, under the same rules.
TEST_F(StateMachineTest, RequestsByNameFollowTheRulesOfRequestsByType) {
  auto* m = MakeMachine();
  m->InitStateMachine();
  m->Update();
  m->journal.clear();

  EXPECT_EQ(m->FindStateByName("StateB"), m->GetState<StateB>());
  // A lookup by name is quiet when it fails; the single log entry counted below comes from the
  // request.
  EXPECT_EQ(m->FindStateByName("Unregistered"), nullptr);
  EXPECT_FALSE(m->ChangeStateByName("Unregistered"));
  EXPECT_EQ(m->GetPendingState(), nullptr);
  EXPECT_EQ(eng::Log::CountSince(0, eng::StateMachineLog::ChangeToUnregistered), 1);

  EXPECT_TRUE(m->ChangeStateByName("StateB"));
  EXPECT_FALSE(m->ChangeStateByName("StateC"));  // one pending request at a time
  EXPECT_TRUE(m->IsPending<StateB>());
  m->Update();
  EXPECT_EQ(m->journal, (Journal{"StateA.Exit", "StateB.Enter", "StateB.Execute"}));
}

class NoInitialMachine : public eng::StateMachine {
 public:
  void AddStates() override { AddState<Plain>(); }
};

TEST_F(StateMachineTest, MachineWithoutInitialStateLogsAndRunsNothing) {
  auto* m = MakeMachine<NoInitialMachine>();
  // A whole frame is needed, as the machine is initialised by Start here. Update and the late step
  // then run with no current state.
  Frame();
  EXPECT_EQ(m->GetCurrentState(), nullptr);
  // The name is an empty string rather than null, so callers can print it without a check.
  EXPECT_STREQ(m->GetCurrentStateName(), "");
  EXPECT_TRUE(eng::Log::Contains(eng::StateMachineLog::NoInitialState));
}

TEST_F(StateMachineTest, FrameLoopRunsFixedThenUpdateThenLateHooksOfTheCurrentState) {
  auto* m = MakeMachine();
  m->journalFixedAndLate = true;
  Frame();  // the fixed step comes before Start, so the state only sees Update and Late
  Frame();
  // The first frame gives everything up to the first "StateA.Late". The second gives Fixed,
  // Execute and Late, without another Enter.
  EXPECT_EQ(m->journal, (Journal{"StateA.Initialize", "StateB.Initialize", "StateC.Initialize",
                                 "StateA.Enter", "StateA.Execute", "StateA.Late", "StateA.Fixed",
                                 "StateA.Execute", "StateA.Late"}));
}

TEST_F(StateMachineTest, OverridingTheMachineFixedStepKeepsItFromTheState) {
  auto* m = MakeMachine<OwnFixedStepMachine>();
  m->journalFixedAndLate = true;
  Frame();
  m->journal.clear();
  Frame();
  Frame();
  // Three frames ran but only two steps are counted, because the fixed step of the first frame
  // comes before the machine has started.
  EXPECT_EQ(m->ownFixedSteps, 2);
  EXPECT_EQ(m->journal,
            (Journal{"StateA.Execute", "StateA.Late", "StateA.Execute", "StateA.Late"}));
}

TEST_F(StateMachineTest, TriggerNotificationsReachTheCurrentStateOnly) {
  auto* m = MakeMachine();
  m->InitStateMachine();
  m->Update();
  m->journal.clear();
  // Null will do as the collider, since the journal states ignore the argument.
  m->OnTriggerEnter(nullptr);
  m->ChangeState<StateB>();
  m->OnTriggerEnter(nullptr);  // still StateA: the change is pending
  EXPECT_EQ(m->journal, (Journal{"StateA.Trigger", "StateA.Trigger"}));
}

class PlainMachine : public eng::StateMachine {
 public:
  void AddStates() override {
    AddState<Plain>();
    SetInitialState<Plain>();
  }
};

TEST_F(StateMachineTest, DefaultHooksOfTheStateBaseDoNothing) {
  auto* m = MakeMachine<PlainMachine>();
  Frame();
  // Asking for the current state makes the next frame run the default Exit and Enter as well as
  // Execute.
  m->ChangeState<Plain>();
  Frame();
  // These notifications are passed on to the hooks that Plain inherits, which must accept them and
  // leave the current state as it is.
  m->OnCollisionEnter(nullptr);
  m->OnCollisionExit(nullptr);
  m->OnTriggerExit(nullptr);
  m->OnAnimatorIK(0);
  EXPECT_TRUE(m->IsCurrent<Plain>());
}

}  // namespace
