/*
 * Animates transforms and getter/setter values over time, alone or arranged in sequences. Creation
 * functions fill a Record in a slot and return a handle of slot and generation; configuration goes
 * through that handle, mostly before the first step. AfterUpdate adds the frame time to each
 * top-level record and steps it: Goto turns the time into an eased progress and Apply writes the
 * value, while a sequence walks its items and calls Goto on the nested records. Ending a record
 * only marks it; Compact frees the slot when no step is in progress.
 */
#include "engine/tween.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/log_ids.h"
#include "engine/transform.h"

namespace eng {
namespace {

// Float sums of frame times land a hair either side of a duration; this much counts as there.
constexpr double kEps = 1e-5;
// Marks a sequence item that is a callback, and a record that has no parent sequence.
constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();
// A hitch cannot make a short looping sequence replay thousands of loops in one tick.
constexpr int kMaxLoopsPerTick = 1000;

// Selects how Startup reads the start, how ReadVec3 and WriteVec3 reach the transform and what
// Apply computes. A new kind has to be added to each of them; the defaults there do nothing and
// give no warning.
enum class Kind : std::uint8_t {
  Position,       // world position, per axis
  LocalPosition,  // per axis
  LocalScale,     // per axis
  LocalEuler,     // local Euler angles (relative: turned about the local axes)
  Jump,
  LocalJump,
  PunchPosition,
  PunchScale,
  ShakePosition,
  ShakeRotation,
  Generic,
  Sequence,
};

// One entry on a sequence's timeline. The list stays sorted by `at`, which Walk depends on to stop
// early.
struct SeqItem {
  // Counted within one loop of the sequence, without the sequence's own delay.
  double at = 0;
  // The nested tween's whole run, its delay and loops included: delay 0.5 and two loops of 1 s
  // give 2.5. Callbacks have 0.
  double span = 0;
  std::uint32_t slot = kNoSlot;  // kNoSlot: a callback
  std::function<void()> callback;
};

// State of one tween or sequence of any kind; which fields count depends on `kind`. Free resets a
// slot by assigning a default Record, so the defaults below are also the state of a reused slot.
struct Record {
  // Raised each time the slot is freed, so handles to the earlier tween stop matching.
  std::uint32_t generation = 1;
  bool used = false;
  // Ended, but the slot stays occupied until Compact, so references held further up the call stack
  // remain valid.
  bool killed = false;
  bool silent = false;  // removed because its target died: no callbacks
  // Stepped by its sequence instead of by AfterUpdate, and not counted in `live`.
  bool nested = false;
  bool started = false;   // start values read
  bool updating = false;  // inside its own Goto (top-level only)
  // Holds the `complete` argument of a Kill that arrived during the record's own step, until Step
  // can act on it.
  bool completeOnFinish = false;
  bool relative = false;
  bool from = false;
  bool linked = false;  // `link` must stay alive (SetLink, or an Object target)
  bool snapping = false;
  bool fadeOut = true;
  Kind kind = Kind::Generic;
  // Bit 0 is x, bit 1 y, bit 2 z; axes without a bit are left alone.
  std::uint8_t axes = 0b111;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  int loops = 1;
  int count = 0;  // jumps, or vibrato
  // Waited once, before the first loop, not between loops.
  float delay = 0;
  double duration = 0;    // one loop; for a sequence, the length of its items
  double elapsed = 0;     // top level: summed tick time
  // A value of 0 or more is also how the configuration and sequence functions tell that a tween
  // has been stepped.
  double position = -1;   // last local time applied; -1 before the first
  bool prepared = false;  // total and inv are cached
  double total = 0;       // delay + duration * loops (infinite for endless loops)
  double inv = 0;         // 1 / duration
  Transform* transform = nullptr;
  std::weak_ptr<char> life;  // the transform's GameObject
  std::weak_ptr<char> link;
  // Only compared with the argument of KillTarget, not dereferenced, so it may be the address of
  // anything.
  const void* target = nullptr;
  std::uint32_t parent = kNoSlot;
  glm::vec4 given{0.0f};  // value passed at creation: end, punch or shake strength
  glm::vec4 start{0.0f};
  glm::vec4 end{0.0f};
  std::function<void()> onUpdate;
  glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float power = 0;
  float elasticity = 1;
  float randomness = 90;
  std::vector<glm::vec3> points;  // shake waypoints
  std::function<glm::vec4()> get;
  std::function<void(const glm::vec4&)> set;
  std::function<void()> onComplete, onKill;
  // Sequence.
  std::vector<SeqItem> items;
  // Start time of the tween placed last, where Join puts the next one. Callbacks and appended
  // intervals do not change it.
  double lastInsert = 0;
  double cursor = -1;  // item time reached in the current loop; -1 before the loop's first step
};

// Jumps carry their power in w, so a power that is not finite is refused by this check too.
bool Finite(const glm::vec4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// Gives the shorter way round: 270 becomes -90 and -190 becomes 170.
double Wrap180(double deg) {
  double r = std::fmod(deg, 360.0);
  if (r > 180.0) r -= 360.0;
  if (r < -180.0) r += 360.0;
  return r;
}

// Same order as Transform::SetLocalEulerAngles: Z, then X, then Y.
glm::quat EulerQuat(const glm::vec3& deg) {
  const glm::vec3 r = glm::radians(deg);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

void Call(const std::function<void()>& fn) {
  if (!fn) return;
  auto copy = fn;  // the callback may replace itself
  copy();
}

std::string Tag(const char* op) {
  return std::string("TWEENS: ") + op;
}

}  // namespace

// All records and the lists that refer to them. A top-level slot sits in `active` or `pending`; a
// nested one belongs to the items of its sequence and is freed with it; a free one is in
// `freeSlots`.
struct Tweens::State {
  explicit State(Engine& e) : engine(e) {}
  Engine& engine;
  std::deque<Record> slots;  // a deque: records stay put while callbacks add tweens
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::uint32_t> active;   // top-level slots in creation order
  std::vector<std::uint32_t> pending;  // created while ticking; join `active` after the tick
  // Top-level records not yet killed. Allocate raises it; MarkKilled and Place, which nests a
  // record, lower it.
  int live = 0;
  bool ticking = false;
  // Set when a record is killed or nested, so that Compact has nothing to scan on a quiet tick.
  bool dirty = false;
  // Aborted() looks at it so that nested items stop once a callback has killed the sequence they
  // belong to.
  Record* root = nullptr;  // top-level record being stepped
  std::vector<std::uint32_t> compactScratch;  // kept so a tick allocates nothing

  // ---------------------------------------------------------------- records

  Record* Find(TweenHandle h) {
    // The low 32 bits hold the slot, the high 32 the generation: slot 5 in generation 2 has the id
    // 2 * 4294967296 + 5 = 8589934597.
    const auto slot = static_cast<std::uint32_t>(h.id & 0xffffffffu);
    const auto gen = static_cast<std::uint32_t>(h.id >> 32);
    if (h.id == 0 || slot >= slots.size()) return nullptr;
    Record& r = slots[slot];
    return r.used && r.generation == gen ? &r : nullptr;
  }
  TweenHandle HandleOf(std::uint32_t slot) const {
    return TweenHandle{(static_cast<std::uint64_t>(slots[slot].generation) << 32) | slot};
  }
  // A live record that may still be configured, or null (stale handles are harmless).
  Record* Live(TweenHandle h) {
    Record* r = Find(h);
    return r && !Dead(*r) ? r : nullptr;
  }
  bool Dead(const Record& r) const {
    // Climbs through the parents because killing a sequence marks only the sequence, not the
    // tweens in it.
    for (const Record* p = &r;; p = &slots[p->parent]) {
      if (p->killed) return true;
      if (p->parent == kNoSlot) return false;
    }
  }

  // Takes the slot freed last, or grows the deque, which leaves references to existing records
  // valid. A record made by a callback during a tick goes to `pending`, so the list being stepped
  // does not change and the new tween takes its first step on the next tick.
  std::pair<std::uint32_t, Record*> Allocate(Kind kind) {
    std::uint32_t slot;
    if (!freeSlots.empty()) {
      slot = freeSlots.back();
      freeSlots.pop_back();
    } else {
      slot = static_cast<std::uint32_t>(slots.size());
      slots.emplace_back();
    }
    Record& r = slots[slot];
    r.used = true;
    r.kind = kind;
    (ticking ? pending : active).push_back(slot);
    ++live;
    return {slot, &r};
  }

  // Frees the items first, since the reset below clears the list that names them.
  void Free(std::uint32_t slot) {
    Record& r = slots[slot];
    for (const SeqItem& it : r.items)
      if (it.slot != kNoSlot) Free(it.slot);
    // Generation 0 is skipped when the counter wraps, because slot 0 in generation 0 would give
    // the id 0, which Find takes for no tween.
    const std::uint32_t gen = r.generation + 1;
    r = Record{};
    r.generation = gen == 0 ? 1 : gen;
    freeSlots.push_back(slot);
  }

  // Drops killed and nested records from the top-level list; frees the killed ones.
  void Compact() {
    if (!dirty) return;
    dirty = false;
    std::vector<std::uint32_t>& dead = compactScratch;
    dead.clear();
    std::size_t w = 0;
    // Filters in place with the write index w, which keeps creation order and so the order of
    // stepping.
    for (std::uint32_t slot : active) {
      const Record& r = slots[slot];
      if (r.killed) {
        dead.push_back(slot);
      } else if (!r.nested) {
        active[w++] = slot;
      }
    }
    active.resize(w);
    // Freed only now: a killed sequence frees its items, which may still be listed above.
    for (std::uint32_t slot : dead) Free(slot);
  }

  // ---------------------------------------------------------------- time

  static int Loops(const Record& r) { return r.loops < 0 ? -1 : std::max(r.loops, 1); }
  // Delay 0.5 and three loops of 2 s give 6.5. Without the cached value it follows the current
  // settings, as it must while a tween is still being configured.
  static double Total(const Record& r) {
    if (r.prepared) return r.total;
    const int loops = Loops(r);
    return loops < 0 ? std::numeric_limits<double>::infinity() : r.delay + r.duration * loops;
  }
  // Caches the timing on the first step; it cannot change from then on.
  static void Prepare(Record& r) {
    // Total is taken before `prepared` is set; the other way round it would return the empty
    // cache. A duration of 0 gives inv 0, not a division by zero.
    r.total = Total(r);
    r.inv = r.duration > 0 ? 1.0 / r.duration : 0.0;
    r.prepared = true;
  }
  // Loop index k, time c within it and its fraction u, for a local time past the delay (needs a
  // prepared record with a duration).
  static void Split(const Record& r, double local, int& k, double& c, double& u) {
    // The exact end belongs to the last loop, not to the start of one more. With three loops of 2
    // s, local time 4.5 gives k = 2, c = 0.5, u = 0.25, and 6 gives k = 2, c = 2, u = 1.
    if (local >= r.total - r.delay - kEps) {  // never true for endless loops
      k = Loops(r) - 1;
      c = r.duration;
      u = 1.0;
      return;
    }
    const double x = local * r.inv;
    // Capped so that the loop index still fits an int for an endless tween of tiny duration. The
    // cast truncates, which equals floor here because local times are not negative.
    const double n = x < 1e9 ? static_cast<double>(static_cast<std::int64_t>(x)) : 1e9;
    k = static_cast<int>(n);
    c = std::clamp(local - n * r.duration, 0.0, r.duration);
    u = std::clamp(x - n, 0.0, 1.0);
  }
  bool Aborted() const { return root && root->killed; }
  // Two separate ties: the GameObject of the animated transform, and an object given by SetLink.
  // Losing either one ends the tween.
  static bool TargetDead(const Record& r) {
    return (r.transform && r.life.expired()) || (r.linked && r.link.expired());
  }

  // Moves a record to local time t (its delay included). Returns true when this move brought it
  // to its end going forward.
  bool Goto(Record& r, double t, bool callbacks) {
    return r.kind == Kind::Sequence ? GotoSequence(r, t, callbacks) : GotoValue(r, t, callbacks);
  }

  // Moves a single tween to time t, which may lie before the last one when a sequence rewinds. The
  // value depends only on t and the stored start and end, so no error builds up over many steps.
  bool GotoValue(Record& r, double t, bool callbacks) {
    if (!r.prepared) Prepare(r);
    const double prev = r.position;
    const bool forward = t >= prev;
    r.position = t;
    // A tween of zero duration has no time between start and end, so a backward move that lands on
    // its delay counts as before the start and puts the start value back.
    if (t < r.delay - kEps || (r.duration <= 0 && !forward && t <= r.delay + kEps)) {
      if (!forward && r.started) Apply(r, 0.0f, 0);  // rewound to before its start
      return false;
    }
    // Start values are read at the first step past the delay, not at creation, so a tween
    // continues from wherever earlier ones left the object.
    if (!r.started && !Startup(r)) return false;
    const double local = std::max(0.0, t - r.delay);
    // Zero duration goes straight to the end of the last loop; endless loops count as loop 0 here.
    int k = Loops(r) > 0 ? Loops(r) - 1 : 0;
    double u = 1.0;
    if (r.duration > 0) {
      double c;
      Split(r, local, k, c, u);
    }
    // Mirrored before easing, so the way back retraces the same curve: u = 0.25 of an odd loop
    // reads the curve at 0.75.
    if (r.loopType == LoopType::Yoyo && (k & 1)) u = 1.0 - u;
    const float p = Evaluate(r.ease, static_cast<float>(u));
    Apply(r, p, r.loopType == LoopType::Incremental ? k : 0);
    if (callbacks && r.onUpdate) Call(r.onUpdate);
    // True only for the step that crosses the end, so a nested tween completes once per pass
    // however often it is moved to its end.
    return forward && t >= r.total - kEps && prev < r.total - kEps;
  }

  // Moves a sequence to time t by finishing each loop passed since the last step and then walking
  // into the current one. Returns true under the same condition as GotoValue.
  bool GotoSequence(Record& s, double t, bool callbacks) {
    if (!s.prepared) Prepare(s);
    const double prev = s.position;
    const bool forward = t >= prev;
    s.position = t;
    if (t < s.delay - kEps) {
      if (!forward && s.started) {
        Walk(s, 0.0, callbacks);
        s.cursor = -1;  // rewound by its parent: the next pass replays it from scratch
      }
      return false;
    }
    // Remembered before the flag is set: loops of zero length are played on the first step only,
    // unless they are endless.
    const bool fresh = !s.started;
    s.started = true;
    const double local = std::max(0.0, t - s.delay);
    const int loops = Loops(s);
    const double total = Total(s);
    if (s.duration <= 0) {
      // Instant loops: play every loop at once (endless ones: one per step).
      const int runs = loops < 0 ? 1 : (fresh ? std::min(loops, kMaxLoopsPerTick) : 0);
      for (int i = 0; i < runs && !Aborted(); ++i) {
        // A cursor of -1 lies before item time 0, so callbacks at the very start fire in each run.
        s.cursor = -1;
        Walk(s, 0.0, callbacks);
      }
    } else {
      int k;
      double c, u;
      Split(s, local, k, c, u);
      if (forward) {
        // Loop in which the previous step stopped; a fresh sequence starts from loop 0.
        int kp = 0;
        if (!fresh) {
          double cp, up;
          Split(s, std::max(0.0, prev - s.delay), kp, cp, up);
        }
        // After a long hitch the oldest loops are dropped and the last 1000 are replayed.
        if (k - kp > kMaxLoopsPerTick) kp = k - kMaxLoopsPerTick;
        // With loops of 1 s, a step from 0.8 to 2.3 walks to 1, rewinds, walks from 0 to 1,
        // rewinds, and the walk after this block goes to 0.3. No item is left halfway and no
        // callback of a passed loop is missed.
        while (kp < k) {
          Walk(s, CycleEnd(s, kp), callbacks);
          if (Aborted()) return false;
          ++kp;
          // A yoyo loop turns round where it stands; the other loop types start again from the
          // beginning.
          if (s.loopType != LoopType::Yoyo) {
            Walk(s, 0.0, false);  // rewind: every item back to its start values
            s.cursor = -1;
          }
        }
      }
      // Moving backward comes straight here, without replaying the loops in between.
      Walk(s, CyclePos(s, k, c), callbacks);
      if (!forward && local <= kEps) s.cursor = -1;  // rewound to its very start, as above
    }
    if (Aborted()) return false;
    if (callbacks) Call(s.onUpdate);
    return forward && t >= total - kEps && prev < total - kEps;
  }

  // Maps time c within loop k to a time on the item timeline. The sequence's ease bends time for
  // all items together; in an odd yoyo loop of 4 s, c = 1 gives item time 3.
  static double CyclePos(const Record& s, int k, double c) {
    const bool back = s.loopType == LoopType::Yoyo && (k & 1);
    if (s.ease == Ease::Linear) return back ? s.duration - c : c;  // exact: no float round trip
    double u = c / s.duration;
    if (back) u = 1.0 - u;
    const double e = Evaluate(s.ease, static_cast<float>(u));
    // Some eases may leave 0..1, but there are no items outside the loop, so the result is held
    // within it.
    return std::clamp(e * s.duration, 0.0, s.duration);
  }
  static double CycleEnd(const Record& s, int k) {
    return s.loopType == LoopType::Yoyo && (k & 1) ? 0.0 : s.duration;
  }

  // Moves a sequence's items from its cursor to item time P: forward in order of start (later
  // items win where they overlap), backward in reverse order (earlier items' start values win).
  // An item at time `at` counts as reached from P >= at - kEps on.
  void Walk(Record& s, double P, bool callbacks) {
    const double from = s.cursor;
    // Stored before any item runs, with the old value kept in `from`: each test below compares an
    // item with the stretch between the two.
    s.cursor = P;
    const std::size_t n = s.items.size();
    if (P >= from) {
      for (std::size_t i = 0; i < n; ++i) {
        const SeqItem& it = s.items[i];
        // The items are sorted by start, so none after this one has been reached either.
        if (it.at > P + kEps) break;
        if (it.slot == kNoSlot) {
          // Strictly past `from`, so a callback that fired at the end of one step does not fire
          // again in the next.
          if (callbacks && it.at > from + kEps) Call(it.callback);
        } else if (from < it.at + it.span) {
          // Items that had already ended at `from` are skipped, and time is clamped to the span,
          // so an item overshot by a long step still lands on its exact end value. Its onComplete
          // stays in place, not moved out as in Step, because a looping sequence plays the item
          // again.
          Record& c = slots[it.slot];
          if (Goto(c, std::clamp(P - it.at, 0.0, it.span), callbacks) && callbacks)
            Call(c.onComplete);
        }
        // A callback may have killed the whole sequence; nothing after it may then be written.
        if (Aborted()) return;
      }
    } else {
      for (std::size_t i = n; i-- > 0;) {
        const SeqItem& it = s.items[i];
        // Continues where the forward pass breaks: seen from the back, the items not yet reached
        // come first.
        if (it.at > from + kEps) continue;
        if (it.slot == kNoSlot) {
          if (callbacks && it.at > P + kEps) Call(it.callback);
        } else if (it.at + it.span >= P) {
          // An item that starts after P gets time 0 and so returns to its start value; one that
          // ended before P is left alone. The result is ignored since a backward move does not
          // complete anything.
          Goto(slots[it.slot], std::clamp(P - it.at, 0.0, it.span), callbacks);
        }
        if (Aborted()) return;
      }
    }
  }

  // ---------------------------------------------------------------- values

  glm::vec3 ReadVec3(const Record& r) const {
    // Position and Jump work in world space, the others in local space. WriteVec3 has to use the
    // same space for each kind, or a tween would jump on its first step.
    switch (r.kind) {
      case Kind::Position:
      case Kind::Jump:
        return r.transform->position();
      case Kind::LocalPosition:
      case Kind::LocalJump:
      case Kind::PunchPosition:
      case Kind::ShakePosition:
        return r.transform->localPosition();
      case Kind::LocalScale:
      case Kind::PunchScale:
        return r.transform->localScale();
      case Kind::LocalEuler:
        return r.transform->localEulerAngles();
      default:
        return glm::vec3(0.0f);
    }
  }

  void WriteVec3(Record& r, const glm::vec3& v) {
    switch (r.kind) {
      case Kind::Position:
      case Kind::Jump:
        r.transform->SetPosition(v);
        break;
      case Kind::LocalPosition:
      case Kind::LocalJump:
      case Kind::PunchPosition:
      case Kind::ShakePosition:
        r.transform->SetLocalPosition(v);
        break;
      case Kind::LocalScale:
      case Kind::PunchScale:
        r.transform->SetLocalScale(v);
        break;
      case Kind::LocalEuler:
        r.transform->SetLocalEulerAngles(v);
        break;
      default:
        break;
    }
  }

  // Reads the start values; false when the target is gone.
  bool Startup(Record& r) {
    // Set even if the target is gone, so start values are not read a second time; Apply then
    // refuses to write.
    r.started = true;
    if (TargetDead(r)) return false;
    switch (r.kind) {
      case Kind::Position:
      case Kind::LocalPosition:
      case Kind::LocalScale: {
        const glm::vec3 cur = ReadVec3(r);
        // Axes that are not animated keep the current value as their end. On an animated one, a
        // current x of 3 and a given 2 end at 5 when relative and at 2 otherwise.
        glm::vec3 end = cur;
        for (int a = 0; a < 3; ++a)
          if (r.axes & (1 << a)) end[a] = r.relative ? cur[a] + r.given[a] : r.given[a];
        r.start = glm::vec4(cur, 0.0f);
        r.end = glm::vec4(end, 0.0f);
        break;
      }
      case Kind::LocalEuler: {
        const glm::quat q = r.transform->localRotation();
        if (r.relative) {
          // Turned about the local axes; start and end hold the turn, not angles.
          const glm::vec3 turn(r.given);
          // From() is dealt with here by choosing the two rotations and the sign of the turn,
          // which is why this branch returns before the swap at the bottom.
          r.startRotation = r.from ? q * EulerQuat(turn) : q;
          r.endRotation = r.from ? q : q * EulerQuat(turn);
          r.start = glm::vec4(0.0f);
          r.end = glm::vec4(r.from ? -turn : turn, 0.0f);
          return true;
        }
        const glm::vec3 cur = r.transform->localEulerAngles();
        glm::vec3 delta;
        // Each axis goes the shorter way: from 350 to 10 the difference is +20, so the end is
        // stored as 370 and the value passes through 360 instead of turning back. A full turn
        // therefore needs a relative tween.
        for (int a = 0; a < 3; ++a)
          delta[a] = static_cast<float>(Wrap180(static_cast<double>(r.given[a]) - cur[a]));
        r.start = glm::vec4(cur, 0.0f);
        r.end = glm::vec4(cur + delta, 0.0f);
        break;
      }
      case Kind::Jump:
      case Kind::LocalJump: {
        const glm::vec3 cur = ReadVec3(r);
        r.start = glm::vec4(cur, 0.0f);
        r.end = glm::vec4(r.relative ? cur + glm::vec3(r.given) : glm::vec3(r.given), 0.0f);
        break;
      }
      case Kind::PunchPosition:
      case Kind::PunchScale:
        // Punches have no end value; they swing about the start and come back to it.
        r.start = glm::vec4(ReadVec3(r), 0.0f);
        break;
      case Kind::ShakePosition:
        r.start = glm::vec4(r.transform->localPosition(), 0.0f);
        // Drawn once per tween, so a looping shake repeats the same path.
        MakeShakePoints(r);
        break;
      case Kind::ShakeRotation:
        r.startRotation = r.transform->localRotation();
        MakeShakePoints(r);
        break;
      case Kind::Generic: {
        const glm::vec4 cur = r.get();
        r.start = cur;
        r.end = r.relative ? cur + r.given : r.given;
        break;
      }
      case Kind::Sequence:
        break;
    }
    // From() runs the tween backwards: the given value becomes the start and the current one the
    // end.
    if (r.from) std::swap(r.start, r.end);
    return true;
  }

  void MakeShakePoints(Record& r) {
    Random& rnd = engine.random();
    // `count` is shakes per second: 10 over 0.5 s gives 5 segments and 6 points. The first and
    // last point stay zero, so the shake leaves from the rest pose and returns to it; with a
    // minimum of 2 there is at least one real offset between them.
    const int n = std::max(2, static_cast<int>(std::lround(r.count * r.duration)));
    r.points.assign(static_cast<std::size_t>(n) + 1, glm::vec3(0.0f));
    // A random first direction, then each shake roughly opposite the last, turned by up to
    // `randomness` degrees about a random axis across it.
    const float z = rnd.Range(-1.0f, 1.0f);
    const float a = rnd.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // Radius of the unit sphere's circle at height z. An even z with an even angle spreads
    // directions evenly over the sphere; the max guards the root against rounding below zero.
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    glm::vec3 dir(ring * std::cos(a), ring * std::sin(a), z);
    for (int i = 1; i < n; ++i) {
      // Fades from full strength to a small rest: with n = 5 the factors are 1, 0.75, 0.5 and
      // 0.25.
      const float amp = r.fadeOut ? static_cast<float>(n - i) / static_cast<float>(n - 1) : 1.0f;
      // Strength is applied per axis, so an axis with strength 0 does not shake.
      r.points[static_cast<std::size_t>(i)] = dir * glm::vec3(r.given) * amp;
      glm::vec3 across = glm::cross(
          dir, glm::vec3(rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f), rnd.Range(-1.0f, 1.0f)));
      // A random vector almost parallel to `dir` gives a cross product near zero, which cannot be
      // normalized. A fixed vector is tried next, and X serves if that one is parallel as well.
      if (glm::length(across) < 1e-4f) across = glm::cross(dir, glm::vec3(0.36f, 0.48f, 0.8f));
      if (glm::length(across) < 1e-4f) across = glm::vec3(1, 0, 0);
      // With randomness 0 the shake goes back and forth along one line; with 90 each new direction
      // may be up to 90 degrees off the exact opposite.
      const float turn = glm::radians(rnd.Range(-r.randomness, r.randomness));
      dir = glm::normalize(glm::angleAxis(turn, glm::normalize(across)) * -dir);
    }
  }

  // Blends between neighbouring waypoints. With 6 points, p = 0.5 gives seg = 2.5, halfway between
  // points 2 and 3. Exactly zero at both ends, so nothing is left over when the shake stops.
  static glm::vec3 ShakeOffset(const Record& r, float p) {
    if (p <= 0.0f || p >= 1.0f || r.points.size() < 2) return glm::vec3(0.0f);
    const float seg = p * static_cast<float>(r.points.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(seg), r.points.size() - 2);
    return glm::mix(r.points[i], r.points[i + 1], seg - static_cast<float>(i));
  }

  static glm::vec3 PunchOffset(const Record& r, float p) {
    if (p <= 0.0f || p >= 1.0f) return glm::vec3(0.0f);
    // Half-swings of shrinking size, each back past the start by `elasticity` of its size.
    const int halves = std::max(2, static_cast<int>(std::lround(2.0 * r.count * r.duration)));
    // Count 10 over 1 s gives 20 half-swings. At p = 0.125, s is 2.5: half-swing 2 at its peak
    // with size 0.9, so the offset is 0.9 of the punch. Odd half-swings go the other way, and
    // elasticity 0 removes them.
    const float s = p * static_cast<float>(halves);
    const int i = std::min(static_cast<int>(s), halves - 1);
    const float amp = 1.0f - static_cast<float>(i) / static_cast<float>(halves);
    const float sign = (i & 1) ? -r.elasticity : 1.0f;
    const float wave = std::sin(std::numbers::pi_v<float> * (s - static_cast<float>(i)));
    return glm::vec3(r.given) * (sign * amp * wave);
  }

  static glm::vec4 Lerp(const Record& r, float p, int inc) {
    const glm::vec4 d = r.end - r.start;
    // Returns the stored end itself at p = 1, as start + (end - start) may differ from it by a
    // rounding error.
    const glm::vec4 base = p == 1.0f ? r.end : r.start + d * p;
    // Each finished Incremental loop adds the whole distance: from 0 to 10, loop 2 at p = 0.5
    // gives 5 + 20 = 25.
    return inc ? base + d * static_cast<float>(inc) : base;
  }

  // Writes the value at eased progress p of loop `inc` (Incremental only; else 0).
  void Apply(Record& r, float p, int inc) {
    // Checked for each write because a callback earlier in the same tick may have destroyed the
    // target.
    if (TargetDead(r)) return;
    switch (r.kind) {
      case Kind::Position:
      case Kind::LocalPosition:
      case Kind::LocalScale: {
        const glm::vec3 v(Lerp(r, p, inc));
        if (r.axes == 0b111) {
          WriteVec3(r, v);
        } else {
          // The other axes are read again at each write, so that MoveX and MoveY can run on one
          // transform without undoing each other.
          glm::vec3 cur = ReadVec3(r);
          for (int a = 0; a < 3; ++a)
            if (r.axes & (1 << a)) cur[a] = v[a];
          WriteVec3(r, cur);
        }
        break;
      }
      case Kind::LocalEuler:
        if (r.relative) {
          // The exact ends use the stored rotations. In between, the turn is built from the start
          // rotation each time, so turns beyond 180 degrees work: a 90 degree turn in loop 2 at p
          // = 0.5 stands at 225.
          if (inc == 0 && (p == 0.0f || p == 1.0f)) {
            r.transform->SetLocalRotation(p == 0.0f ? r.startRotation : r.endRotation);
          } else {
            const glm::vec3 turn = glm::vec3(r.end) * (p + static_cast<float>(inc));
            r.transform->SetLocalRotation(r.startRotation * EulerQuat(turn));
          }
        } else {
          WriteVec3(r, glm::vec3(Lerp(r, p, inc)));
        }
        break;
      case Kind::Jump:
      case Kind::LocalJump: {
        glm::vec3 v(Lerp(r, p, inc));
        // Adds a parabola per hop on top of the straight path. With 2 jumps, p = 0.25 is the
        // middle of the first hop, where 4 * 0.5 * 0.5 = 1 gives the full power. The ends are left
        // out so the landing is exact.
        if (p > 0.0f && p < 1.0f) {
          const float f = p * static_cast<float>(r.count);
          const float frac = f - std::floor(f);
          v.y += r.power * 4.0f * frac * (1.0f - frac);
        }
        WriteVec3(r, v);
        break;
      }
      case Kind::PunchPosition:
      case Kind::PunchScale:
        WriteVec3(r, glm::vec3(r.start) + PunchOffset(r, p));
        break;
      case Kind::ShakePosition: {
        glm::vec3 v = glm::vec3(r.start) + ShakeOffset(r, p);
        // Rounds the final position to whole units, but not at the ends, where the original
        // position has to come back unrounded.
        if (r.snapping && p > 0.0f && p < 1.0f) v = glm::round(v);
        r.transform->SetLocalPosition(v);
        break;
      }
      case Kind::ShakeRotation: {
        glm::vec3 off = ShakeOffset(r, p);
        // Here the offset in degrees is rounded, not the resulting rotation.
        if (r.snapping) off = glm::round(off);
        r.transform->SetLocalRotation(off == glm::vec3(0.0f) ? r.startRotation
                                                             : r.startRotation * EulerQuat(off));
        break;
      }
      case Kind::Generic:
        r.set(Lerp(r, p, inc));
        break;
      case Kind::Sequence:
        break;
    }
  }

  // ---------------------------------------------------------------- stepping and ending

  // Steps a top-level record to its summed time and ends it when it is through.
  void Step(Record& r) {
    if (!r.prepared) Prepare(r);
    const double total = r.total;
    // Decided before the move, so the last step goes to exactly `total` however far the frame time
    // overshot it.
    const bool done = r.elapsed >= total - kEps;
    Record* saved = root;
    // `root` and `updating` bracket the move: the first lets nested items notice a kill, the
    // second makes Kill leave the ending to this function.
    root = &r;
    r.updating = true;
    Goto(r, done ? total : r.elapsed, true);
    r.updating = false;
    root = saved;
    if (r.killed) {  // one of its own callbacks killed it
      Finish(r, r.completeOnFinish);
      return;
    }
    if (done) {
      // Marked before the callbacks run, so within onComplete the tween is no longer active and a
      // Kill on it returns false. The exchange empties each callback before calling it, so it runs
      // once.
      MarkKilled(r);
      Call(std::exchange(r.onComplete, nullptr));
      FireKill(r);
    }
  }

  // Call once for each top-level record; a second call would lower `live` twice. The slot itself
  // is freed later, by Compact.
  void MarkKilled(Record& r) {
    r.killed = true;
    --live;
    dirty = true;
  }

  // Ends a record that is already marked killed: with `complete` it jumps to the end and calls
  // onComplete, and in either case onKill follows. A silent record gets none of this, since its
  // target is gone.
  void Finish(Record& r, bool complete) {
    if (complete && !r.silent) {
      Record* saved = root;
      root = nullptr;  // already killed: nothing may abort the jump to the end
      CompleteNow(r);
      root = saved;
      Call(std::exchange(r.onComplete, nullptr));
    }
    FireKill(r);
  }

  // Jumps to the end without the callbacks in between; endless loops stop at the end of the loop
  // in progress (for an odd yoyo loop, that is where the tween began).
  void CompleteNow(Record& r) {
    if (Loops(r) > 0) {
      // With callbacks off, neither onUpdate nor anything inside a sequence is called on the way.
      Goto(r, Total(r), false);
      return;
    }
    // A tween that was not stepped yet has position -1, so the end of its delay is used instead.
    const double t = std::max(r.position, static_cast<double>(r.delay));
    Goto(r, t, false);  // starts it if it was still waiting
    if (r.duration <= 0) return;
    const int k = static_cast<int>(std::min(std::floor((t - r.delay) / r.duration), 1e9));
    if (r.kind == Kind::Sequence) {
      Walk(r, CycleEnd(r, k), false);
    } else {
      const bool back = r.loopType == LoopType::Yoyo && (k & 1);
      Apply(r, back ? 0.0f : 1.0f, r.loopType == LoopType::Incremental ? k : 0);
    }
  }

  // Nested tweens receive their onKill before the sequence does, though they were not killed one
  // by one.
  void FireKill(Record& r) {
    if (r.silent) return;
    for (const SeqItem& it : r.items)
      if (it.slot != kNoSlot) FireKill(slots[it.slot]);
    Call(std::exchange(r.onKill, nullptr));
  }

  // Returns true if this call ended the record; false if it had already ended or belongs to a
  // sequence.
  bool Kill(Record& r, bool complete) {
    if (r.killed) return false;
    if (r.nested) {
      Log::Warning(
          TweensLog::KillInsideSequence,
          "TWEENS: a tween inside a sequence cannot be killed on its own; kill the sequence");
      return false;
    }
    MarkKilled(r);
    if (TargetDead(r)) r.silent = true;
    // Goto is still running on this record further up the stack, so Step ends it after that
    // returns.
    if (r.updating) {  // the step in progress finishes it
      r.completeOnFinish = complete;
      return true;
    }
    Finish(r, complete);
    return true;
  }

  // ---------------------------------------------------------------- creation

  Record* NewTransformTween(Kind kind, const char* op, Transform* t, const glm::vec4& given,
                            float duration, std::uint8_t axes, TweenHandle& out) {
    if (!t) {
      Log::Error(TweensLog::AbsentTransform, Tag(op) + " of an absent transform");
      return nullptr;
    }
    if (!Finite(given)) {
      Log::Error(TweensLog::TargetNotFinite,
                 Tag(op) + " to a value that is not a finite number; not started");
      return nullptr;
    }
    auto [slot, r] = Allocate(kind);
    r->transform = t;
    r->target = t;
    // The token lets TargetDead notice that the GameObject is gone without touching the transform
    // pointer. A transform without a GameObject gets an empty token, which counts as gone.
    r->life = t->gameObject() ? t->gameObject()->LifeToken() : std::weak_ptr<char>();
    r->given = given;
    r->axes = axes;
    r->duration = CheckDuration(duration, op);
    out = HandleOf(slot);
    return r;
  }

  // Fills in all but `get` and `set`; the caller has to assign both before the first step, because
  // Startup and Apply call them without a check.
  Record* NewGeneric(const char* op, const void* target, bool hasGetter, bool hasSetter,
                     const glm::vec4& to, float duration, TweenHandle& out) {
    if (!hasGetter || !hasSetter) {
      Log::Error(TweensLog::NoGetterOrSetter,
                 Tag(op) + " needs a getter and a setter; not started");
      return nullptr;
    }
    if (!Finite(to)) {
      Log::Error(TweensLog::TargetNotFinite,
                 Tag(op) + " to a value that is not a finite number; not started");
      return nullptr;
    }
    auto [slot, r] = Allocate(Kind::Generic);
    r->target = target;
    r->given = to;
    r->duration = CheckDuration(duration, op);
    out = HandleOf(slot);
    return r;
  }

  // Zero is allowed and means the end value is written on the first step after the delay.
  static float CheckDuration(float d, const char* op) {
    if (std::isfinite(d) && d >= 0.0f) return d;
    Log::Error(TweensLog::DurationInvalid,
               Tag(op) + " duration must be a finite number of seconds >= 0; using 0");
    return 0.0f;
  }

  // A sequence that may still take items, or null with a warning.
  Record* OpenSequence(TweenHandle h, const char* op) {
    Record* s = Live(h);
    if (!s) return nullptr;
    if (s->kind != Kind::Sequence) {
      Log::Warning(TweensLog::NotASequence,
                   Tag(op) + " on a tween that is not a sequence; ignored");
      return nullptr;
    }
    // Starting fixes the sequence's timing, and nesting has already copied its length into the
    // parent, so items added later would not be accounted for.
    if (s->position >= 0 || s->started || s->nested) {
      Log::Warning(
          TweensLog::SequenceStarted,
          Tag(op) + " on a sequence that has started or sits in another sequence; ignored");
      return nullptr;
    }
    return s;
  }

  static double Span(Record& c) {
    if (c.loops < 0) {
      Log::Warning(TweensLog::EndlessLoopsInSequence,
                   "TWEENS: a tween with endless loops placed in a sequence plays once");
      // An endless tween would give the sequence an infinite loop length, so its loop count is
      // changed for good.
      c.loops = 1;
    }
    return Total(c);
  }

  void AddItem(Record& s, SeqItem item) {
    // An inserted item may end beyond the current length or well within it; the sequence only
    // grows.
    s.duration = std::max(s.duration, item.at + item.span);
    // upper_bound puts an item behind those with the same start, so items at equal times run in
    // the order they were added.
    auto pos = std::upper_bound(s.items.begin(), s.items.end(), item.at,
                                [](double at, const SeqItem& it) { return at < it.at; });
    s.items.insert(pos, std::move(item));
  }

  // at < 0: append; Join passes the last insert time.
  void Place(TweenHandle seq, TweenHandle tween, double at, const char* op) {
    Record* s = OpenSequence(seq, op);
    if (!s) return;
    Record* c = Live(tween);
    if (!c) {
      Log::Warning(TweensLog::AppendInactive, Tag(op) + " of a tween that is not active; ignored");
      return;
    }
    // Refuses the sequence itself and tweens already owned. As OpenSequence also refuses a nested
    // parent, sequences cannot contain each other in a circle.
    if (c == s || c->nested || c->position >= 0) {
      Log::Warning(TweensLog::AppendRunning,
                   Tag(op) + " of a tween that is running or already in a sequence; ignored");
      return;
    }
    // From here the sequence owns the tween: AfterUpdate passes over it, and the next Compact
    // removes it from the top-level list.
    c->nested = true;
    c->parent = static_cast<std::uint32_t>(seq.id & 0xffffffffu);
    --live;
    dirty = true;
    // The end includes appended intervals, so a tween appended after a pause starts when the pause
    // is over.
    const double start = at < 0 ? s->duration : at;
    s->lastInsert = start;
    AddItem(*s, SeqItem{start, Span(*c), static_cast<std::uint32_t>(tween.id & 0xffffffffu), {}});
  }
};

// ------------------------------------------------------------------ Tweens

Tweens::Tweens(Engine& engine) : System(engine), state_(std::make_unique<State>(engine)) {}
// Defined here because destroying the state needs its full type, which only this file has.
Tweens::~Tweens() = default;

void Tweens::AfterUpdate(float dt) {
  State& s = *state_;
  // A callback that calls back into AfterUpdate is ignored; a nested tick would step records that
  // are already in the middle of a step.
  if (s.ticking) return;
  // A bad or negative frame time counts as 0: tweens are still stepped, but do not advance.
  const double d = std::isfinite(dt) && dt > 0.0f ? dt : 0.0;
  s.Compact();
  s.ticking = true;
  // The list keeps its length during the loop, since new tweens go to `pending` and Compact does
  // not run until the tick is over.
  const std::size_t n = s.active.size();
  for (std::size_t i = 0; i < n; ++i) {
    Record& r = s.slots[s.active[i]];
    // An earlier tween's callback may have killed this one, or put it in a sequence, during the
    // same tick.
    if (r.killed || r.nested) continue;
    if (s.TargetDead(r)) {
      // The target is gone, so neither onComplete nor onKill is called.
      r.silent = true;
      s.MarkKilled(r);
      continue;
    }
    // Counts the delay as well, which Goto takes off again.
    r.elapsed += d;
    s.Step(r);
  }
  s.ticking = false;
  // Tweens made during the tick join after the older ones, then Compact frees whatever ended.
  s.active.insert(s.active.end(), s.pending.begin(), s.pending.end());
  s.pending.clear();
  s.Compact();
}

Tween Tweens::Move(Transform* t, const glm::vec3& to, float duration) {
  TweenHandle h;
  state_->NewTransformTween(Kind::Position, "Move", t, glm::vec4(to, 0), duration, 0b111, h);
  return Tween(this, h);
}
// Only the x bit is set; the zeros passed for the other axes are not used.
Tween Tweens::MoveX(Transform* t, float to, float duration) {
  TweenHandle h;
  state_->NewTransformTween(Kind::Position, "MoveX", t, glm::vec4(to, 0, 0, 0), duration, 0b001, h);
  return Tween(this, h);
}
Tween Tweens::MoveY(Transform* t, float to, float duration) {
  TweenHandle h;
  state_->NewTransformTween(Kind::Position, "MoveY", t, glm::vec4(0, to, 0, 0), duration, 0b010, h);
  return Tween(this, h);
}
Tween Tweens::MoveZ(Transform* t, float to, float duration) {
  TweenHandle h;
  state_->NewTransformTween(Kind::Position, "MoveZ", t, glm::vec4(0, 0, to, 0), duration, 0b100, h);
  return Tween(this, h);
}
Tween Tweens::LocalMove(Transform* t, const glm::vec3& to, float duration) {
  TweenHandle h;
  state_->NewTransformTween(Kind::LocalPosition, "LocalMove", t, glm::vec4(to, 0), duration, 0b111,
                            h);
  return Tween(this, h);
}
Tween Tweens::LocalMoveX(Transform* t, float to, float duration) {
  TweenHandle h;
  state_->NewTransformTween(Kind::LocalPosition, "LocalMoveX", t, glm::vec4(to, 0, 0, 0), duration,
                            0b001, h);
  return Tween(this, h);
}
Tween Tweens::LocalMoveY(Transform* t, float to, float duration) {
  TweenHandle h;
  state_->NewTransformTween(Kind::LocalPosition, "LocalMoveY", t, glm::vec4(0, to, 0, 0), duration,
                            0b010, h);
  return Tween(this, h);
}
Tween Tweens::LocalMoveZ(Transform* t, float to, float duration) {
  TweenHandle h;
  state_->NewTransformTween(Kind::LocalPosition, "LocalMoveZ", t, glm::vec4(0, 0, to, 0), duration,
                            0b100, h);
  return Tween(this, h);
}

namespace {
// At least one hop is needed, as the count multiplies progress in the arc and 0 would flatten it.
int CheckJumps(int numJumps, const char* op) {
  if (numJumps >= 1) return numJumps;
  Log::Error(TweensLog::NoJumps, Tag(op) + " needs at least one jump; using 1");
  return 1;
}
}  // namespace

// `power` also travels in the fourth component, so that the finite check covers it; the arc itself
// reads r->power.
Tween Tweens::Jump(Transform* t, const glm::vec3& end, float power, int numJumps, float duration) {
  TweenHandle h;
  if (Record* r = state_->NewTransformTween(Kind::Jump, "Jump", t, glm::vec4(end, power), duration,
                                            0b111, h)) {
    r->power = power;
    r->count = CheckJumps(numJumps, "Jump");
  }
  return Tween(this, h);
}
Tween Tweens::LocalJump(Transform* t, const glm::vec3& end, float power, int numJumps,
                        float duration) {
  TweenHandle h;
  if (Record* r = state_->NewTransformTween(Kind::LocalJump, "LocalJump", t, glm::vec4(end, power),
                                            duration, 0b111, h)) {
    r->power = power;
    r->count = CheckJumps(numJumps, "LocalJump");
  }
  return Tween(this, h);
}

Tween Tweens::Scale(Transform* t, const glm::vec3& to, float duration) {
  TweenHandle h;
  state_->NewTransformTween(Kind::LocalScale, "Scale", t, glm::vec4(to, 0), duration, 0b111, h);
  return Tween(this, h);
}
// Uniform scale: the same factor on each axis.
Tween Tweens::Scale(Transform* t, float to, float duration) {
  return Scale(t, glm::vec3(to), duration);
}
Tween Tweens::ScaleX(Transform* t, float to, float duration) {
  TweenHandle h;
  state_->NewTransformTween(Kind::LocalScale, "ScaleX", t, glm::vec4(to, 0, 0, 0), duration, 0b001,
                            h);
  return Tween(this, h);
}
Tween Tweens::ScaleY(Transform* t, float to, float duration) {
  TweenHandle h;
  state_->NewTransformTween(Kind::LocalScale, "ScaleY", t, glm::vec4(0, to, 0, 0), duration, 0b010,
                            h);
  return Tween(this, h);
}
Tween Tweens::ScaleZ(Transform* t, float to, float duration) {
  TweenHandle h;
  state_->NewTransformTween(Kind::LocalScale, "ScaleZ", t, glm::vec4(0, 0, to, 0), duration, 0b100,
                            h);
  return Tween(this, h);
}
// Takes the shorter way on each axis, so 270 from 0 turns back by 90. After SetRelative the angles
// are a turn about the local axes and may exceed 180.
Tween Tweens::LocalRotate(Transform* t, const glm::vec3& euler, float duration) {
  TweenHandle h;
  state_->NewTransformTween(Kind::LocalEuler, "LocalRotate", t, glm::vec4(euler, 0), duration,
                            0b111, h);
  return Tween(this, h);
}

namespace {
// Zero is allowed; the punch and shake code then falls back to its minimum of two swings.
int CheckVibrato(int vibrato, const char* op) {
  if (vibrato >= 0) return vibrato;
  Log::Error(TweensLog::VibratoNegative, Tag(op) + " vibrato must be >= 0; using 10");
  return 10;
}
float CheckRange(float v, float lo, float hi, const char* op, const char* what) {
  if (std::isfinite(v) && v >= lo && v <= hi) return v;
  // A value outside the range goes to the nearer limit, one that is not finite to the upper:
  // elasticity 1.5 becomes 1 and a NaN randomness becomes 180.
  const float fixed = std::isfinite(v) ? std::clamp(v, lo, hi) : hi;
  Log::Error(TweensLog::ValueOutOfRange,
             fmt::format("TWEENS: {} {} must be in [{}, {}]; using {}", op, what, lo, hi, fixed));
  return fixed;
}
}  // namespace

Tween Tweens::PunchPosition(Transform* t, const glm::vec3& punch, float duration, int vibrato,
                            float elasticity) {
  TweenHandle h;
  if (Record* r = state_->NewTransformTween(Kind::PunchPosition, "PunchPosition", t,
                                            glm::vec4(punch, 0), duration, 0b111, h)) {
    r->count = CheckVibrato(vibrato, "PunchPosition");
    r->elasticity = CheckRange(elasticity, 0.0f, 1.0f, "PunchPosition", "elasticity");
  }
  return Tween(this, h);
}
Tween Tweens::PunchScale(Transform* t, const glm::vec3& punch, float duration, int vibrato,
                         float elasticity) {
  TweenHandle h;
  if (Record* r = state_->NewTransformTween(Kind::PunchScale, "PunchScale", t, glm::vec4(punch, 0),
                                            duration, 0b111, h)) {
    r->count = CheckVibrato(vibrato, "PunchScale");
    r->elasticity = CheckRange(elasticity, 0.0f, 1.0f, "PunchScale", "elasticity");
  }
  return Tween(this, h);
}

// The same strength on each axis; the overload below does the work.
Tween Tweens::ShakePosition(Transform* t, float duration, float strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
  return ShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut);
}
Tween Tweens::ShakePosition(Transform* t, float duration, const glm::vec3& strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
  TweenHandle h;
  if (Record* r = state_->NewTransformTween(Kind::ShakePosition, "ShakePosition", t,
                                            glm::vec4(strength, 0), duration, 0b111, h)) {
    r->count = CheckVibrato(vibrato, "ShakePosition");
    r->randomness = CheckRange(randomness, 0.0f, 180.0f, "ShakePosition", "randomness");
    r->snapping = snapping;
    r->fadeOut = fadeOut;
  }
  return Tween(this, h);
}
Tween Tweens::ShakeRotation(Transform* t, float duration, float strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
  return ShakeRotation(t, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut);
}
Tween Tweens::ShakeRotation(Transform* t, float duration, const glm::vec3& strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
  TweenHandle h;
  if (Record* r = state_->NewTransformTween(Kind::ShakeRotation, "ShakeRotation", t,
                                            glm::vec4(strength, 0), duration, 0b111, h)) {
    r->count = CheckVibrato(vibrato, "ShakeRotation");
    r->randomness = CheckRange(randomness, 0.0f, 180.0f, "ShakeRotation", "randomness");
    r->snapping = snapping;
    r->fadeOut = fadeOut;
  }
  return Tween(this, h);
}

// Carries the float in the x of a vec4 so that all value tweens share one code path. The getter is
// called when the tween starts, the setter at each write.
Tween Tweens::Float(const void* target, std::function<float()> getter,
                    std::function<void(float)> setter, float to, float duration) {
  TweenHandle h;
  if (Record* r = state_->NewGeneric("Float", target, bool(getter), bool(setter),
                                     glm::vec4(to, 0, 0, 0), duration, h)) {
    r->get = [g = std::move(getter)] { return glm::vec4(g(), 0, 0, 0); };
    r->set = [s = std::move(setter)](const glm::vec4& v) { s(v.x); };
  }
  return Tween(this, h);
}
Tween Tweens::Vec2(const void* target, std::function<glm::vec2()> getter,
                   std::function<void(const glm::vec2&)> setter, const glm::vec2& to,
                   float duration) {
  TweenHandle h;
  if (Record* r = state_->NewGeneric("Vec2", target, bool(getter), bool(setter),
                                     glm::vec4(to, 0, 0), duration, h)) {
    r->get = [g = std::move(getter)] { return glm::vec4(g(), 0, 0); };
    r->set = [s = std::move(setter)](const glm::vec4& v) { s(glm::vec2(v)); };
  }
  return Tween(this, h);
}
Tween Tweens::Vec3(const void* target, std::function<glm::vec3()> getter,
                   std::function<void(const glm::vec3&)> setter, const glm::vec3& to,
                   float duration) {
  TweenHandle h;
  if (Record* r = state_->NewGeneric("Vec3", target, bool(getter), bool(setter), glm::vec4(to, 0),
                                     duration, h)) {
    r->get = [g = std::move(getter)] { return glm::vec4(g(), 0); };
    r->set = [s = std::move(setter)](const glm::vec4& v) { s(glm::vec3(v)); };
  }
  return Tween(this, h);
}
// The four components are blended separately, just like any other vec4.
Tween Tweens::Color(const void* target, std::function<glm::vec4()> getter,
                    std::function<void(const glm::vec4&)> setter, const glm::vec4& to,
                    float duration) {
  TweenHandle h;
  if (Record* r =
          state_->NewGeneric("Color", target, bool(getter), bool(setter), to, duration, h)) {
    r->get = std::move(getter);
    r->set = std::move(setter);
  }
  return Tween(this, h);
}

Sequence Tweens::NewSequence() {
  auto [slot, r] = state_->Allocate(Kind::Sequence);
  // Replaces the record's default OutQuad, which would bend the time of all items; with Linear
  // each one plays at its own speed.
  r->ease = Ease::Linear;
  return Sequence(this, state_->HandleOf(slot));
}

// ------------------------------------------------------------------ control

bool Tweens::Kill(TweenHandle tween, bool complete) {
  Record* r = state_->Find(tween);
  return r && state_->Kill(*r, complete);
}

// Tweens inside sequences are passed over, as they cannot be killed alone. A null target matches
// tweens whose target was not set, sequences among them.
int Tweens::KillTarget(const void* target, bool complete) {
  State& s = *state_;
  // Collect first: the callbacks of one may start or kill others.
  std::vector<TweenHandle> hits;
  // Tweens made during the current tick are still in `pending`, so both lists are searched.
  for (const auto* list : {&s.active, &s.pending})
    for (std::uint32_t slot : *list) {
      const Record& r = s.slots[slot];
      if (!r.killed && !r.nested && r.target == target) hits.push_back(s.HandleOf(slot));
    }
  int killed = 0;
  for (TweenHandle h : hits)
    if (Kill(h, complete)) ++killed;
  return killed;
}

// Works on a list taken beforehand, so tweens started by the callbacks it triggers stay alive.
void Tweens::KillAll(bool complete) {
  State& s = *state_;
  std::vector<TweenHandle> all;
  for (const auto* list : {&s.active, &s.pending})
    for (std::uint32_t slot : *list)
      if (!s.slots[slot].killed && !s.slots[slot].nested) all.push_back(s.HandleOf(slot));
  for (TweenHandle h : all) Kill(h, complete);
}

// A nested tween counts as active until its sequence ends, even after its own part has played.
bool Tweens::IsActive(TweenHandle tween) const {
  const Record* r = state_->Find(tween);
  return r && !state_->Dead(*r);
}

int Tweens::Count() const {
  return state_->live;
}

// ------------------------------------------------------------------ configuration

namespace {
// Refuses settings that would alter timing already cached by Prepare or copied into a parent
// sequence.
bool Configurable(Record* r, const char* op) {
  if (!r) return false;
  if (r->nested || r->position >= 0) {
    Log::Warning(TweensLog::SetAfterStart,
                 Tag(op) + " on a tween that has started or sits in a sequence; ignored");
    return false;
  }
  return true;
}
}  // namespace

// Allowed on a running tween, since the ease is looked up at each step; the value may then jump to
// the new curve.
void Tweens::SetEase(TweenHandle tween, Ease ease) {
  if (Record* r = state_->Live(tween)) {
    if (static_cast<int>(ease) < 0 || static_cast<int>(ease) >= kEaseCount) {
      Log::Error(TweensLog::UnknownEase,
                 "TWEENS: SetEase with an unknown ease; kept " + std::string(EaseName(r->ease)));
      return;
    }
    r->ease = ease;
  }
}

void Tweens::SetDelay(TweenHandle tween, float seconds) {
  Record* r = state_->Live(tween);
  if (!Configurable(r, "SetDelay")) return;
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    Log::Error(TweensLog::DelayInvalid,
               "TWEENS: SetDelay needs a finite number of seconds >= 0; using 0");
    seconds = 0.0f;
  }
  r->delay = seconds;
}

