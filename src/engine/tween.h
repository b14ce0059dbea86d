// Tweens: the engine's tweening system, used for every animation of the game.
//
// Usage:
//   auto& tw = engine.Sys<eng::Tweens>();
//   tw.Move(transform, {1, 2, 3}, 0.5f).SetEase(eng::Ease::OutBack).SetDelay(0.1f)
//       .OnComplete([] { ... });
//   eng::Sequence s = tw.NewSequence();
//   s.Append(tw.LocalMoveY(t, 2.0f, 0.3f)).Join(tw.Scale(t, 1.2f, 0.3f)).AppendInterval(0.2f)
//       .AppendCallback(fn).Insert(0.1f, tw.LocalRotate(t, {0, 0, 30}, 0.2f));
//   tw.Kill(handle);                              // stop where it is, OnKill only
//   tw.KillTarget(transform, /*complete=*/true);  // jump to the end, OnComplete, then OnKill
//
// Time: tweens advance in the engine's AfterUpdate phase by the frame's game time. A tween
// created outside that phase gets its first step in the next AfterUpdate; one created by a tween
// callback (while the manager ticks) waits for the tick after. Start values are read when the
// tween really starts, after its delay. Completion is time-exact: a tween of duration d with
// delay w lands exactly on its end value, and fires OnComplete, on the tick where its summed
// time reaches w + d (within 1e-5 s, so sums of 1/60 s frames land on the right frame); a
// duration of 0 completes on the next tick.
//
// Handles: every operation returns a small builder (Tween or Sequence) that converts to a
// TweenHandle {id}. A handle never aliases a later tween; a stale or empty handle is harmless
// in every call. Builders must be configured before the tween first ticks or is placed in a
// sequence (delay, loops, relative and From are fixed from then on); ease and callbacks may be
// changed while it runs.
//
// Targets and lifetime: Transform tweens are keyed by the Transform* for KillTarget (not by the
// GameObject) and die silently, without any callback, when the Transform's GameObject is
// destroyed. Generic tweens are keyed by the `target` pointer; when it is an Object, or after
// SetLink, they die the same way with that object, so their getter and setter are never called on
// a destroyed object. The shakes draw from engine.random(), so seeded runs repeat.
//
// The default ease of a tween is OutQuad (of a sequence, Linear: see below).
//
// Sequences own the tweens placed in them: such tweens are not ticked on their own and are not
// reached by KillTarget or Kill (kill the sequence). A sequence's default ease is Linear, so its
// items keep their own timing; a nested tween's delay shifts it inside its slot. A nested tween
// with infinite loops plays once (with a warning). Once a sequence has started it cannot change.
//
// Callbacks run on the main thread inside the tick and may start or kill any tween, including the
// one that is running; removals are deferred to the end of the tick. OnComplete fires when a
// tween completes (for a tween in a sequence, each time the sequence plays through its end);
// OnKill fires once when a tween leaves the manager, after completion or by Kill. Completing by
// Kill(h, true) jumps to the end values without firing the callbacks of items in between.
// Bad arguments are written to the log with the tag "TWEENS: " and never crash.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "engine/ease.h"
#include "engine/engine.h"

namespace eng {

class Tweens;

enum class LoopType {
  Restart,      // every loop starts again from the start values
  Yoyo,         // odd loops play backwards
  Incremental,  // every loop continues from where the last ended (value tweens only)
};

struct TweenHandle {
  std::uint64_t id = 0;  // 0 is no tween
  bool operator==(const TweenHandle&) const = default;
};

// Fluent configuration shared by tweens and sequences; Self is the builder type returned.
template <class Self>
class TweenBuilder {
 public:
  TweenBuilder() = default;
  TweenBuilder(Tweens* owner, TweenHandle handle) : owner_(owner), handle_(handle) {}

  TweenHandle handle() const { return handle_; }
  operator TweenHandle() const { return handle_; }

  Self& SetEase(Ease ease);
  Self& SetDelay(float seconds);
  // count -1 loops forever; type applies between loops.
  Self& SetLoops(int count, LoopType type = LoopType::Restart);
  // The end value is added to the start value read when the tween starts.
  Self& SetRelative(bool relative = true);
  // Plays from the given value to the current one; the object jumps to the given value now, so
  // call SetRelative first if the given value is an offset.
  Self& From();
  // Key used by KillTarget (Transform tweens default to their Transform).
  Self& SetTarget(const void* target);
  // The tween is removed silently when this object is destroyed.
  Self& SetLink(const Object* owner);
  Self& OnComplete(std::function<void()> fn);
  Self& OnUpdate(std::function<void()> fn);
  Self& OnKill(std::function<void()> fn);

  bool IsActive() const;
  void Kill(bool complete = false) const;

