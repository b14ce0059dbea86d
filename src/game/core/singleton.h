// Singleton<T>: base of the scene components that exist once (AdManager, AudioManager,
// UIController) and are reached through T::Instance().
//
// Instance() returns the remembered component; when there is none (never looked up, or the one
// remembered was destroyed) it searches the scene for an active T and remembers what it finds,
// which may be nothing. Destroying any T forgets the remembered one, whichever it was, so the
// next Instance() searches again. Derived classes that override Awake or OnDestroy call the base
// first.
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
    if (!m_instance) {
      eng::Engine* engine = eng::Engine::Current();
      m_instance = engine ? engine->FindObjectOfType<T>() : nullptr;
    }
    return m_instance.get();
  }

 protected:
  void Awake() override {}
  void OnDestroy() override { m_instance.reset(); }

 private:
  static inline eng::Ref<T> m_instance;
};

}  // namespace game
