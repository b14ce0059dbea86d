/*
 * Runs coroutines and delayed calls for components on the engine's clock. A co_await stores its
 * condition in the promise and suspends; Tick later asks Ready whether the condition holds and
 * resumes the frame. The life token kept beside an owner tells whether that component still
 * exists. While ticking_ is above zero, routine or callback code may be running, so Compact waits
 * until the count is back at zero, which keeps indexes into both vectors valid.
 */
#include "engine/routine.h"

#include <algorithm>
#include <exception>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {

// Rethrows to recover the exception's type. Swallowing it here lets the coroutine go on to its
// final suspend, so the handle then reports done.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(RoutineLog::UnhandledException,
               std::string("ROUTINE: unhandled exception: ") + e.what());
  } catch (...) {
    Log::Error(RoutineLog::UnhandledException, "ROUTINE: unhandled exception");
  }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  const Engine* e = Engine::Current();
  wait = WaitKind::Seconds;
  // At game time 2.0 a wait of 1.5 gives 3.5. Without a current engine the clock counts as 0.
  resumeAt = (e ? e->time().time : 0.0) + static_cast<double>(w.seconds);
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  const Engine* e = Engine::Current();
  wait = WaitKind::Frame;
  // Begun in frame 10, the wait is due from frame 11.
  resumeFrame = (e ? e->time().frameCount : 0) + 1;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = WaitKind::Until;
  until = std::move(w.predicate);
  return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  for (Entry& e : routines_)
    if (!e.dead && e.handle) e.handle.destroy();
  routines_.clear();
  delayed_.clear();
}

RoutineId Scheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return 0;
  const RoutineId id = next_++;
  routines_.push_back(Entry{id, owner, owner ? owner->LifeToken() : std::weak_ptr<char>{}, h});
  // Kept as an index, because the resumed code may start more routines and reallocate the vector.
  const std::size_t index = routines_.size() - 1;
  ++ticking_;
  h.resume();  // runs to its first wait, as a routine does when started
  --ticking_;
  Entry& e = routines_[index];
  if (!e.dead && h.done()) {
    h.destroy();
    e.dead = true;
  }
  if (ticking_ == 0) FreeStopped();
  return id;
}

void Scheduler::Stop(RoutineId id) {
  for (Entry& e : routines_)
    if (e.id == id && !e.dead) {
      e.dead = true;
      if (ticking_ == 0 || e.handle.done()) {
        e.handle.destroy();
        e.handle = nullptr;
      }
    }
}

void Scheduler::StopAll(const Component* owner) {
  for (Entry& e : routines_)
    if (e.owner == owner && !e.dead) {
      e.dead = true;
      // A routine may stop itself; its frame is freed once it has suspended (see Tick).
      if (ticking_ == 0) {
        e.handle.destroy();
        e.handle = nullptr;
      }
    }
  for (Delayed& d : delayed_)
    if (d.owner == owner) d.dead = true;
}

std::size_t Scheduler::RunningCount(const Component* owner) const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [&](const Entry& e) {
    return e.owner == owner && !e.dead;
  }));
}

void Scheduler::Invoke(Component* owner, std::function<void()> fn, float delay) {
  const Engine* e = Engine::Current();
  const double now = e ? e->time().time : 0.0;
  delayed_.push_back(Delayed{owner, owner ? owner->LifeToken() : std::weak_ptr<char>{}, std::move(fn),
                             now + static_cast<double>(delay)});
}

void Scheduler::CancelInvoke(const Component* owner) {
  for (Delayed& d : delayed_)
    if (d.owner == owner) d.dead = true;
}

bool Scheduler::IsInvoking(const Component* owner) const {
  return std::any_of(delayed_.begin(), delayed_.end(),
                     [&](const Delayed& d) { return d.owner == owner && !d.dead; });
}

bool Scheduler::Ready(const Routine::promise_type& p, double now, std::uint64_t frame) const {
  switch (p.wait) {
    case Routine::WaitKind::None: return true;
    // The tolerance keeps rounding in the time sums from costing a frame: due at 3.5, a now of
    // 3.4999999999 already counts.
    case Routine::WaitKind::Seconds: return now + 1e-9 >= p.resumeAt;
    case Routine::WaitKind::Frame: return frame >= p.resumeFrame;
    case Routine::WaitKind::Until: return !p.until || p.until();
  }
  return true;
}

void Scheduler::Tick(double now, std::uint64_t frame) {
  ++ticking_;
  // Calls added by a callback land beyond this count and wait for the next Tick, even with a delay
  // of 0.
  const std::size_t nd = delayed_.size();
  for (std::size_t i = 0; i < nd; ++i) {
    if (delayed_[i].dead) continue;
    // The owner is tested first because an ownerless entry has an empty token, which reads as
    // expired.
    if (delayed_[i].owner && delayed_[i].token.expired()) {
      delayed_[i].dead = true;
      continue;
    }
    if (now + 1e-9 >= delayed_[i].due) {
      // Marked before the call, so IsInvoking no longer counts it while the callback runs. The
      // function is moved out because a callback that calls Invoke may reallocate delayed_ under
      // it.
      delayed_[i].dead = true;
      auto fn = std::move(delayed_[i].fn);
      fn();
    }
  }
  // Counted after the delayed calls, so routines they started are looked at in this Tick; those
  // started by the routines below wait for the next.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (routines_[i].dead) continue;
    if (routines_[i].owner && routines_[i].token.expired()) {
      routines_[i].dead = true;
      routines_[i].handle.destroy();
      routines_[i].handle = nullptr;
      continue;
    }
    Routine::Handle h = routines_[i].handle;
    if (!Ready(h.promise(), now, frame)) continue;
    h.promise().wait = Routine::WaitKind::None;
    h.resume();
    // Fetched again after resuming, as the vector may have moved. A routine that stopped itself
    // has suspended by now, so its frame can be destroyed.
    Entry& e = routines_[i];
    if (e.dead || h.done()) {
      e.dead = true;
      h.destroy();
      e.handle = nullptr;
    }
  }
  --ticking_;
  if (ticking_ == 0) FreeStopped();
}

void Scheduler::FreeStopped() {
  // Routines stopped while routines were running were only marked; free their frames now.
  for (Entry& e : routines_)
    if (e.dead && e.handle) {
      e.handle.destroy();
      e.handle = nullptr;
    }
  // Comes last, since Compact keeps dead entries that still hold a frame.
  Compact();
}

void Scheduler::Compact() {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const Entry& e) { return e.dead && !e.handle; }),
                  routines_.end());
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return d.dead; }),
                 delayed_.end());
}

}  // namespace eng
