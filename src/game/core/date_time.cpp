#include "game/core/date_time.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace game {

namespace {

constexpr std::uint64_t kKindMask = 0xC000'0000'0000'0000ULL;
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
constexpr std::uint64_t kKindLocal = 0x8000'0000'0000'0000ULL;
constexpr std::uint64_t kKindUtc = 0x4000'0000'0000'0000ULL;
constexpr std::int64_t kNanosPerTick = 100;

// Floor division, so instants before 1970 round toward the past like later ones.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::int64_t UtcTicksOf(eng::WallTime utc) {
  const std::int64_t ns = utc.time_since_epoch().count();
  // |ns / 100| is below 9.3e16, far inside the tick range, so the sum cannot overflow.
  std::int64_t ticks = FloorDiv(ns, kNanosPerTick) + DateTimeBinary::kUnixEpochTicks;
  if (ticks < 0) ticks = 0;
  if (ticks > DateTimeBinary::kMaxTicks) ticks = DateTimeBinary::kMaxTicks;
  return ticks;
}

}  // namespace

std::int64_t DateTimeBinary::FromUtc(eng::WallTime utc) {
  const std::uint64_t bits = static_cast<std::uint64_t>(UtcTicksOf(utc)) | kKindLocal;
  return static_cast<std::int64_t>(bits);
}

std::int64_t DateTimeBinary::Now(const eng::Clock& clock) {
  // Local time minus the offset in force is the UTC instant; storing that instant keeps the
  // difference of two moments right across changes of the offset.
  const eng::WallTime local = clock.LocalNow();
  return FromUtc(local - std::chrono::seconds(clock.LocalOffsetSeconds()));
}

std::optional<std::int64_t> DateTimeBinary::UtcTicks(std::int64_t packed,
                                                     std::int64_t localOffsetSeconds) {
  const std::uint64_t bits = static_cast<std::uint64_t>(packed);
  const std::uint64_t kind = bits & kKindMask;
  const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
  if (ticks > kMaxTicks) return std::nullopt;
  if (kind == kKindLocal || kind == kKindUtc) return ticks;
  if (kind == 0) {
    // A date of no zone holds local ticks; the offset is at most a day, so no overflow.
    const std::int64_t utc = ticks - localOffsetSeconds * kTicksPerSecond;
    if (utc < 0 || utc > kMaxTicks) return std::nullopt;
    return utc;
  }
  return std::nullopt;
}

std::optional<eng::WallTime> DateTimeBinary::ToLocal(std::int64_t packed, const eng::Clock& clock) {
  const std::int64_t offset = clock.LocalOffsetSeconds();
  const auto ticks = UtcTicks(packed, offset);
  if (!ticks) return std::nullopt;
  // WallTime counts nanoseconds in 64 bits (about 1678 to 2262); refuse what it cannot hold.
  const std::int64_t sinceEpoch = *ticks - kUnixEpochTicks + offset * kTicksPerSecond;
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / kNanosPerTick;
  if (sinceEpoch > kLimit || sinceEpoch < -kLimit) return std::nullopt;
  return eng::WallTime(std::chrono::nanoseconds(sinceEpoch * kNanosPerTick));
}

std::optional<double> DateTimeBinary::SecondsUntilNow(std::int64_t packed,
                                                      const eng::Clock& clock) {
  const auto then = UtcTicks(packed, clock.LocalOffsetSeconds());
  if (!then) return std::nullopt;
  const std::int64_t now = UtcTicksOf(clock.UtcNow());
  // Both lie in [0, kMaxTicks], so the difference fits in 64 bits.
  return static_cast<double>(now - *then) / static_cast<double>(kTicksPerSecond);
}

std::int64_t DateTimeBinary::Later(std::int64_t a, std::int64_t b,
                                   std::int64_t localOffsetSeconds) {
  const auto ta = UtcTicks(a, localOffsetSeconds);
  const auto tb = UtcTicks(b, localOffsetSeconds);
  if (!tb) return a;
  if (!ta) return b;
  return *tb > *ta ? b : a;
}

std::optional<std::int64_t> DateTimeBinary::PlusSeconds(std::int64_t packed, std::int64_t seconds,
                                                        std::int64_t localOffsetSeconds) {
  const auto ticks = UtcTicks(packed, localOffsetSeconds);
  if (!ticks) return std::nullopt;
  // Clamped before multiplying: the whole tick range is about 3.2e11 seconds.
  constexpr std::int64_t kRangeSeconds = kMaxTicks / kTicksPerSecond + 1;
  const std::int64_t s = std::clamp(seconds, -kRangeSeconds, kRangeSeconds);
  const std::int64_t sum = std::clamp(*ticks + s * kTicksPerSecond, std::int64_t{0}, kMaxTicks);
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(sum) | kKindLocal);
}

std::int64_t DateTimeBinary::UnixSeconds(const eng::Clock& clock) {
  const auto ns = clock.UtcNow().time_since_epoch().count();
  return ns / 1'000'000'000;  // C++ division truncates toward zero
}

}  // namespace game
