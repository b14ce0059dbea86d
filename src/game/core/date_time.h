// DateTimeBinary: the packed 64-bit date the save record stores its moments in.
//
// Form (a local-time date): bit 63 set, bit 62 clear, bits 0-61 the instant in UTC counted in
// 100-ns ticks since 0001-01-01 00:00 UTC. The number is therefore negative. It is made from the
// engine clock's local time (local time minus the local offset gives the UTC instant that is
// stored) and read back as a local time, so "now minus a stored value" is the real time elapsed,
// whatever the offset was when it was stored.
//
// Reading is forgiving about the other two kinds of the same packing (bit 62 set: a UTC date;
// both clear: a date of no zone, taken as local time now) and refuses the fourth (both set) and
// tick counts beyond 9999-12-31, so a damaged save cannot turn into an absurd moment.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/clock.h"

namespace game {

struct DateTimeBinary {
  DateTimeBinary() = delete;

  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  // Ticks from 0001-01-01 to 1970-01-01.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  // Ticks of 9999-12-31 23:59:59.9999999, the last representable instant.
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

  // The packed form of the clock's current local time.
  static std::int64_t Now(const eng::Clock& clock);
  // The packed local form of a UTC instant (clamped to the representable range).
  static std::int64_t FromUtc(eng::WallTime utc);
  // The UTC instant a packed value stands for, in ticks since 0001-01-01; nothing when the value
  // is not a valid packed date. `localOffsetSeconds` is used only for a date of no zone.
  static std::optional<std::int64_t> UtcTicks(std::int64_t packed, std::int64_t localOffsetSeconds);
  // The packed value read back as a local time (UTC instant plus the clock's offset now).
  static std::optional<eng::WallTime> ToLocal(std::int64_t packed, const eng::Clock& clock);
  // Seconds from the packed moment to the clock's now (negative when the moment lies ahead,
  // e.g. after the device clock was set back); nothing for an invalid value.
  static std::optional<double> SecondsUntilNow(std::int64_t packed, const eng::Clock& clock);
  // The later of two packed moments (by the instant they stand for); an invalid one loses to a
  // valid one, and two invalid ones give `a`.
  static std::int64_t Later(std::int64_t a, std::int64_t b, std::int64_t localOffsetSeconds);
  // The packed local form of the moment `seconds` after `packed` (clamped to the representable
  // range); nothing for an invalid value.
  static std::optional<std::int64_t> PlusSeconds(std::int64_t packed, std::int64_t seconds,
                                                 std::int64_t localOffsetSeconds);
  // Whole seconds since 1970-01-01 00:00 UTC of the clock's now, truncated toward zero.
  static std::int64_t UnixSeconds(const eng::Clock& clock);
};

}  // namespace game
