// AnalyticEvent: the ordered listener list of one bus event.
//
// Listeners are called in the order they were added; the same listener may be listed more than
// once and is then called once per listing. A delivery walks the list as it stood when the
// delivery began: listeners added or removed by a handler take effect from the next delivery,
// and the list (or the bus that owns it) may even be destroyed mid-delivery. Dead listeners are
// skipped, and dropped from the list the next time a listener is added.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "game/core/event_listener.h"

namespace game {

class AnalyticEvent {
 public:
  void AddListener(const Listener& listener);
  // Removes every listing of `listener`; returns how many there were.
  std::size_t RemoveListener(const Listener& listener);
  // Calls every listener of the list as it stands now, in order, with the same `args`.
  void Invoke(const EventArgs* args) const;

  std::size_t Count() const { return listeners_ ? listeners_->size() : 0; }
  bool Contains(const Listener& listener) const;

 private:
  // Copy-on-write: a delivery holds a reference to the list it walks, so a change made during
  // the delivery copies the list first, and a trigger costs no allocation.
  std::vector<Listener>& Mutable();

  std::shared_ptr<std::vector<Listener>> listeners_;
};

}  // namespace game
