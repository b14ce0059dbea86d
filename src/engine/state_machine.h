// StateMachine and State: a flat machine of screen states keyed by type.
//
// A derived machine lists its states in AddStates() (AddState<T>() for each, SetInitialState<T>()
// once) and calls InitStateMachine() on its first frame (the default Start() does). The promises:
//  - AddState<T>() creates exactly one T, gives it its machine and records it under T; asking
//    again for T does nothing. Every T must declare `static constexpr const char* kName`, the
//    name logs and the automation snapshot show.
//  - InitStateMachine() calls AddStates(), makes the initial state current, calls Initialize() on
//    every state in registration order, and arms the first Enter. The initial state is current
//    from then on but is entered only by the next Update().
//  - ChangeState<T>() only records a request: the current state stays current until the next
//    Update(). A request while another is pending is refused with an error naming the machine,
//    and the pending one stands. A request for the current state is carried out like any other
//    (Exit, then Enter again). Every request of a registered state passes through RequestState,
//    which a derived machine may override to apply its own rules of which request goes first
//    (it may also withdraw the pending request with CancelPending to let another take its place).
//  - Update(): Exit of the old state, switch, Enter of the new one and its first Execute, all in
//    this order within one frame. LateUpdate() calls the current state's LateExecute() every frame.
//  - FixedUpdate() calls the current state's FixedExecute(); a machine that overrides FixedUpdate
//    without calling the base takes that hook away from its states.
//  - States are created once and live as long as the machine, so their fields keep their values
//    between visits.
// Main thread only.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/component.h"

namespace eng {

class StateMachine;

// A State is an Object so that bus listeners and Refs bound to it read as absent once the
// machine that owns it is gone.
class State : public Object {
 public:
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() override = default;

  // Every frame while current (after Enter on the frame it was entered).
  virtual void Execute() {}
  // Every fixed step while current, unless the machine overrides its own fixed step.
  virtual void FixedExecute() {}
  // Every frame while current, in the late-frame phase.
  virtual void LateExecute() {}
  // Physics notifications of the machine's object, passed to the current state.
  virtual void OnCollisionEnter(Collider* /*other*/) {}
  virtual void OnCollisionExit(Collider* /*other*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  // Animation inverse-kinematics pass of the machine's object.
  virtual void OnAnimatorIK(int /*layerIndex*/) {}
  // Once, when the machine is initialised, for every registered state.
  virtual void Initialize() {}
  virtual void Enter() {}
  virtual void Exit() {}

  StateMachine* machine() const { return machine_; }
  // The machine as its derived type, or null when it is of another type.
  template <class M>
  M* machineAs() const {
    return dynamic_cast<M*>(machine_);
  }
  // The state's class name, from T::kName.
  const char* Name() const { return name_; }
  std::type_index type() const { return type_; }

 private:
  friend class StateMachine;
  StateMachine* machine_ = nullptr;
  const char* name_ = "";
  std::type_index type_ = typeid(void);
};

template <class T>
concept NamedState = std::derived_from<T, State> && std::default_initializable<T> && requires {
  { T::kName } -> std::convertible_to<const char*>;
};

class StateMachine : public Component {
 public:
  StateMachine() = default;
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;
  ~StateMachine() override;

  // Registers the state type T; returns the one T of this machine (the existing one if any).
  template <NamedState T>
  T* AddState() {
    if (State* s = Find(typeid(T))) return static_cast<T*>(s);
    auto state = std::make_unique<T>();
    T* raw = state.get();
    Register(std::move(state), typeid(T), T::kName);
    return raw;
  }

  // Makes the registered T the initial state; an unregistered T is refused with an error.
  template <NamedState T>
  void SetInitialState() {
    SetInitialState(typeid(T), T::kName);
  }

  // Requests the registered T for the next Update(). Returns false when refused (a request is
  // already pending, or T is not registered); the refusal is logged.
  template <NamedState T>
  bool ChangeState() {
    return ChangeState(typeid(T), T::kName);
  }
  // The same request for the registered state whose kName is `name`, for code that cannot see
  // the state's class; an unknown name is refused (logged) like an unregistered T.
  bool ChangeStateByName(std::string_view name);
  // The registered state whose kName is `name`, or null.
  State* FindStateByName(std::string_view name) const;

  // Registers the states; run once by InitStateMachine().
  virtual void AddStates() {}
  // Registers the states, makes the initial state current and initialises every state. A second
  // call does nothing but warn.
  void InitStateMachine();
  bool IsInitialized() const { return initialized_; }

  State* GetCurrentState() const { return current_; }
  State* GetPendingState() const { return pending_; }
  // True while the current state's Exit runs (the pending state is about to become current).
  bool IsLeavingState() const { return leaving_; }
  // Name of the current state, or "" when there is none.
  const char* GetCurrentStateName() const;

  // True when the current (never the pending) state is a T.
  template <class T>
  bool IsCurrent() const {
    return current_ && current_->type() == std::type_index(typeid(T));
  }
  template <class T>
  bool IsPending() const {
    return pending_ && pending_->type() == std::type_index(typeid(T));
  }
  // The registered T, or null.
  template <class T>
  T* GetState() const {
    return static_cast<T*>(Find(typeid(T)));
  }
  // Registered states in registration order.
  const std::vector<std::unique_ptr<State>>& States() const { return states_; }

  // Component hooks that drive the states.
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider* other) override;

  // Notifications the engine may pass on to the machine's object; forwarded to the current state.
  virtual void OnCollisionEnter(Collider* other);
  virtual void OnCollisionExit(Collider* other);
  virtual void OnTriggerExit(Collider* other);
  virtual void OnAnimatorIK(int layerIndex);

 protected:
  // Where every request of a registered state arrives. The base records it as pending, or
  // refuses it (logged) while another is pending; true when recorded.
  virtual bool RequestState(State* state);
  // Withdraws the pending request, if any; the current state stays current. Not while the
  // current state's Exit runs (the switch is under way then); ignored there.
  void CancelPending();

 private:
  State* Find(std::type_index type) const;
  void Register(std::unique_ptr<State> state, std::type_index type, const char* name);
  void SetInitialState(std::type_index type, const char* name);
  bool ChangeState(std::type_index type, const char* name);
  std::string MachineName() const;

  std::vector<std::unique_ptr<State>> states_;  // registration order
  std::unordered_map<std::type_index, State*> byType_;
  State* current_ = nullptr;
  State* pending_ = nullptr;
  State* initial_ = nullptr;
  bool onEnter_ = false;
  bool onExit_ = false;
  bool leaving_ = false;
  bool initialized_ = false;
};

}  // namespace eng
