// Animator: the parameters of an animation controller (triggers, bools, floats, integers) with
// an optional tiny state map, and no animation clips.
//
// Game code sets parameters ("Fire" trigger of a laser beam, "open" bool of a reward window);
// the platform may draw from the current state, tests read the parameters and the history.
//
// Promises:
//  - Parameters exist once set; reading one never set gives false / 0.
//  - A trigger stays set until a transition consumes it or ResetTrigger clears it (as in common
//    engines); TriggerCount counts every SetTrigger, consumed or not.
//  - With states: AddState names them (the first is the initial state), AddTransition links them
//    on a trigger or on a bool being true/false; "Any" as the source matches every state. In
//    LateUpdate the first transition (in the order added) whose condition holds from the current
//    state is taken, once per frame, consuming its trigger. No states: parameters only.
//  - Every call is kept in history() (the latest kHistoryLimit entries), with the game time.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/component.h"

namespace eng {

struct AnimatorCall {
  double time = 0.0;  // engine game time
  std::string op;     // "SetTrigger", "ResetTrigger", "SetBool", "SetFloat", "SetInteger", "State"
  std::string parameter;
  std::string value;  // "true"/"false", the number, or the state entered
};

struct AnimatorTransition {
  enum class When { Trigger, BoolTrue, BoolFalse };
  std::string from;  // state name, or "Any"
  std::string to;
  std::string parameter;
  When when = When::Trigger;
};

class Animator : public Cloneable<Animator> {
 public:
  static constexpr std::size_t kHistoryLimit = 256;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  int TriggerCount(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  void AddState(const std::string& name);
  void AddTransition(AnimatorTransition transition);
  // "" when no state was added.
  const std::string& currentState() const { return current_; }
  // Applies at most one transition (LateUpdate calls it every frame).
  void Evaluate();

  const std::deque<AnimatorCall>& history() const { return history_; }

  void LateUpdate() override { Evaluate(); }

 private:
  void Record(const char* op, const std::string& parameter, std::string value);
  bool Holds(const AnimatorTransition& t) const;

  std::map<std::string, bool> triggers_;
  std::map<std::string, int> triggerCounts_;
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::vector<std::string> states_;
  std::vector<AnimatorTransition> transitions_;
  std::string current_;
  std::deque<AnimatorCall> history_;
};

}  // namespace eng