void Tweens::SetLoops(TweenHandle tween, int count, LoopType type) {
  Record* r = state_->Live(tween);
  if (!Configurable(r, "SetLoops")) return;
  if (count == 0 || count < -1) {
    Log::Error(TweensLog::LoopsInvalid,
               "TWEENS: SetLoops count must be -1 (endless) or at least 1; using 1");
    count = 1;
  }
  // Incremental loops add the distance from start to end for each loop, and these kinds have no
  // such distance.
  if (type == LoopType::Incremental &&
      (r->kind == Kind::Sequence || r->kind == Kind::PunchPosition || r->kind == Kind::PunchScale ||
       r->kind == Kind::ShakePosition || r->kind == Kind::ShakeRotation)) {
    Log::Warning(TweensLog::IncrementalNotValue,
                 "TWEENS: Incremental loops apply to value tweens only; using Restart");
    type = LoopType::Restart;
  }
  r->loops = count;
  r->loopType = type;
}

void Tweens::SetRelative(TweenHandle tween, bool relative) {
  Record* r = state_->Live(tween);
  if (!Configurable(r, "SetRelative")) return;
  // From() has already worked out both ends with the old flag, so a change now would have no
  // effect on them.
  if (r->started) {
    Log::Warning(TweensLog::RelativeAfterFrom, "TWEENS: SetRelative after From(); ignored");
    return;
  }
  r->relative = relative;
}