 protected:
  Self& self() { return static_cast<Self&>(*this); }
  Tweens* owner_ = nullptr;
  TweenHandle handle_;
};

class Tween : public TweenBuilder<Tween> {
 public:
  using TweenBuilder::TweenBuilder;
};

class Sequence : public TweenBuilder<Sequence> {
 public:
  using TweenBuilder::TweenBuilder;
  // Places the tween at the current end of the sequence.
  Sequence& Append(TweenHandle tween);
  // Places the tween at the start time of the last appended, joined or inserted tween.
  Sequence& Join(TweenHandle tween);
  Sequence& Insert(float atTime, TweenHandle tween);
  Sequence& AppendInterval(float seconds);
  // Moves everything placed so far later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);
  // Length of one loop, without the sequence's own delay.
  float Duration() const;
};

class Tweens final : public System {
 public:
  explicit Tweens(Engine& engine);
  SystemOrder order() const override { return SystemOrder::Tweens; }
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // ---- Transform tweens (world position, local position, local scale, local rotation) ----
  Tween Move(Transform* t, const glm::vec3& to, float duration);
  Tween MoveX(Transform* t, float to, float duration);
  Tween MoveY(Transform* t, float to, float duration);
  Tween MoveZ(Transform* t, float to, float duration);
  Tween LocalMove(Transform* t, const glm::vec3& to, float duration);
  Tween LocalMoveX(Transform* t, float to, float duration);
  Tween LocalMoveY(Transform* t, float to, float duration);
  Tween LocalMoveZ(Transform* t, float to, float duration);
  // X and Z move straight to `end`; Y follows the straight line plus `numJumps` arcs, each rising
  // `power` above it at its middle.
  Tween Jump(Transform* t, const glm::vec3& end, float power, int numJumps, float duration);
  Tween LocalJump(Transform* t, const glm::vec3& end, float power, int numJumps, float duration);
  Tween Scale(Transform* t, const glm::vec3& to, float duration);
  Tween Scale(Transform* t, float to, float duration);
  Tween ScaleX(Transform* t, float to, float duration);
  Tween ScaleY(Transform* t, float to, float duration);
  Tween ScaleZ(Transform* t, float to, float duration);
  // Euler degrees, each component from the current local Euler angle by the shorter way round.
  // With SetRelative the angles are turned about the local axes by exactly that amount instead.
  Tween LocalRotate(Transform* t, const glm::vec3& euler, float duration);
  // Springs the local position / local scale out by `punch` and back; ends on the start value.
  // vibrato: swings per second; elasticity 0..1: how far each swing goes back past the start.
  Tween PunchPosition(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
  Tween PunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
  // Random shake of the local position / local rotation (degrees) around the start value, which it
  // ends on. vibrato: shakes per second; randomness 0..180 degrees of turn between two shakes;
  // snapping rounds to whole units; fadeOut shrinks the shakes towards the end. The random
  // numbers come from engine.random(), so seeded runs repeat.
  Tween ShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  Tween ShakePosition(Transform* t, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  Tween ShakeRotation(Transform* t, float duration, float strength = 90.0f, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  Tween ShakeRotation(Transform* t, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

  // ---- Generic tweens over a getter and a setter ----
  // `target` is the KillTarget key. When it is an Object (a component, a GameObject) the tween is
  // also linked to it, so the getter and setter are never called once it is destroyed.
  Tween Float(const void* target, std::function<float()> getter, std::function<void(float)> setter,
              float to, float duration);
  Tween Vec2(const void* target, std::function<glm::vec2()> getter,
             std::function<void(const glm::vec2&)> setter, const glm::vec2& to, float duration);
  Tween Vec3(const void* target, std::function<glm::vec3()> getter,
             std::function<void(const glm::vec3&)> setter, const glm::vec3& to, float duration);
  // RGBA colour.
  Tween Color(const void* target, std::function<glm::vec4()> getter,
              std::function<void(const glm::vec4&)> setter, const glm::vec4& to, float duration);

  template <class T>
  requires std::derived_from<T, Object> Tween Float(const T* target, std::function<float()> getter,
                                                    std::function<void(float)> setter, float to,
                                                    float duration) {
    return Float(static_cast<const void*>(target), std::move(getter), std::move(setter), to,
                 duration)
        .SetLink(target);
  }
  template <class T>
  requires std::derived_from<T, Object> Tween Vec2(const T* target,
                                                   std::function<glm::vec2()> getter,
                                                   std::function<void(const glm::vec2&)> setter,
                                                   const glm::vec2& to, float duration) {
    return Vec2(static_cast<const void*>(target), std::move(getter), std::move(setter), to,
                duration)
        .SetLink(target);
  }
  template <class T>
  requires std::derived_from<T, Object> Tween Vec3(const T* target,
                                                   std::function<glm::vec3()> getter,
                                                   std::function<void(const glm::vec3&)> setter,
                                                   const glm::vec3& to, float duration) {
    return Vec3(static_cast<const void*>(target), std::move(getter), std::move(setter), to,
                duration)
        .SetLink(target);
  }
  template <class T>
  requires std::derived_from<T, Object> Tween Color(const T* target,
                                                    std::function<glm::vec4()> getter,
                                                    std::function<void(const glm::vec4&)> setter,
                                                    const glm::vec4& to, float duration) {
    return Color(static_cast<const void*>(target), std::move(getter), std::move(setter), to,
                 duration)
        .SetLink(target);
  }

  Sequence NewSequence();

  // ---- Control ----
  // With complete, the tween jumps to its end (for endless loops: the end of the current loop)
  // and fires OnComplete. Returns false for stale handles and tweens inside a sequence.
  bool Kill(TweenHandle tween, bool complete = false);
  // Kills every top-level tween and sequence keyed by `target`; returns how many.
  int KillTarget(const void* target, bool complete = false);
  void KillAll(bool complete = false);
  // True from creation until the tween (or the sequence holding it) completes or is killed.
  bool IsActive(TweenHandle tween) const;
  // Running top-level tweens and sequences (in their delay included; tweens inside sequences are
  // counted with their sequence).
  int Count() const;

  // ---- What the builders call; usable directly with a bare handle ----
  void SetEase(TweenHandle tween, Ease ease);
  void SetDelay(TweenHandle tween, float seconds);
  void SetLoops(TweenHandle tween, int count, LoopType type);
  void SetRelative(TweenHandle tween, bool relative);
  void From(TweenHandle tween);
  void SetTarget(TweenHandle tween, const void* target);
  void SetLink(TweenHandle tween, const Object* owner);
  void OnComplete(TweenHandle tween, std::function<void()> fn);
  void OnUpdate(TweenHandle tween, std::function<void()> fn);
  void OnKill(TweenHandle tween, std::function<void()> fn);
  void Append(TweenHandle sequence, TweenHandle tween);
  void Join(TweenHandle sequence, TweenHandle tween);
  void Insert(TweenHandle sequence, float atTime, TweenHandle tween);
  void AppendInterval(TweenHandle sequence, float seconds);
  void PrependInterval(TweenHandle sequence, float seconds);
  void AppendCallback(TweenHandle sequence, std::function<void()> fn);
  void InsertCallback(TweenHandle sequence, float atTime, std::function<void()> fn);
  float Duration(TweenHandle sequence) const;

  // Advances every tween by dt seconds of game time (the engine calls it once per frame).
  void AfterUpdate(float dt) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// ---- builder definitions ----

template <class Self>
Self& TweenBuilder<Self>::SetEase(Ease ease) {
  if (owner_) owner_->SetEase(handle_, ease);
  return self();
}
template <class Self>
Self& TweenBuilder<Self>::SetDelay(float seconds) {
  if (owner_) owner_->SetDelay(handle_, seconds);
  return self();
}
template <class Self>
Self& TweenBuilder<Self>::SetLoops(int count, LoopType type) {
  if (owner_) owner_->SetLoops(handle_, count, type);
  return self();
}
template <class Self>
Self& TweenBuilder<Self>::SetRelative(bool relative) {
  if (owner_) owner_->SetRelative(handle_, relative);
  return self();
}
template <class Self>
Self& TweenBuilder<Self>::From() {
  if (owner_) owner_->From(handle_);
  return self();
}
template <class Self>
Self& TweenBuilder<Self>::SetTarget(const void* target) {
  if (owner_) owner_->SetTarget(handle_, target);
  return self();
}
template <class Self>
Self& TweenBuilder<Self>::SetLink(const Object* owner) {
  if (owner_) owner_->SetLink(handle_, owner);
  return self();
}
template <class Self>
Self& TweenBuilder<Self>::OnComplete(std::function<void()> fn) {
  if (owner_) owner_->OnComplete(handle_, std::move(fn));
  return self();
}
template <class Self>
Self& TweenBuilder<Self>::OnUpdate(std::function<void()> fn) {
  if (owner_) owner_->OnUpdate(handle_, std::move(fn));
  return self();
}
template <class Self>
Self& TweenBuilder<Self>::OnKill(std::function<void()> fn) {
  if (owner_) owner_->OnKill(handle_, std::move(fn));
  return self();
}
template <class Self>
bool TweenBuilder<Self>::IsActive() const {
  return owner_ && owner_->IsActive(handle_);
}
template <class Self>
void TweenBuilder<Self>::Kill(bool complete) const {
  if (owner_) owner_->Kill(handle_, complete);
}

inline Sequence& Sequence::Append(TweenHandle tween) {
  if (owner_) owner_->Append(handle_, tween);
  return *this;
}
inline Sequence& Sequence::Join(TweenHandle tween) {
  if (owner_) owner_->Join(handle_, tween);
  return *this;
}
inline Sequence& Sequence::Insert(float atTime, TweenHandle tween) {
  if (owner_) owner_->Insert(handle_, atTime, tween);
  return *this;
}
inline Sequence& Sequence::AppendInterval(float seconds) {
  if (owner_) owner_->AppendInterval(handle_, seconds);
  return *this;
}
inline Sequence& Sequence::PrependInterval(float seconds) {
  if (owner_) owner_->PrependInterval(handle_, seconds);
  return *this;
}
inline Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (owner_) owner_->AppendCallback(handle_, std::move(fn));
  return *this;
}
inline Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (owner_) owner_->InsertCallback(handle_, atTime, std::move(fn));
  return *this;
}
inline float Sequence::Duration() const {
  return owner_ ? owner_->Duration(handle_) : 0.0f;
}

}  // namespace eng
