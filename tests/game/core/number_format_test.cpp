#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/core/double_extension.h"

namespace game {
namespace number_format_test {

struct FloatCase {
  float value;
  const char* text;
};

class FloatShortening : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatShortening, MatchesTheDisplayRule) {
  EXPECT_EQ(DoubleExtension::ToShortenedString(GetParam().value), GetParam().text)
      << "value " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, FloatShortening,
    ::testing::Values(FloatCase{0.0f, "0"}, FloatCase{123.456f, "123"}, FloatCase{9999.4f, "9999"},
                      FloatCase{9999.5f, "10000"}, FloatCase{10000.0f, "10k"},
                      FloatCase{12345.0f, "12.35k"}, FloatCase{99999.0f, "100k"},
                      FloatCase{999994.0f, "999.99k"}, FloatCase{999999.0f, "1000k"},
                      FloatCase{1000000.0f, "1m"}, FloatCase{1500000.0f, "1.5m"},
                      FloatCase{123456789.0f, "123.46m"}, FloatCase{1e9f, "1b"},
                      FloatCase{1.234e9f, "1.23b"}, FloatCase{1.5e12f, "1.5t"},
                      FloatCase{7.77e16f, "77.7qa"}, FloatCase{-50000.0f, "-50000"}));

INSTANTIATE_TEST_SUITE_P(
    Edges, FloatShortening,
    ::testing::Values(
        // The floats nearest 1e12 and 1e15 lie just below them, so they stay in the lower group.
        FloatCase{1e12f, "1000b"},
        // The largest float lands in group 12.
        FloatCase{std::numeric_limits<float>::max(), "340.28ud"},
        // Whole numbers round half away from zero, negatives included, and are never shortened.
        FloatCase{0.5f, "1"}, FloatCase{2.5f, "3"}, FloatCase{-2.5f, "-3"},
        FloatCase{-1e20f, "-100000000000000000000"},
        // A negative amount that rounds to zero shows no sign.
        FloatCase{-0.4f, "0"}, FloatCase{-0.0f, "0"},
        // Trailing zeros and a trailing point are dropped; one decimal stays when it is all.
        FloatCase{10100.0f, "10.1k"}, FloatCase{10001.0f, "10k"}, FloatCase{10005.0f, "10.01k"},
        FloatCase{1e15f, "1000t"}, FloatCase{5e17f, "500qa"},
        FloatCase{std::numeric_limits<float>::quiet_NaN(), "NaN"},
        FloatCase{std::numeric_limits<float>::infinity(), "Infinity"},
        FloatCase{-std::numeric_limits<float>::infinity(), "-Infinity"}));

struct DoubleCase {
  double value;
  const char* text;
};

class DoubleShortening : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleShortening, MatchesTheDisplayRule) {
  EXPECT_EQ(DoubleExtension::ToShortenedString(GetParam().value), GetParam().text)
      << "value " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleShortening,
    ::testing::Values(DoubleCase{0.0, "0"}, DoubleCase{9999.4, "9999"}, DoubleCase{9999.5, "10000"},
                      DoubleCase{10000.0, "10k"}, DoubleCase{12345.0, "12.35k"},
                      DoubleCase{999999.0, "1000k"}, DoubleCase{1e6, "1m"},
                      DoubleCase{123456789.0, "123.46m"},
                      // Unlike the float, the double 1e12 is exact and reads as one trillion.
                      DoubleCase{1e12, "1t"}, DoubleCase{1.5e12, "1.5t"},
                      DoubleCase{7.77e16, "77.7qa"}, DoubleCase{-50000.0, "-50000"},
                      DoubleCase{1e63, "1v"}, DoubleCase{1.5e65, "150v"},
                      // Past the table the last group is kept.
                      DoubleCase{1e66, "1000v"},
                      // 15 significant digits: 1.005 is stored as 1.00499999999999989..., which
                      // reads 1.005 at 15 digits and so rounds up to 1.01.
                      DoubleCase{1005.0, "1005"}, DoubleCase{1.005e6, "1.01m"},
                      DoubleCase{std::numeric_limits<double>::quiet_NaN(), "NaN"},
                      DoubleCase{-std::numeric_limits<double>::infinity(), "-Infinity"}));

TEST(SuffixTable, HasTheTwentyTwoGroups) {
  ASSERT_EQ(DoubleExtension::suffixes.size(), 22u);
  EXPECT_STREQ(DoubleExtension::suffixes[0], "");
  EXPECT_STREQ(DoubleExtension::suffixes[5], "qa");
  EXPECT_STREQ(DoubleExtension::suffixes[12], "ud");
  EXPECT_STREQ(DoubleExtension::suffixes[15], "qua");
  EXPECT_STREQ(DoubleExtension::suffixes[21], "v");
}

}  // namespace
}  // namespace game
