/*
 * Links a component to its object and engine, and forwards lifecycle switches, routines and
 * delayed calls to them. The component holds only flags; the engine decides when hooks run and
 * keeps the phase lists. Calls that reach for the engine need an attached component, except where
 * a check for gameObject_ comes first.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? &gameObject_->transform() : nullptr; }
Engine& Component::engine() const { return gameObject_->engine(); }

const std::string& Component::name() const {
  // Returned by reference, so the empty name must outlive the call.
  static const std::string empty;
  return gameObject_ ? gameObject_->name : empty;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before Awake only the flag is stored; AwakeAndEnable reads it when the component wakes.
  if (!gameObject_ || !awoken_ || !IsAlive()) return;
  engine().SetComponentEnabledState(this, on && gameObject_->activeInHierarchy());
}

bool Component::isActiveAndEnabled() const { return enableNotified_; }

// Reaching a default hook means the component does not use that phase: it leaves the list.
void Component::Update() {
  if (gameObject_) engine().DropDefaultHook(this, Engine::kPhaseUpdate);
}
void Component::FixedUpdate() {
  if (gameObject_) engine().DropDefaultHook(this, Engine::kPhaseFixed);
}
void Component::LateUpdate() {
  if (gameObject_) engine().DropDefaultHook(this, Engine::kPhaseLate);
}

void Component::SetWantsUpdate(bool wants) {
  // idleUpdate_ holds the opposite of `wants`, so this returns when nothing changes.
  if (idleUpdate_ == !wants) return;
  idleUpdate_ = !wants;
  if (gameObject_ && IsAlive()) engine().OnWantsUpdateChanged(this);
}

RoutineId Component::StartCoroutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Error(EngineLog::RoutineOnInactiveObject,
               "ENGINE: routine not started because the object '" + name() + "' is inactive");
    // 0 tells the caller that no routine was started.
    return 0;
  }
  return engine().scheduler().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { engine().scheduler().Stop(id); }
void Component::StopAllCoroutines() { engine().scheduler().StopAll(this); }

void Component::Invoke(std::function<void()> fn, float delaySeconds) {
  engine().scheduler().Invoke(this, std::move(fn), delaySeconds);
}
void Component::CancelInvoke() { engine().scheduler().CancelInvoke(this); }
bool Component::IsInvoking() const { return engine().scheduler().IsInvoking(this); }

}  // namespace eng