void Tweens::From(TweenHandle tween) {
  Record* r = state_->Live(tween);
  if (!Configurable(r, "From")) return;
  switch (r->kind) {
    case Kind::Position:
    case Kind::LocalPosition:
    case Kind::LocalScale:
    case Kind::LocalEuler:
    case Kind::Jump:
    case Kind::LocalJump:
    case Kind::Generic:
      break;
    default:
      Log::Warning(TweensLog::FromNotApplicable,
                   "TWEENS: From() does not apply to punches, shakes and sequences");
      return;
  }
  // A second call must not read the start again, because the object already shows the from value.
  if (r->started) return;
  r->from = true;
  // With x at 3 and a given value of 10, the object stands at 10 at once, even through a delay,
  // and later moves to 3.
  if (state_->Startup(*r)) state_->Apply(*r, 0.0f, 0);  // show the from value at once
}

// Changes only what KillTarget matches; a transform tween still animates the same transform.
void Tweens::SetTarget(TweenHandle tween, const void* target) {
  if (Record* r = state_->Live(tween)) r->target = target;
}

void Tweens::SetLink(TweenHandle tween, const Object* owner) {
  Record* r = state_->Live(tween);
  if (!r) return;
  if (!owner) {
    Log::Warning(TweensLog::LinkAbsent, "TWEENS: SetLink to an absent object; ignored");
    return;
  }
  // Once the owner is gone the tween is removed without callbacks, just as when its transform
  // dies.
  r->link = owner->LifeToken();
  r->linked = true;
}

