// Component: one role of a GameObject, with the engine's lifecycle hooks.
//
// Hook order for one component: Awake (once, when its object is first active; for objects built
// in a creation batch, after every component of the batch exists), OnEnable, Start (once, on the
// first frame it is active and enabled, before its first Update), then each frame FixedUpdate
// (zero or more times), Update, LateUpdate; OnDisable when it or its object turns off; OnDestroy
// at the end of the frame in which it was destroyed. Pointer hooks fire on the object that owns
// the collider under the pointer. Application hooks go to every awake component.
//
// The engine keeps per-phase lists of the components that really use FixedUpdate, Update and
// LateUpdate: the default hooks do nothing, and a component whose hook turns out to be the default
// one leaves that phase's list after its first call. An override therefore never calls the base
// hook (there is nothing in it to call). A component with nothing to do for a while can also step
// out of the Update list itself (SetWantsUpdate) and come back when it has work again.
//
// Cloning (Engine::Instantiate) needs components to derive from Cloneable<T>, which copies the
// component's fields; references that point inside the cloned tree are re-pointed by
// RemapReferences.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/object.h"
#include "engine/routine.h"

namespace eng {

class Engine;
class GameObject;
class Transform;
class Collider;

struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
  glm::vec2 pressPosition{0.0f};  // where the press began
  glm::vec2 delta{0.0f};          // movement since the previous event
  glm::vec3 worldPosition{0.0f};  // hit point of the press ray (down) or of the latest ray
  Collider* collider = nullptr;   // collider that took the press
};

// Maps originals to their clones during Instantiate.
class CloneMap {
 public:
  void Add(const void* original, void* clone) { map_[original] = clone; }
  template <class T>
  T* Map(T* p) const {
    auto it = map_.find(p);
    return it == map_.end() ? p : static_cast<T*>(it->second);
  }
  template <class T>
  void Remap(T*& p) const { p = Map(p); }
  template <class T>
  void Remap(Ref<T>& r) const { r = Ref<T>(Map(r.get())); }

 private:
  std::unordered_map<const void*, void*> map_;
};

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  Engine& engine() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool hasStarted() const { return started_; }

  template <class T>
  T* GetComponent() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void FixedUpdate();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Pointer hooks on this object's collider.
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}

  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  virtual void RemapReferences(const CloneMap&) {}

  // Routines and delayed calls owned by this component.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  void Invoke(std::function<void()> fn, float delaySeconds);
  void CancelInvoke();
  bool IsInvoking() const;

 protected:
  // Takes this component off the Update list (false) or puts it back (true). While off, Update is
  // not called; back on, it runs again from the next Update pass that reaches it in creation
  // order (later in the current pass when it comes after the component running now).
  void SetWantsUpdate(bool wants);

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable has run without a matching OnDisable
  bool destroyQueued_ = false;
  bool startQueued_ = false;       // waiting in the engine's start queue
  bool idleUpdate_ = false;        // SetWantsUpdate(false)
  std::uint8_t defaultHooks_ = 0;  // hooks found not overridden (Engine::kPhase*)
  std::size_t slot_ = 0;           // index in the engine's creation-ordered list
  std::uint64_t serial_ = 0;       // creation stamp: the order of the per-phase lists
};

using Behaviour = Component;

// CRTP base that makes a component cloneable by copying its fields.
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace eng
