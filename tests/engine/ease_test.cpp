// Easing curves: exact endpoints, known midpoints, the In/Out/InOut symmetries, and no jumps.
#include "engine/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ease_test {

using eng::Ease;

std::string Name(Ease e) {
  return std::string(eng::EaseName(e));
}

// Compared without tolerance, so that a finished tween lands on its target exactly. Times outside
// [0, 1] give the nearer end, and NaN, which slips through ordinary comparisons, must give 0.
TEST(Ease, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  for (int i = 0; i < eng::kEaseCount; ++i) {
    // The cast reaches every curve only while the enum values run from 0 to kEaseCount - 1 without
    // gaps.
    const auto e = static_cast<Ease>(i);
    EXPECT_EQ(eng::Evaluate(e, 0.0f), 0.0f) << Name(e);
    EXPECT_EQ(eng::Evaluate(e, 1.0f), 1.0f) << Name(e);
    EXPECT_EQ(eng::Evaluate(e, -0.5f), 0.0f) << Name(e);
    EXPECT_EQ(eng::Evaluate(e, 1.5f), 1.0f) << Name(e);
    EXPECT_EQ(eng::Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.0f) << Name(e);
  }
}

TEST(Ease, KnownValuesOfTheStandardCurves) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // InOut curves pass through 0.5 at the midpoint whatever their shape, so Quad and Cubic are
  // sampled at 0.25, where the power shows: 2 * 0.25^2 = 0.125 and 4 * 0.25^3 = 0.0625. OutBounce
  // at 1 / 2.75 is the join of its first two arcs, where 7.5625 * t^2 comes to exactly 1.
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(eng::Evaluate(c.ease, c.t), c.expected, 1e-5f) << Name(c.ease) << " at " << c.t;
}

// Each In curve is its Out curve turned half a turn, and each InOut curve is point-symmetric
// about (0.5, 0.5); a wrong constant or branch in either half breaks these.
TEST(Ease, InOutAndInOutCurvesAreMirrorImages) {
  // The column order matters: In, Out, InOut, read below as f[0], f[1] and f[2]. For Quad at t =
  // 0.25, In gives 0.0625 and 1 - Out(0.75) gives 1 - 0.9375, the same.
  const Ease families[][3] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  for (const auto& f : families) {
    for (int i = 1; i < 100; ++i) {
      const float t = static_cast<float>(i) / 100.0f;
      EXPECT_NEAR(eng::Evaluate(f[0], t), 1.0f - eng::Evaluate(f[1], 1.0f - t), 1e-5f)
          << Name(f[0]) << " at " << t;
      EXPECT_NEAR(eng::Evaluate(f[2], t), 1.0f - eng::Evaluate(f[2], 1.0f - t), 1e-5f)
          << Name(f[2]) << " at " << t;
    }
  }
}

TEST(Ease, CurvesHaveNoJumpsBetweenTheirPieces) {
  for (int i = 0; i < eng::kEaseCount; ++i) {
    const auto e = static_cast<Ease>(i);
    float prev = eng::Evaluate(e, 0.0f);
    float lo = prev, hi = prev;
    for (int k = 1; k <= 2000; ++k) {
      const float v = eng::Evaluate(e, static_cast<float>(k) / 2000.0f);
      // The bound cannot be much tighter: the circular curves have a vertical tangent at one end,
      // and the last step of InCirc, from 0.9995 to 1, climbs sqrt(1 - 0.9995^2), about 0.032.
      EXPECT_LT(std::fabs(v - prev), 0.04f) << Name(e) << " at step " << k;
      prev = v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // Only Back and Elastic leave [0, 1], and not by much.
    EXPECT_GT(lo, -0.4f) << Name(e);
    // The standard OutElastic peaks near 1.37, which sets how close to 1 this limit can be;
    // InElastic mirrors it below zero.
    EXPECT_LT(hi, 1.4f) << Name(e);
  }
  // The overshooting curves do overshoot.
  EXPECT_GT(eng::Evaluate(Ease::OutBack, 0.7f), 1.0f);
  // 0.3 and 0.7 are mirror points, so the two values are about -0.08 and 1.08.
  EXPECT_LT(eng::Evaluate(Ease::InBack, 0.3f), 0.0f);
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRejected) {
  for (int i = 0; i < eng::kEaseCount; ++i) {
    const auto e = static_cast<Ease>(i);
    // Asserted first because reading an empty optional on the next line would be undefined. Two
    // curves sharing a name would fail there too, since one name can parse to one curve only.
    ASSERT_TRUE(eng::ParseEase(eng::EaseName(e)).has_value()) << i;
    EXPECT_EQ(*eng::ParseEase(eng::EaseName(e)), e);
  }
  EXPECT_EQ(eng::EaseName(Ease::OutBack), "OutBack");
  // Names are matched with their case.
  EXPECT_FALSE(eng::ParseEase("outback").has_value());
  EXPECT_FALSE(eng::ParseEase("").has_value());
  // An out-of-range value behaves as Linear rather than reading garbage.
  EXPECT_FLOAT_EQ(eng::Evaluate(static_cast<Ease>(999), 0.3f), 0.3f);
}

}  // namespace
