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
#include <string>

namespace eng {

using WallClock = std::chrono::system_clock;
using WallTime = std::chrono::time_point<WallClock, std::chrono::nanoseconds>;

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
  // Moves only the wall clock (the device clock being changed); may be negative.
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

// Parses "2026-05-01T12:00:00Z" (seconds and a trailing Z or +hh:mm optional). False if malformed.
bool ParseIso8601(const char* text, WallTime& out);
// Formats as "2026-05-01T12:00:00.000Z".
std::string FormatIso8601(WallTime t);

}  // namespace eng
