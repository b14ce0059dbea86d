// Singleton<T>: base of the scene components that exist once (AdManager, AudioManager,
// UIController) and are reached through T::Instance().
//
// Instance() returns the remembered component; when there is none (never looked up, or the one
// remembered was destroyed) it searches the scene for an active T and remembers what it finds,
// which may be nothing. Destroying any T forgets the remembered one, whichever it was, so the
// next Instance() searches again. The remembered component is the current engine's (kept in its
// registry), so each engine has its own. Derived classes that override Awake or OnDestroy call
// the base first.
//
//   class AudioManager : public Singleton<AudioManager> { ... };
#pragma once

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/object.h"

namespace game {

template <class T, class Base = eng::Component>
class Singleton : public Base {
 public:
  static T* Instance() {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return nullptr;
    eng::Ref<T>& remembered = engine->registry().Get<Slot>().m_instance;
    if (!remembered) remembered = engine->FindObjectOfType<T>();
    return remembered.get();
  }

 protected:
  void Awake() override {}
  void OnDestroy() override { this->engine().registry().template Get<Slot>().m_instance.reset(); }

 private:
  struct Slot {
    eng::Ref<T> m_instance;
  };
};

}  // namespace game
