// Routines and delayed calls.
//
// A routine is a C++20 coroutine returning `Routine`, started by a component with
// StartCoroutine. It runs at once up to its first wait, then is resumed by the engine after the
// frame's Update phase. Waits:
//   co_await WaitForSeconds{1.5f};     // game time
//   co_await NextFrame{};              // the next frame's routine phase
//   co_await WaitUntil{[&]{ return done; }};
// A routine belongs to its component: StopAllCoroutines, deactivating the object or destroying
// the component ends it without resuming it again. Delayed calls (Component::Invoke) run once,
// in the same phase, on the first frame whose game time reaches their due time.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Component;

struct WaitForSeconds {
  float seconds = 0.0f;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Seconds, Frame, Until };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    std::uint64_t resumeFrame = 0;
    std::function<bool()> until;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitUntil w);
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  Handle h_;
};

using RoutineId = std::uint64_t;

// Owned by the Engine; components reach it through their helpers.
class Scheduler {
 public:
  ~Scheduler();
  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  std::size_t RunningCount(const Component* owner) const;

  void Invoke(Component* owner, std::function<void()> fn, float delay);
  void CancelInvoke(const Component* owner);
  bool IsInvoking(const Component* owner) const;

  // Runs due delayed calls and resumes due routines (the engine's routine phase).
  void Tick(double now, std::uint64_t frame);
  void Clear();

 private:
  struct Entry {
    RoutineId id;
    Component* owner;
    std::weak_ptr<char> token;
    Routine::Handle handle;
    bool dead = false;
  };
  struct Delayed {
    Component* owner;
    std::weak_ptr<char> token;
    std::function<void()> fn;
    double due;
    bool dead = false;
  };
  bool Ready(const Routine::promise_type& p, double now, std::uint64_t frame) const;
  void Compact();
  void FreeStopped();

  std::vector<Entry> routines_;
  std::vector<Delayed> delayed_;
  RoutineId next_ = 1;
  int ticking_ = 0;
};

}  // namespace eng
