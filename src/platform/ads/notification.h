// Notification: a subscribable list of handlers, the way a vendor SDK exposes its callbacks.
//
// Add returns an id; Remove takes that id out again. Dispatch calls the handlers in the order
// they were added. A handler may add or remove handlers (itself included) while a dispatch runs:
// handlers added during a dispatch are first called by the next one, and a handler removed during
// a dispatch is not called by it any more (so an object that unsubscribes before it dies is never
// called afterwards). Main thread only; header-only so every simulated SDK can use it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Notification {
 public:
  using Handler = std::function<void(Args...)>;

  // Appends a handler; an empty handler is ignored and gets id 0.
  SubscriptionId Add(Handler handler) {
    if (!handler) return 0;
    auto entry = std::make_shared<Entry>(Entry{++lastId_, std::move(handler), true});
    entries_.push_back(entry);
    return entry->id;
  }

  // Takes the handler with this id out; false if there is none.
  bool Remove(SubscriptionId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->live = false;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  void Clear() {
    for (auto& e : entries_) e->live = false;
    entries_.clear();
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // Calls every handler present when the dispatch started and still subscribed when its turn comes.
  void Dispatch(Args... args) const {
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot)
      if (e->live) e->handler(args...);
  }

 private:
  struct Entry {
    SubscriptionId id;
    Handler handler;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  SubscriptionId lastId_ = 0;
};

}  // namespace platform
