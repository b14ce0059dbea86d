/*
 * Keeps named parameters in maps and runs a small state machine over them. Setters write their map
 * and then log through Record; getters read through ValueOr and leave the maps unchanged. Evaluate
 * tests the transitions against the current state with Holds, and logs a state change through
 * Record too, so the history shows parameter writes and state entries in the order they happened.
 */
#include "engine/animator.h"

#include <algorithm>
#include <charconv>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace eng {
namespace {

// Shortest text that reads back as the same float, so 0.1f becomes "0.1". to_chars writes no
// terminating zero, hence the string is built from the end pointer.
std::string FloatText(float v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Uses find, not operator[], so it works on const maps and a read never creates a parameter.
template <class M>
auto ValueOr(const M& map, const std::string& key, typename M::mapped_type fallback) {
  auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}

}  // namespace

void Animator::Record(const char* op, const std::string& parameter, std::string value) {
  AnimatorCall call;
  // Without an owning object the engine is not asked for its time, and the call is logged at 0.
  call.time = gameObject() ? engine().time().time : 0.0;
  call.op = op;
  call.parameter = parameter;
  call.value = std::move(value);
  history_.push_back(std::move(call));
  while (history_.size() > kHistoryLimit) history_.pop_front();
}

void Animator::SetTrigger(const std::string& name) {
  triggers_[name] = true;
  // Two SetTrigger calls before an Evaluate count as 2 but leave just one pending trigger.
  ++triggerCounts_[name];
  Record("SetTrigger", name, "");
}

void Animator::ResetTrigger(const std::string& name) {
  triggers_[name] = false;
  Record("ResetTrigger", name, "");
}

bool Animator::IsTriggerSet(const std::string& name) const {
  return ValueOr(triggers_, name, false);
}
int Animator::TriggerCount(const std::string& name) const {
  return ValueOr(triggerCounts_, name, 0);
}

void Animator::SetBool(const std::string& name, bool value) {
  bools_[name] = value;
  Record("SetBool", name, value ? "true" : "false");
}

bool Animator::GetBool(const std::string& name) const {
  return ValueOr(bools_, name, false);
}

void Animator::SetFloat(const std::string& name, float value) {
  floats_[name] = value;
  Record("SetFloat", name, FloatText(value));
}

float Animator::GetFloat(const std::string& name) const {
  return ValueOr(floats_, name, 0.0f);
}

void Animator::SetInteger(const std::string& name, int value) {
  ints_[name] = value;
  Record("SetInteger", name, std::to_string(value));
}

int Animator::GetInteger(const std::string& name) const {
  return ValueOr(ints_, name, 0);
}

void Animator::AddState(const std::string& name) {
  // Adding a name again changes nothing, so the initial state stays the first one added.
  if (std::find(states_.begin(), states_.end(), name) != states_.end()) return;
  states_.push_back(name);
  if (current_.empty()) current_ = name;
}

void Animator::AddTransition(AnimatorTransition transition) {
  transitions_.push_back(std::move(transition));
}

// Only tests the condition. Consuming the trigger is left to Evaluate, so a trigger with no
// matching source state stays pending.
bool Animator::Holds(const AnimatorTransition& t) const {
  if (t.from != "Any" && t.from != current_) return false;
  switch (t.when) {
    case AnimatorTransition::When::Trigger:
      return IsTriggerSet(t.parameter);
    case AnimatorTransition::When::BoolTrue:
      return GetBool(t.parameter);
    case AnimatorTransition::When::BoolFalse:
      return !GetBool(t.parameter);
  }
  return false;
}

void Animator::Evaluate() {
  if (states_.empty()) return;
  for (const AnimatorTransition& t : transitions_) {
    // A bool transition into the state we are in would fire every frame; it is already done.
    if (t.to == current_ && t.when != AnimatorTransition::When::Trigger) continue;
    if (!Holds(t)) continue;
    // A trigger may lead back into the current state: it is consumed and the entry is logged
    // again.
    if (t.when == AnimatorTransition::When::Trigger) triggers_[t.parameter] = false;
    current_ = t.to;
    Record("State", "", current_);
    // Stopping here means a chain A to B to C needs two calls, even when both conditions already
    // hold.
    return;
  }
}

}  // namespace eng
