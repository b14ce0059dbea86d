// AdCallbackList: the ad manager's multicast callback lists (advert available, displayed,
// reward outcome, banner shown).
//
//   manager.OnRewardDisplayedEvent.Add(this, &ShopItem::GiveRocket);
//   manager.OnRewardDisplayedEvent.Remove(this, &ShopItem::GiveRocket);
//
// Promises:
//  - Add appends; the same callback may be listed more than once.
//  - Remove takes out the most recently added equal callback: the same object (its most-derived
//    address) and the same method, or the same free function. Removing one that is not listed
//    does nothing.
//  - Invoke calls, in order of addition, every callback listed when it started, including those
//    removed by a callback during this invocation; callbacks added meanwhile are first called by
//    the next invocation. A callback bound to an eng::Object (a component) that has been
//    destroyed is skipped, so a list never calls into a dead component.
//  - Invoking an empty list does nothing. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/object.h"

namespace game {

template <class... Args>
class AdCallbackList {
 public:
  class Callback {
   public:
    template <class C>
    Callback(C* object, void (C::*method)(Args...)) {
      if (!object || !method) return;
      target_ = object;
      if constexpr (std::is_polymorphic_v<C>) {
        self_ = dynamic_cast<const void*>(object);
      } else {
        self_ = object;
      }
      if constexpr (std::is_base_of_v<eng::Object, C>) {
        life_ = static_cast<const eng::Object*>(object)->LifeToken();
        tracked_ = true;
      }
      using M = void (C::*)(Args...);
      static_assert(sizeof(M) <= kBytes, "member function pointer larger than expected");
      type_ = &typeid(M);
      std::memcpy(bytes_.data(), &method, sizeof(M));
      call_ = [](void* target, const Bytes& bytes, Args... args) {
        M m;
        std::memcpy(&m, bytes.data(), sizeof(M));
        (static_cast<C*>(target)->*m)(args...);
      };
      same_ = [](const Bytes& a, const Bytes& b) {
        M ma;
        M mb;
        std::memcpy(&ma, a.data(), sizeof(M));
        std::memcpy(&mb, b.data(), sizeof(M));
        return ma == mb;
      };
    }

    explicit Callback(void (*function)(Args...)) {
      if (!function) return;
      using F = void (*)(Args...);
      type_ = &typeid(F);
      std::memcpy(bytes_.data(), &function, sizeof(F));
      call_ = [](void*, const Bytes& bytes, Args... args) {
        F f;
        std::memcpy(&f, bytes.data(), sizeof(F));
        f(args...);
      };
      same_ = [](const Bytes& a, const Bytes& b) {
        F fa;
        F fb;
        std::memcpy(&fa, a.data(), sizeof(F));
        std::memcpy(&fb, b.data(), sizeof(F));
        return fa == fb;
      };
    }

    bool IsAlive() const { return call_ && (!tracked_ || !life_.expired()); }
    void Invoke(Args... args) const {
      if (IsAlive()) call_(target_, bytes_, args...);
    }
    bool operator==(const Callback& other) const {
      return call_ && other.call_ && self_ == other.self_ && *type_ == *other.type_ &&
             same_(bytes_, other.bytes_);
    }

   private:
    static constexpr std::size_t kBytes = 4 * sizeof(void*);
    using Bytes = std::array<unsigned char, kBytes>;

    void* target_ = nullptr;
    const void* self_ = nullptr;
    std::weak_ptr<char> life_;
    bool tracked_ = false;
    const std::type_info* type_ = nullptr;
    Bytes bytes_{};
    void (*call_)(void*, const Bytes&, Args...) = nullptr;
    bool (*same_)(const Bytes&, const Bytes&) = nullptr;
  };

  void Add(const Callback& callback) {
    if (callback.IsAlive()) Mutable().push_back(callback);
  }
  template <class C>
  void Add(C* object, void (C::*method)(Args...)) {
    Add(Callback(object, method));
  }

  void Remove(const Callback& callback) {
    if (!list_) return;
    for (std::size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i] == callback) {
        std::vector<Callback>& list = Mutable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  template <class C>
  void Remove(C* object, void (C::*method)(Args...)) {
    Remove(Callback(object, method));
  }

  void Invoke(Args... args) const {
    if (!list_ || list_->empty()) return;
    const std::shared_ptr<const std::vector<Callback>> snapshot = list_;
    for (const Callback& c : *snapshot) c.Invoke(args...);
  }

  std::size_t Count() const { return list_ ? list_->size() : 0; }
  bool Contains(const Callback& callback) const {
    if (!list_) return false;
    for (const Callback& c : *list_)
      if (c == callback) return true;
    return false;
  }
  template <class C>
  bool Contains(C* object, void (C::*method)(Args...)) const {
    return Contains(Callback(object, method));
  }

 private:
  // Copy-on-write, so an invocation keeps walking the list it started with.
  std::vector<Callback>& Mutable() {
    if (!list_) {
      list_ = std::make_shared<std::vector<Callback>>();
    } else if (list_.use_count() > 1) {
      list_ = std::make_shared<std::vector<Callback>>(*list_);
    }
    return *list_;
  }

  std::shared_ptr<std::vector<Callback>> list_;
};

}  // namespace game
