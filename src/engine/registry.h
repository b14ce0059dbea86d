// Registry: the one home of state that belongs to a running world but to no single object in it.
//
// Code that the game reaches through static calls (the bus, the single-instance components, the
// board's shared merge streak, the layer names, the log ring, ...) keeps its state here, one slot
// per type, and its static facade resolves the slot through Engine::Current(). Each engine owns
// one Registry, so two engines in one process share nothing. While no engine is current the
// facades use the thread's detached registry (Registry::Detached()), which holds only what must
// work before and after every engine: the log of such moments and a memory-only preference store.
//
//   struct ShopFlags { bool showAdsOnExit = false; };
//   bool& flag = engine.registry().Get<ShopFlags>().showAdsOnExit;
//
// Get<T> makes a value-initialised T on first use; slots live until the registry is destroyed
// (the engine clears its registry after the world and its systems are gone, so OnDestroy hooks
// may still use their slots). Share/Adopt hand one slot's object to a second registry, as the app
// does to keep one log across the engines a restart makes. Main thread only.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

class Registry {
 public:
  template <class T>
  T& Get() {
    std::shared_ptr<void>& slot = Slot<T>();
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  template <class T>
  T* Find() const {
    const std::size_t id = TypeId<T>();
    return id < slots_.size() ? static_cast<T*>(slots_[id].get()) : nullptr;
  }
  // The slot's object, made on first use, for a second owner.
  template <class T>
  std::shared_ptr<T> Share() {
    Get<T>();
    return std::static_pointer_cast<T>(Slot<T>());
  }
  // Makes `value` this registry's T, replacing any it had.
  template <class T>
  void Adopt(std::shared_ptr<T> value) {
    Slot<T>() = std::move(value);
  }
  // A destructor that reaches the registry meanwhile finds a fresh slot, never a dying one.
  void Clear() {
    std::vector<std::shared_ptr<void>> old;
    old.swap(slots_);
    while (!old.empty()) old.pop_back();
  }

  // The registry the facades use while no engine is current on this thread.
  static Registry& Detached();

 private:
  // A small number per type, the same in every registry, so a lookup is an index (the game's
  // static facades look their slots up many times a frame).
  static std::size_t NextTypeId() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
  }
  template <class T>
  static std::size_t TypeId() {
    static const std::size_t id = NextTypeId();
    return id;
  }
  template <class T>
  std::shared_ptr<void>& Slot() {
    const std::size_t id = TypeId<T>();
    if (id >= slots_.size()) slots_.resize(id + 1);
    return slots_[id];
  }

  std::vector<std::shared_ptr<void>> slots_;
};

}  // namespace eng