// Replaces any earlier callback, and may be set while the tween runs or from inside another
// callback.
void Tweens::OnComplete(TweenHandle tween, std::function<void()> fn) {
  if (Record* r = state_->Live(tween)) r->onComplete = std::move(fn);
}
void Tweens::OnUpdate(TweenHandle tween, std::function<void()> fn) {
  if (Record* r = state_->Live(tween)) r->onUpdate = std::move(fn);
}
void Tweens::OnKill(TweenHandle tween, std::function<void()> fn) {
  if (Record* r = state_->Live(tween)) r->onKill = std::move(fn);
}

// ------------------------------------------------------------------ sequences

namespace {
// Unlike delays and durations, a bad time is not corrected: the whole call is dropped.
bool CheckTime(float& seconds, const char* op) {
  if (std::isfinite(seconds) && seconds >= 0.0f) return true;
  Log::Error(TweensLog::TimeInvalid, Tag(op) + " needs a finite time >= 0; ignored");
  return false;
}
}  // namespace

void Tweens::Append(TweenHandle sequence, TweenHandle tween) {
  // A negative time tells Place to use the current end of the sequence.
  state_->Place(sequence, tween, -1.0, "Append");
}

void Tweens::Join(TweenHandle sequence, TweenHandle tween) {
  const Record* s = state_->Live(sequence);
  // Before anything has been placed this is 0, so the tween starts with the sequence.
  state_->Place(sequence, tween, s ? s->lastInsert : 0.0, "Join");
}

