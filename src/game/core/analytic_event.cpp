#include "game/core/analytic_event.h"

#include <algorithm>

namespace game {

std::vector<Listener>& AnalyticEvent::Mutable() {
  if (!listeners_) {
    listeners_ = std::make_shared<std::vector<Listener>>();
  } else if (listeners_.use_count() > 1) {
    listeners_ = std::make_shared<std::vector<Listener>>(*listeners_);
  }
  return *listeners_;
}

void AnalyticEvent::AddListener(const Listener& listener) {
  std::vector<Listener>& list = Mutable();
  std::erase_if(list, [](const Listener& l) { return !l.IsAlive(); });
  list.push_back(listener);
}

std::size_t AnalyticEvent::RemoveListener(const Listener& listener) {
  if (!listeners_ || !Contains(listener)) return 0;
  return std::erase(Mutable(), listener);
}

bool AnalyticEvent::Contains(const Listener& listener) const {
  return listeners_ &&
         std::find(listeners_->begin(), listeners_->end(), listener) != listeners_->end();
}

void AnalyticEvent::Invoke(const EventArgs* args) const {
  // Only the local snapshot is touched from here on: a handler may change this list or destroy
  // the bus that owns it.
  const std::shared_ptr<const std::vector<Listener>> snapshot = listeners_;
  if (!snapshot) return;
  for (const Listener& listener : *snapshot) listener.Invoke(args);
}

}  // namespace game
