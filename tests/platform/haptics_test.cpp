/*
 * Drives haptics on a hand-moved clock: an impact is recorded at once with its kind, time and
 * index, while the hook hears of it only when Pump runs.
 */
#include "platform/haptics/haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/clock.h"

namespace platform {
namespace haptics_test {

TEST(HapticsTest, ImpactsAreRecordedWithTimeAndKind) {
  eng::ManualClock clock;
  Haptics haptics(clock);
  haptics.Light();
  clock.AdvanceBoth(0.5);
  haptics.Medium();
  haptics.Heavy();
  const auto all = haptics.Since(0);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].kind, HapticImpact::Light);
  EXPECT_DOUBLE_EQ(all[0].time, 0.0);
  EXPECT_EQ(all[1].kind, HapticImpact::Medium);
  EXPECT_DOUBLE_EQ(all[1].time, 0.5);
  EXPECT_EQ(all[2].kind, HapticImpact::Heavy);
  // The argument is the first index wanted: with entries 0, 1 and 2, Since(2) gives the last and
  // Since(3) nothing.
  const auto tail = haptics.Since(2);
  ASSERT_EQ(tail.size(), 1u);
  EXPECT_EQ(tail[0].index, 2u);
  EXPECT_TRUE(haptics.Since(3).empty());
}

TEST(HapticsTest, HookRunsOnPumpInOrderAndNeverInsideTheImpact) {
  eng::ManualClock clock;
  Haptics haptics(clock);
  std::vector<HapticImpact> nudges;
  haptics.SetHook([&](HapticImpact kind) {
    nudges.push_back(kind);
    if (kind == HapticImpact::Heavy) haptics.Light();  // asked from the hook: next Pump
  });
  haptics.Heavy();
  haptics.Medium();
  EXPECT_TRUE(nudges.empty());
  haptics.Pump();
  EXPECT_EQ(nudges, (std::vector<HapticImpact>{HapticImpact::Heavy, HapticImpact::Medium}));
  // Delivers the Light the hook asked for, making three; the next Pump has nothing left to
  // deliver.
  haptics.Pump();
  EXPECT_EQ(nudges.back(), HapticImpact::Light);
  EXPECT_EQ(nudges.size(), 3u);
  haptics.Pump();
  EXPECT_EQ(nudges.size(), 3u);
  // Pumping does not use up the record.
  EXPECT_EQ(haptics.Since(0).size(), 3u);
}

}  // namespace
}  // namespace platform
