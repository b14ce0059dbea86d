// Signal<Args...>: the one multicast callback list of the engine and everything above it (button
// clicks, the game's bus lists, the ad manager's callbacks, the simulated SDKs' notifications).
//
//   eng::Signal<int> changed;
//   auto id = changed.AddListener([](int v) { ... });          // removable by id
//   changed.AddListener(this, &Hud::OnChanged);                // removable by object and method
//   changed.Invoke(3);
//   changed.RemoveListener(id);
//   changed.RemoveListener(Signal<int>::Slot(this, &Hud::OnChanged));
//
// The rules, the same for every list:
//  - Listeners are called in the order they were added; one added twice is called twice.
//  - A dispatch (Invoke) calls the listeners present when it began. Listeners added or removed
//    while it runs take effect from the next dispatch: the dispatch under way finishes the list it
//    took, so a listener removed by an earlier one is still called by it.
//  - A listener bound to an eng::Object (a component, a state), by AddListener(object, method) or
//    by a function with that object as its owner, is skipped once the object has been destroyed,
//    even mid-dispatch, so no list ever calls into a dead component. A listener of any other
//    object must be removed before that object goes, and never while a dispatch may still reach
//    it.
//  - A listener may destroy the signal's owner, and so the signal, while a dispatch runs: the
//    dispatch finishes its list. A copy of a signal starts with no listeners (a cloned button does
//    not inherit its original's clicks).
// Two slots are equal when they name the same object (its most-derived address) and the same
// method; function slots have no identity and are removed by id. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace eng {

template <class... Args>
class Signal {
 public:
  using Id = std::uint64_t;  // 0 is never a listener's id
  using ListenerId = Id;
  using Function = std::function<void(Args...)>;

  // One listener: a function, or an object's method (which may also ignore the arguments).
  class Slot {
   public:
    Slot() = default;
    // A function; with an owner it is skipped once the owner is destroyed.
    Slot(Function fn, const Object* owner = nullptr) : fn_(std::move(fn)) {  // NOLINT
      if (owner) Track(owner);
    }
    template <class C, class M>
    requires std::is_member_function_pointer_v<M> &&
        (std::is_invocable_v<M, C*, Args...> || std::is_invocable_v<M, C*>)
    Slot(C* object, M method) {
      static_assert(sizeof(M) <= kMethodBytes, "member function pointer larger than expected");
      if (!object || !method) return;
      fn_ = [object, method](Args... args) {
        if constexpr (std::is_invocable_v<M, C*, Args...>) {
          std::invoke(method, object, std::forward<Args>(args)...);
        } else {
          std::invoke(method, object);
        }
      };
      if constexpr (std::is_polymorphic_v<C>) {
        self_ = dynamic_cast<const void*>(object);
      } else {
        self_ = object;
      }
      if constexpr (std::is_base_of_v<Object, C>) Track(static_cast<const Object*>(object));
      methodType_ = &typeid(M);
      std::memcpy(method_.data(), &method, sizeof(M));
      sameMethod_ = [](const MethodBytes& a, const MethodBytes& b) {
        M ma;
        M mb;
        std::memcpy(&ma, a.data(), sizeof(M));
        std::memcpy(&mb, b.data(), sizeof(M));
        return ma == mb;
      };
    }

    // False for an empty slot and for one whose object or owner has been destroyed.
    bool IsAlive() const { return fn_ && (!tracked_ || !life_.expired()); }
    void Invoke(Args... args) const {
      if (IsAlive()) fn_(std::forward<Args>(args)...);
    }
    bool operator==(const Slot& other) const {
      return methodType_ && other.methodType_ && self_ == other.self_ &&
             *methodType_ == *other.methodType_ && sameMethod_(method_, other.method_);
    }

   private:
    static constexpr std::size_t kMethodBytes = 4 * sizeof(void*);
    using MethodBytes = std::array<unsigned char, kMethodBytes>;
    void Track(const Object* owner) {
      life_ = owner->LifeToken();
      tracked_ = true;
    }

