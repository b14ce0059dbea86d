#include "engine/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace eng {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::RealtimeSinceStartup() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

WallTime SystemClock::UtcNow() const {
  return std::chrono::time_point_cast<std::chrono::nanoseconds>(WallClock::now());
}

std::int64_t SystemClock::LocalOffsetSeconds() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

WallTime ManualClock::DefaultStart() {
  WallTime t;
  ParseIso8601("2026-01-01T00:00:00Z", t);
  return t;
}

void ManualClock::AdvanceBoth(double seconds) {
  // Written as a negated test so that NaN is refused along with zero and negative steps; real time
  // never runs backwards.
  if (!(seconds > 0)) return;
  real_ += seconds;
  AdvanceWall(seconds);
}

void ManualClock::AdvanceWall(double seconds) {
  if (std::isnan(seconds)) return;
  // Worked out in floating seconds first, so a huge move can neither overflow nor leave the
  // accepted range: it stops at the range's end. A clock set outside the range by hand only
  // moves back towards it.
  const double now = std::chrono::duration<double>(utc_.time_since_epoch()).count();
  const double target = now + seconds;
  if (seconds < 0 && target < static_cast<double>(kEarliestWallSeconds)) {
    if (now > static_cast<double>(kEarliestWallSeconds))
      utc_ = WallTime(std::chrono::seconds(kEarliestWallSeconds));
    return;
  }
  if (seconds > 0 && target > static_cast<double>(kLatestWallSeconds)) {
    if (now < static_cast<double>(kLatestWallSeconds))
      utc_ = WallTime(std::chrono::seconds(kLatestWallSeconds));
    return;
  }
  utc_ += std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
}

const char* WallRangeText() {
  return "1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z";
}

bool InWallRange(WallTime t) {
  const auto ns = t.time_since_epoch().count();
  return ns >= kEarliestWallSeconds * 1'000'000'000LL &&
         ns <= kLatestWallSeconds * 1'000'000'000LL + 999'999'999LL;
}

std::optional<WallTime> WallPlusSeconds(WallTime t, double seconds) {
  if (!std::isfinite(seconds)) return std::nullopt;
  // The distance to either end of the range is below 2^33 s, so a move beyond it is refused
  // before any conversion to nanoseconds.
  constexpr double kSpan = static_cast<double>(kLatestWallSeconds - kEarliestWallSeconds) + 1.0;
  if (seconds > kSpan || seconds < -kSpan) return std::nullopt;
  if (!InWallRange(t)) return std::nullopt;
  // Both ends in nanoseconds fit 64 bits, but a sum of two can pass them: the target is checked
  // in seconds first (a second's margin; the exact check follows), so the sum never overflows.
  const double target = std::chrono::duration<double>(t.time_since_epoch()).count() + seconds;
  if (target < static_cast<double>(kEarliestWallSeconds) - 1.0 ||
      target > static_cast<double>(kLatestWallSeconds) + 1.0)
    return std::nullopt;
  const auto moved =
      t + std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
  if (!InWallRange(moved)) return std::nullopt;
  return moved;
}

namespace {
// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last, so January and February belong to
  // the year before. For 1970-01-01 this gives year 1969, day 306, and a sum of 719468, which the
  // final subtraction brings to 0.
  y -= m <= 2;
  // Rounds down for negative years too, which keeps yoe within 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
}  // namespace

bool ParseIso8601(const char* text, WallTime& out) {
  if (!text) return false;
  int y, mo, d, h = 0, mi = 0, n = 0;
  double s = 0;
  if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d%n", &y, &mo, &d, &h, &mi, &n) < 5) {
    if (std::sscanf(text, "%4d-%2d-%2d%n", &y, &mo, &d, &n) < 3) return false;
  }
  const char* rest = text + n;
  if (*rest == ':') {
    int used = 0;
    if (std::sscanf(rest, ":%lf%n", &s, &used) < 1) return false;
    rest += used;
  }
  std::int64_t offset = 0;
  if (*rest == 'Z') {
    ++rest;
  } else if (*rest == '+' || *rest == '-') {
    int oh = 0, om = 0;
    if (std::sscanf(rest + 1, "%2d:%2d", &oh, &om) < 1) return false;
    offset = (oh * 3600 + om * 60) * (*rest == '-' ? -1 : 1);
    rest += std::string(rest).size();
  }
  if (*rest != '\0') return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s < 0 || s >= 61) return false;
  if (y < 1678 || y > 2261) return false;  // beyond what 64-bit nanoseconds hold
  const std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  const std::int64_t whole = days * 86400 + h * 3600 + mi * 60 - offset;
  out = WallTime(std::chrono::nanoseconds(whole * 1000000000LL + std::llround(s * 1e9)));
  return true;
}

std::string FormatIso8601(WallTime t) {
  const auto ns = t.time_since_epoch().count();
  // Both divisions round down, so times before 1970 keep millis in 0..999: −1 ns becomes −1 ms,
  // then second −1 with 999 ms, printed as 23:59:59.999 on 1969-12-31.
  std::int64_t ms = ns >= 0 ? ns / 1000000 : -((-ns + 999999) / 1000000);
  std::int64_t secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  const int millis = static_cast<int>(ms - secs * 1000);
  const std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
  return buf;
}

}  // namespace eng
