// DeliveryQueue: the timed mailbox behind every simulated SDK's Pump().
//
// A simulated SDK never calls the game back from inside the call that started an operation; it
// schedules the notification here and the owner's Pump() delivers it on the main thread. Deliver
// runs, in order of due time (ties in scheduling order), every entry that is due and was
// scheduled before Deliver began; what a delivered callback schedules waits for the next
// Deliver, so a callback that retries at once cannot spin one Pump forever. A nested Deliver
// (a callback pumping again) does nothing. Times are seconds on the SDK's clock.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

class DeliveryQueue {
 public:
  void Schedule(double due, std::function<void()> fn) {
    entries_.push_back(Entry{due, nextSeq_++, std::move(fn)});
  }

  void Deliver(double now) {
    if (delivering_) return;
    delivering_ = true;
    const std::uint64_t limit = nextSeq_;
    for (;;) {
      std::size_t best = entries_.size();
      for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.seq >= limit || e.due > now) continue;
        if (best == entries_.size() || e.due < entries_[best].due ||
            (e.due == entries_[best].due && e.seq < entries_[best].seq))
          best = i;
      }
      if (best == entries_.size()) break;
      std::function<void()> fn = std::move(entries_[best].fn);
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(best));
      if (fn) fn();
    }
    delivering_ = false;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    double due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  std::vector<Entry> entries_;
  std::uint64_t nextSeq_ = 0;
  bool delivering_ = false;
};

}  // namespace platform