    Function fn_;
    const void* self_ = nullptr;  // the object's identity (method slots only)
    std::weak_ptr<char> life_;
    bool tracked_ = false;
    const std::type_info* methodType_ = nullptr;
    MethodBytes method_{};
    bool (*sameMethod_)(const MethodBytes&, const MethodBytes&) = nullptr;
  };

  Signal() = default;
  Signal(const Signal&) {}
  Signal& operator=(const Signal&) { return *this; }

  // Appends a listener and returns its id; an empty or dead slot is not added and gets 0.
  Id AddListener(Slot slot) {
    if (!slot.IsAlive()) return 0;
    std::vector<Entry>& list = Mutable();
    std::erase_if(list, [](const Entry& e) { return !e.slot.IsAlive(); });
    list.push_back(Entry{++lastId_, std::move(slot)});
    return lastId_;
  }
  Id AddListener(Function fn, const Object* owner = nullptr) {
    return AddListener(Slot(std::move(fn), owner));
  }
  template <class C, class M>
  requires std::is_member_function_pointer_v<M> Id AddListener(C* object, M method) {
    return AddListener(Slot(object, method));
  }

  // Takes out the listener with this id; false when there is none.
  bool RemoveListener(Id id) {
    return RemoveWhere([id](const Entry& e) { return e.id == id; }, false) > 0;
  }
  // Takes out every listing of the slot; returns how many there were.
  std::size_t RemoveListener(const Slot& slot) {
    return RemoveWhere([&slot](const Entry& e) { return e.slot == slot; }, false);
  }
  template <class C, class M>
  requires std::is_member_function_pointer_v<M> std::size_t RemoveListener(C* object, M method) {
    return RemoveListener(Slot(object, method));
  }
  // Takes out the most recently added listing of the slot only; false when it is not listed.
  bool RemoveLastListener(const Slot& slot) {
    return RemoveWhere([&slot](const Entry& e) { return e.slot == slot; }, true) > 0;
  }
  template <class C, class M>
  requires std::is_member_function_pointer_v<M> bool RemoveLastListener(C* object, M method) {
    return RemoveLastListener(Slot(object, method));
  }
  void RemoveAllListeners() {
    if (list_ && !list_->empty()) Mutable().clear();
  }

  // Listings, dead ones included until the list next changes.
  std::size_t Count() const { return list_ ? list_->size() : 0; }
  bool empty() const { return Count() == 0; }
  bool Contains(const Slot& slot) const {
    if (!list_) return false;
    for (const Entry& e : *list_)
      if (e.slot == slot) return true;
    return false;
  }
  template <class C, class M>
  requires std::is_member_function_pointer_v<M> bool Contains(C* object, M method) const {
    return Contains(Slot(object, method));
  }

  // Calls the listeners present now, in order (see the rules above).
  void Invoke(Args... args) const {
    if (!list_ || list_->empty()) return;
    const std::shared_ptr<const std::vector<Entry>> walking = list_;
    for (const Entry& e : *walking) e.slot.Invoke(args...);
  }

 private:
  struct Entry {
    Id id;
    Slot slot;
  };

  template <class Match>
  std::size_t RemoveWhere(Match match, bool lastOnly) {
    if (!list_) return 0;
    std::size_t found = 0;
    for (std::size_t i = list_->size(); i-- > 0;)
      if (match((*list_)[i])) {
        ++found;
        if (lastOnly) break;
      }
    if (found == 0) return 0;
    std::vector<Entry>& list = Mutable();
    if (lastOnly) {
      for (std::size_t i = list.size(); i-- > 0;)
        if (match(list[i])) {
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
    } else {
      std::erase_if(list, match);
    }
    return found;
  }

  // Copy-on-write: a dispatch holds the list it walks, so a change made during it copies the
  // list first, and a dispatch itself costs no allocation.
  std::vector<Entry>& Mutable() {
    if (!list_) {
      list_ = std::make_shared<std::vector<Entry>>();
    } else if (list_.use_count() > 1) {
      list_ = std::make_shared<std::vector<Entry>>(*list_);
    }
    return *list_;
  }

  std::shared_ptr<std::vector<Entry>> list_;
  Id lastId_ = 0;
};

}  // namespace eng
