/*
 * Puts the engine's notions of time under test, from text to frames. ISO 8601 text is parsed into
 * wall times, moves are applied through WallPlusSeconds or a ManualClock, and results are
 * formatted back, so expected values read as dates. A manual clock carries two times that must
 * stay apart: the wall time, which can be set back and stops at the ends of its range, and the
 * real time since startup, which a wall move leaves alone. Seeded random sequences and the
 * sequence-numbered log are checked as well.
 */
#include "engine/clock.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"

namespace clock_test {

TEST(Clock, ManualClockMovesWithFramesAndByHand) {
  eng::Engine engine;
  auto* clock = engine.manualClock();
  ASSERT_NE(clock, nullptr);
  const auto start = clock->UtcNow();
  for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_NEAR(clock->RealtimeSinceStartup(), 1.0, 1e-6);
  EXPECT_NEAR(std::chrono::duration<double>(clock->UtcNow() - start).count(), 1.0, 1e-6);
  EXPECT_NEAR(engine.time().time, 1.0, 1e-5);
  clock->AdvanceWall(-3600);  // the device clock set back; real time does not move
  EXPECT_NEAR(std::chrono::duration<double>(clock->UtcNow() - start).count(), -3599.0, 1e-6);
  EXPECT_NEAR(clock->RealtimeSinceStartup(), 1.0, 1e-6);
  clock->SetLocalOffset(7200);
  EXPECT_EQ(clock->LocalNow() - clock->UtcNow(), std::chrono::seconds(7200));
}

TEST(Clock, Iso8601RoundTripsAndRejectsGarbage) {
  struct Case {
    const char* text;
    bool ok;
    const char* formatted;
  };
  // An offset is taken off to reach UTC, so 14:00+02:00 becomes 12:00Z. Signed 64-bit nanoseconds
  // around 1970 run from September 1677 to April 2262, and those two partly covered years are
  // refused whole: 1677-12-31 would fit, yet fails.
  const Case cases[] = {
      {"2026-05-01T12:00:00Z", true, "2026-05-01T12:00:00.000Z"},
      {"2026-05-01T12:00:00.250Z", true, "2026-05-01T12:00:00.250Z"},
      {"2026-05-01T14:00:00+02:00", true, "2026-05-01T12:00:00.000Z"},
      {"2026-05-01", true, "2026-05-01T00:00:00.000Z"},
      {"1969-12-31T23:59:59Z", true, "1969-12-31T23:59:59.000Z"},
      {"yesterday", false, ""},
      {"2026-13-01T00:00:00Z", false, ""},
      {"2026-05-01T12:00:00Zjunk", false, ""},
      // Years a 64-bit count of nanoseconds cannot hold are refused, not wrapped.
      {"1677-12-31T00:00:00Z", false, ""},
      {"2262-06-01T00:00:00Z", false, ""},
      {"9999-12-31T23:59:59Z", false, ""},
      {"2261-12-31T23:59:59Z", true, "2261-12-31T23:59:59.000Z"},
  };
  for (const Case& c : cases) {
    eng::WallTime t;
    EXPECT_EQ(eng::ParseIso8601(c.text, t), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(eng::FormatIso8601(t), c.formatted) << c.text;
    }
  }
}

// Moves of the wall clock are checked against the accepted range in floating seconds, so no
// move, however large, can overflow the 64-bit count of nanoseconds.
TEST(Clock, WallMovesStayInTheAcceptedRange) {
  eng::WallTime start;
  ASSERT_TRUE(eng::ParseIso8601("2026-05-01T12:00:00Z", start));
  // The range runs from 1970 to the end of 2199, narrower than what ParseIso8601 accepts.
  // WallPlusSeconds refuses a move that leaves it, while AdvanceWall stops at the nearer end:
  // 7.5e9 seconds is about 237 years, so 2026 is held at 2199. NaN has no direction and leaves the
  // clock where it was.
  struct Case {
    double seconds;
    const char* moved;   // nullptr: refused
    const char* manual;  // where a manual clock's AdvanceWall leaves it
  } cases[] = {
      {3600.0, "2026-05-01T13:00:00.000Z", "2026-05-01T13:00:00.000Z"},
      {-8.0 * 3600.0, "2026-05-01T04:00:00.000Z", "2026-05-01T04:00:00.000Z"},
      {7.5e9, nullptr, "2199-12-31T23:59:59.000Z"},
      {-2e9, nullptr, "1970-01-01T00:00:00.000Z"},
      {1e300, nullptr, "2199-12-31T23:59:59.000Z"},
      {-std::numeric_limits<double>::infinity(), nullptr, "1970-01-01T00:00:00.000Z"},
      {std::numeric_limits<double>::quiet_NaN(), nullptr, "2026-05-01T12:00:00.000Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const auto moved = eng::WallPlusSeconds(start, c.seconds);
    EXPECT_EQ(moved.has_value(), c.moved != nullptr);
    if (moved && c.moved) {
      EXPECT_EQ(eng::FormatIso8601(*moved), c.moved);
    }
    eng::ManualClock clock(start);
    clock.AdvanceWall(c.seconds);
    EXPECT_EQ(eng::FormatIso8601(clock.UtcNow()), c.manual);
    EXPECT_TRUE(eng::InWallRange(clock.UtcNow()));
  }
  // A move within the span but past its end, from late in the range, is refused without the
  // nanosecond sum overflowing (found by the automation-line fuzzer).
  eng::WallTime lateStart;
  ASSERT_TRUE(eng::ParseIso8601("2180-05-01T12:00:00Z", lateStart));
  // About 114 years, less than the 230-year span, so a check on the size of the move alone would
  // let it through; added to 2180 it reaches 2294, past what the nanosecond count can hold.
  EXPECT_FALSE(eng::WallPlusSeconds(lateStart, 3607777777.0).has_value());
  EXPECT_FALSE(eng::WallPlusSeconds(start, -7.2e9).has_value());
  // Time passing stops at the end of the range too.
  eng::WallTime late;
  ASSERT_TRUE(eng::ParseIso8601("2199-12-31T23:59:00Z", late));
  eng::ManualClock clock(late);
  // The wall time has 59 seconds left and stops there, while real time counts all 100.
  for (int i = 0; i < 100; ++i) clock.AdvanceBoth(1.0);
  EXPECT_EQ(eng::FormatIso8601(clock.UtcNow()), "2199-12-31T23:59:59.000Z");
  EXPECT_DOUBLE_EQ(clock.RealtimeSinceStartup(), 100.0);
}

TEST(Clock, NonFiniteOrNegativeFrameTimeCountsAsZero) {
  eng::Engine engine;
  engine.Frame(-1.0f);
  engine.Frame(std::numeric_limits<float>::quiet_NaN());
  // One NaN added to the running time would make every later value NaN. The frames themselves
  // still count.
  EXPECT_EQ(engine.time().time, 0.0);
  EXPECT_EQ(engine.time().frameCount, 2u);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
  eng::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const float fa = a.Range(-2.0f, 3.0f);
    EXPECT_EQ(fa, b.Range(-2.0f, 3.0f));
    EXPECT_GE(fa, -2.0f);
    EXPECT_LE(fa, 3.0f);
    const int ia = a.Range(5, 8);
    EXPECT_EQ(ia, b.Range(5, 8));
    EXPECT_GE(ia, 5);
    EXPECT_LT(ia, 8);
    differs |= c.Range(0, 1000000) != a.Range(0, 1000000);
    // The comparison with c cost a one draw, so b makes the same draw to stay in step for the next
    // pass.
    b.Range(0, 1000000);
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.Range(3, 3), 3);  // empty range
}

TEST(Log, KeepsTextUnchangedAndReadsBySequence) {
  eng::Log::SetStderr(false);
  // Taken before writing, so Since returns just the two entries below, whatever was logged
  // earlier.
  const auto from = eng::Log::NextSeq();
  eng::Log::Info("CASTLE MANAGER: phase 2");
  eng::Log::Error("UI CONTROLLER: no window");
  const auto entries = eng::Log::Since(from);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].text, "CASTLE MANAGER: phase 2");
  EXPECT_EQ(entries[1].level, eng::LogLevel::Error);
  EXPECT_EQ(entries[1].seq, from + 1);
  EXPECT_TRUE(eng::Log::Contains("no window", eng::LogLevel::Error));
  // The level must match exactly: asking for warnings does not find the error, although it is more
  // severe.
  EXPECT_FALSE(eng::Log::Contains("no window", eng::LogLevel::Warning));
  eng::Log::SetStderr(true);
}

}  // namespace
