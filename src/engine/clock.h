// Clock and Time: every notion of "now" the game may read.
//
// `Clock` is the source of real time and wall time: `SystemClock` on a device, `ManualClock` in
// tests and the automation driver (it advances only with frames and explicit moves, so runs are
// repeatable). `Time` is the per-frame view that components read through Engine::time(): frame
// time, fixed step, game time, frame count, and the frame-rate and screen-sleep settings the game
// asks for (recorded; the platform honours them).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

using WallClock = std::chrono::system_clock;
using WallTime = std::chrono::time_point<WallClock, std::chrono::nanoseconds>;

// The wall times the game accepts: from 1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z (UTC), as
// seconds since 1970. A WallTime counts nanoseconds in 64 bits (about 1678 to 2262), so every
// moment of the range, plus a day of local offset either way, is held exactly; `--now` and the
// automation `clock` command refuse a moment outside it, and a manual clock never leaves it.
inline constexpr std::int64_t kEarliestWallSeconds = 0;
inline constexpr std::int64_t kLatestWallSeconds = 7'258'118'399;  // 2199-12-31T23:59:59Z
// "1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z", for messages.
const char* WallRangeText();
// True when `t` lies in the accepted range.
bool InWallRange(WallTime t);
// The moment `seconds` after `t`, worked out in floating seconds so nothing can overflow;
// nullopt when it would leave the accepted range or `seconds` is not a number.
std::optional<WallTime> WallPlusSeconds(WallTime t, double seconds);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double RealtimeSinceStartup() const = 0;
  virtual WallTime UtcNow() const = 0;
  // Offset of local time from UTC, in seconds, at the current moment.
  virtual std::int64_t LocalOffsetSeconds() const = 0;
  WallTime LocalNow() const { return UtcNow() + std::chrono::seconds(LocalOffsetSeconds()); }
  // Called once per engine frame with the unscaled frame time.
  virtual void OnFrame(double dt) { (void)dt; }
};

class SystemClock final : public Clock {
 public:
  SystemClock();
  double RealtimeSinceStartup() const override;
  WallTime UtcNow() const override;
  std::int64_t LocalOffsetSeconds() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(WallTime utcStart = DefaultStart(), std::int64_t localOffsetSeconds = 0)
      : utc_(utcStart), offset_(localOffsetSeconds) {}
  static WallTime DefaultStart();  // 2026-01-01T00:00:00Z

  double RealtimeSinceStartup() const override { return real_; }
  WallTime UtcNow() const override { return utc_; }
  std::int64_t LocalOffsetSeconds() const override { return offset_; }
  void OnFrame(double dt) override { AdvanceBoth(dt); }

  // Moves real and wall time together (time passing).
  void AdvanceBoth(double seconds);
  // Moves only the wall clock (the device clock being changed); may be negative. The wall clock
  // stops at the ends of the accepted range (callers that must refuse check WallPlusSeconds).
  void AdvanceWall(double seconds);
  void SetUtc(WallTime t) { utc_ = t; }
  void SetLocalOffset(std::int64_t seconds) { offset_ = seconds; }

 private:
  double real_ = 0.0;
  WallTime utc_;
  std::int64_t offset_;
};

struct Time {
  float deltaTime = 0.0f;          // this frame (the fixed step inside FixedUpdate)
  float unscaledDeltaTime = 0.0f;  // this frame, before the catch-up cap
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // cap on one frame, so a stall cannot spiral
  double time = 0.0;                     // game seconds since start
  double fixedTime = 0.0;
  std::uint64_t frameCount = 0;
  bool inFixedStep = false;
  int targetFrameRate = -1;  // -1: platform default
  bool neverSleep = false;   // screen sleep switched off
};

// Parses "2026-05-01T12:00:00Z" (seconds and a trailing Z or +hh:mm optional). False if
// malformed, or for a year a WallTime cannot hold (before 1678 or after 2261); the accepted range
// above is the caller's check.
bool ParseIso8601(const char* text, WallTime& out);
// Formats as "2026-05-01T12:00:00.000Z".
std::string FormatIso8601(WallTime t);

}  // namespace eng