void Tweens::Insert(TweenHandle sequence, float atTime, TweenHandle tween) {
  if (!CheckTime(atTime, "Insert")) return;
  state_->Place(sequence, tween, atTime, "Insert");
}

void Tweens::AppendInterval(TweenHandle sequence, float seconds) {
  if (!CheckTime(seconds, "AppendInterval")) return;
  // Only the length grows. A pause at the very end has no item but still delays completion or the
  // next loop.
  if (Record* s = state_->OpenSequence(sequence, "AppendInterval")) s->duration += seconds;
}

void Tweens::PrependInterval(TweenHandle sequence, float seconds) {
  if (!CheckTime(seconds, "PrependInterval")) return;
  Record* s = state_->OpenSequence(sequence, "PrependInterval");
  if (!s) return;
  // Shifting all items by the same amount keeps them sorted. `lastInsert` moves too, so a later
  // Join still lines up with the same tween.
  for (SeqItem& it : s->items) it.at += seconds;
  s->lastInsert += seconds;
  s->duration += seconds;
}

// Placed at the current end without lengthening the sequence, so a tween appended next starts at
// the same time.
void Tweens::AppendCallback(TweenHandle sequence, std::function<void()> fn) {
  if (Record* s = state_->OpenSequence(sequence, "AppendCallback"))
    state_->AddItem(*s, SeqItem{s->duration, 0.0, kNoSlot, std::move(fn)});
}

void Tweens::InsertCallback(TweenHandle sequence, float atTime, std::function<void()> fn) {
  if (!CheckTime(atTime, "InsertCallback")) return;
  if (Record* s = state_->OpenSequence(sequence, "InsertCallback"))
    state_->AddItem(*s, SeqItem{atTime, 0.0, kNoSlot, std::move(fn)});
}

// Length of one loop without delay or repeats, for tweens as well as sequences; 0 for a stale
// handle.
float Tweens::Duration(TweenHandle sequence) const {
  const Record* r = state_->Find(sequence);
  return r ? static_cast<float>(r->duration) : 0.0f;
}

}  // namespace eng
