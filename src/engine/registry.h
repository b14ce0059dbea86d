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

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace eng {

class Registry {
 public:
  template <class T>
  T& Get() {
    return *Share<T>();
  }
  template <class T>
  T* Find() const {
    auto it = slots_.find(std::type_index(typeid(T)));
    return it == slots_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // The slot's object, made on first use, for a second owner.
  template <class T>
  std::shared_ptr<T> Share() {
    std::shared_ptr<void>& slot = slots_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return std::static_pointer_cast<T>(slot);
  }
  // Makes `value` this registry's T, replacing any it had.
  template <class T>
  void Adopt(std::shared_ptr<T> value) {
    slots_[std::type_index(typeid(T))] = std::move(value);
  }
  void Clear() { slots_.clear(); }

  // The registry the facades use while no engine is current on this thread.
  static Registry& Detached();

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> slots_;
};

}  // namespace eng
