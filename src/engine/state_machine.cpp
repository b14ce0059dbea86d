/*
 * Runs a set of states one at a time: requests are recorded when made and carried out by the next
 * Update, while the other hooks pass straight to whichever state is current. Lookups by type or by
 * name both end in RequestState, which sets pending_ and onExit_; Update consumes that pair and
 * hands over to onEnter_. Until InitStateMachine has set current_, the forwarding hooks do
 * nothing.
 */
#include "engine/state_machine.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {

StateMachine::~StateMachine() = default;

State* StateMachine::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

void StateMachine::Register(std::unique_ptr<State> state, std::type_index type, const char* name) {
  state->machine_ = this;
  state->name_ = name;
  state->type_ = type;
  // The map only borrows the pointer, so it is taken before the move below hands ownership to
  // states_.
  byType_.emplace(type, state.get());
  states_.push_back(std::move(state));
}

std::string StateMachine::MachineName() const {
  return gameObject() ? "'" + gameObject()->name + "'" : std::string("(unattached)");
}

void StateMachine::SetInitialState(std::type_index type, const char* name) {
  State* s = Find(type);
  if (!s) {
    Log::Error(StateMachineLog::StartUnregistered, "STATE MACHINE: " + MachineName() +
                                                       " cannot start in " + name +
                                                       ": that state is not registered");
    return;
  }
  initial_ = s;
}

void StateMachine::InitStateMachine() {
  if (initialized_) {
    Log::Warning(StateMachineLog::AlreadyInitialised,
                 "STATE MACHINE: " + MachineName() + " is already initialised");
    return;
  }
  // Set before AddStates so that a nested call from there or from an Initialize stops at the
  // warning above instead of registering and initialising again.
  initialized_ = true;
  AddStates();
  if (!initial_) {
    Log::Error(StateMachineLog::NoInitialState,
               "STATE MACHINE: " + MachineName() + " has no initial state");
  }
  current_ = initial_;
  // By index: an Initialize that registers a further state must not break the walk.
  for (std::size_t i = 0; i < states_.size(); ++i) states_[i]->Initialize();
  // Without an initial state this stays false and Update has nothing to run, but a later
  // ChangeState still works: Update skips the missing Exit and enters the requested state.
  onEnter_ = current_ != nullptr;
}

bool StateMachine::ChangeState(std::type_index type, const char* name) {
  State* s = Find(type);
  if (!s) {
    Log::Error(StateMachineLog::ChangeToUnregistered, "STATE MACHINE: " + MachineName() +
                                                          " cannot change to " + name +
                                                          ": that state is not registered");
    return false;
  }
  return RequestState(s);
}

bool StateMachine::RequestState(State* s) {
  if (pending_) {
    Log::Error(StateMachineLog::ChangeRefused,
               "STATE MACHINE: " + MachineName() + " refused the change to " + s->Name() +
                   ": the change to " + pending_->Name() + " is still pending");
    return false;
  }
  pending_ = s;
  onExit_ = true;
  return true;
}

void StateMachine::CancelPending() {
  // Update is about to copy pending_ into current_, so clearing it during Exit would leave the
  // machine with no state.
  if (leaving_) return;
  pending_ = nullptr;
  onExit_ = false;
}

State* StateMachine::FindStateByName(std::string_view name) const {
  // Compares the text, not the pointers; if two types share a kName, the one registered first is
  // found.
  for (const std::unique_ptr<State>& s : states_)
    if (name == s->Name()) return s.get();
  return nullptr;
}

bool StateMachine::ChangeStateByName(std::string_view name) {
  if (State* s = FindStateByName(name)) return RequestState(s);
  Log::Error(StateMachineLog::ChangeToUnregistered, "STATE MACHINE: " + MachineName() +
                                                        " cannot change to " + std::string(name) +
                                                        ": that state is not registered");
  return false;
}

const char* StateMachine::GetCurrentStateName() const {
  return current_ ? current_->Name() : "";
}

void StateMachine::Start() {
  InitStateMachine();
}

void StateMachine::Update() {
  if (onExit_) {
    // pending_ stays set during Exit, so a request made from Exit is refused like any other
    // request that comes while one is pending.
    leaving_ = true;
    if (current_) current_->Exit();
    leaving_ = false;
    current_ = pending_;
    pending_ = nullptr;
    // Both request fields are cleared before Enter runs, so a ChangeState made from Enter is
    // accepted. For example, if B's Enter requests C, B still gets its Execute below in this
    // frame, and the next Update exits B and enters C.
    onExit_ = false;
    onEnter_ = true;
  }
  if (onEnter_) {
    onEnter_ = false;
    if (current_) current_->Enter();
  }
  if (current_) current_->Execute();
}

void StateMachine::FixedUpdate() {
  if (current_) current_->FixedExecute();
}

void StateMachine::LateUpdate() {
  if (current_) current_->LateExecute();
}

void StateMachine::OnTriggerEnter(Collider* other) {
  if (current_) current_->OnTriggerEnter(other);
}
void StateMachine::OnCollisionEnter(Collider* other) {
  if (current_) current_->OnCollisionEnter(other);
}
void StateMachine::OnCollisionExit(Collider* other) {
  if (current_) current_->OnCollisionExit(other);
}
void StateMachine::OnTriggerExit(Collider* other) {
  if (current_) current_->OnTriggerExit(other);
}
void StateMachine::OnAnimatorIK(int layerIndex) {
  if (current_) current_->OnAnimatorIK(layerIndex);
}

}  // namespace eng
