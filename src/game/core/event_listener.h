// Listener: one bus callback, bound to an object and one of its methods.
//
//   EventManager::StartListening(GameEvent::COINS_CHANGED, Listener(this, &Hud::OnCoinsChanged));
//   EventManager::StopListening(GameEvent::COINS_CHANGED, Listener(this, &Hud::OnCoinsChanged));
//
// The method takes the event's parameters, `void (const EventArgs* params)`, where null means the
// producer passed no array; a method that ignores them may take no argument at all. Two Listeners
// are equal when they name the same object and the same method, which is what StopListening
// matches on. A Listener bound to an eng::Object (components, states) reads as dead once that
// object is destroyed and is then skipped; for any other object the owner must stop listening
// before the object goes away.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/object.h"

namespace game {

using EventArgs = std::vector<std::string>;

class Listener {
 public:
  template <class C, class M>
  requires std::is_member_function_pointer_v<M> &&
      (std::is_invocable_v<M, C*, const EventArgs*> ||
       std::is_invocable_v<M, C*>)Listener(C* object, M method) {
    static_assert(sizeof(M) <= kMethodBytes, "member function pointer larger than expected");
    if (!object || !method) return;
    target_ = object;
    // The most-derived address, so the same object seen through different bases is one identity.
    if constexpr (std::is_polymorphic_v<C>) {
      self_ = dynamic_cast<const void*>(object);
    } else {
      self_ = object;
    }
    if constexpr (std::is_base_of_v<eng::Object, C>) {
      life_ = static_cast<const eng::Object*>(object)->LifeToken();
      tracked_ = true;
    }
    methodType_ = &typeid(M);
    std::memcpy(method_.data(), &method, sizeof(M));
    call_ = [](void* target, const MethodBytes& bytes, const EventArgs* args) {
      M m;
      std::memcpy(&m, bytes.data(), sizeof(M));
      if constexpr (std::is_invocable_v<M, C*, const EventArgs*>) {
        std::invoke(m, static_cast<C*>(target), args);
      } else {
        std::invoke(m, static_cast<C*>(target));
      }
    };
    sameMethod_ = [](const MethodBytes& a, const MethodBytes& b) {
      M ma;
      M mb;
      std::memcpy(&ma, a.data(), sizeof(M));
      std::memcpy(&mb, b.data(), sizeof(M));
      return ma == mb;
    };
  }

  // False for a null object or method, and for an eng::Object that has been destroyed.
  bool IsAlive() const { return call_ && (!tracked_ || !life_.expired()); }

  // Calls the method unless the listener is dead.
  void Invoke(const EventArgs* args) const {
    if (IsAlive()) call_(target_, method_, args);
  }

  bool operator==(const Listener& other) const {
    return self_ == other.self_ && methodType_ && other.methodType_ &&
           *methodType_ == *other.methodType_ && sameMethod_(method_, other.method_);
  }

 private:
  static constexpr std::size_t kMethodBytes = 4 * sizeof(void*);
  using MethodBytes = std::array<unsigned char, kMethodBytes>;

  void* target_ = nullptr;      // the object as the method's class sees it
  const void* self_ = nullptr;  // the object's identity
  std::weak_ptr<char> life_;
  bool tracked_ = false;
  const std::type_info* methodType_ = nullptr;
  MethodBytes method_{};
  void (*call_)(void*, const MethodBytes&, const EventArgs*) = nullptr;
  bool (*sameMethod_)(const MethodBytes&, const MethodBytes&) = nullptr;
};

}  // namespace game
