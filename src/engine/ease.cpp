/*
 * Turns normalised time into eased progress and converts curves to and from their names. Evaluate
 * settles both ends itself and passes only times strictly between 0 and 1 to Curve, which computes
 * in double and may miss 0 or 1 slightly at the ends. The name table is indexed by the enum's
 * value, so it must keep the enum's order.
 */
#include "engine/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;  // ~10 % overshoot
// About 2.59491, used by InOutBack only.
constexpr double kBackInOut = kBack * 1.525;
constexpr double kElasticPeriod = 0.3;
constexpr double kElasticPeriodInOut = 0.45;

double OutBounce(double t) {
  // n is d squared, so the first arc, n*t*t, reaches exactly 1 at t = 1/d, about 0.364.
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1.0 / d) return n * t * t;
  if (t < 2.0 / d) {
    // Each later arc is centred between its two limits, here 1.5/d, and lifted so that it meets 1
    // at both. Half a width away, n * (0.5/d)^2 = 0.25, and 0.25 + 0.75 = 1.
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// With amplitude 1 the phase shift is a quarter period, so the curve starts at rest.
double InElastic(double t, double period) {
  const double s = period / 4.0;
  return -std::pow(2.0, 10.0 * (t - 1.0)) * std::sin((t - 1.0 - s) * (2.0 * kPi) / period);
}

double OutElastic(double t, double period) {
  // At t = 0 the sine is -1 and the result 0. At t = 1 with period 0.3 it is about 1.0005, which
  // is why the exact end value comes from Evaluate.
  const double s = period / 4.0;
  return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * kPi) / period) + 1.0;
}

// The InOut curves squeeze the In shape into the first half and its mirror image into the second.
// InOutQuad gives 0.125 at t = 0.25 and 0.875 at t = 0.75.
double Curve(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0 - std::cos(t * kPi / 2.0);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0) / 2.0;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0 - (1.0 - t) * (1.0 - t);
    case Ease::InOutQuad:
      return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2) / 2.0;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0 - std::pow(1.0 - t, 3);
    case Ease::InOutCubic:
      return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3) / 2.0;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.0 - std::pow(1.0 - t, 4);
    case Ease::InOutQuart:
      return t < 0.5 ? 8.0 * std::pow(t, 4) : 1.0 - std::pow(-2.0 * t + 2.0, 4) / 2.0;
    case Ease::InQuint:
      return std::pow(t, 5);
    case Ease::OutQuint:
      return 1.0 - std::pow(1.0 - t, 5);
    case Ease::InOutQuint:
      return t < 0.5 ? 16.0 * std::pow(t, 5) : 1.0 - std::pow(-2.0 * t + 2.0, 5) / 2.0;
    case Ease::InExpo:
      // Would give 2^-10, about 0.001, at t = 0, so the curve relies on Evaluate for its zero.
      return std::pow(2.0, 10.0 * t - 10.0);
    case Ease::OutExpo:
      return 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                     : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
    case Ease::InCirc:
      return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case Ease::InOutCirc:
      return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                     : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
    case Ease::InBack:
      return (kBack + 1.0) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      // u runs from -1 to 0. At t = 0.5 the result is 1 - 0.338 + 0.425, about 1.088, already past
      // the end value.
      const double u = t - 1.0;
      return 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
      // Dips below 0 in the first half: t = 0.25 gives about -0.0997.
      return t < 0.5 ? (std::pow(2.0 * t, 2) * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut)) / 2.0
                     : (std::pow(2.0 * t - 2.0, 2) *
                            ((kBackInOut + 1.0) * (2.0 * t - 2.0) + kBackInOut) +
                        2.0) /
                           2.0;
    case Ease::InElastic:
      return InElastic(t, kElasticPeriod);
    case Ease::OutElastic:
      return OutElastic(t, kElasticPeriod);
    case Ease::InOutElastic:
      return t < 0.5 ? InElastic(2.0 * t, kElasticPeriodInOut) / 2.0
                     : (OutElastic(2.0 * t - 1.0, kElasticPeriodInOut) + 1.0) / 2.0;
    case Ease::InBounce:
      // OutBounce turned round in both time and value.
      return 1.0 - OutBounce(1.0 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0
                     : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
  }
  // Reached only by a value outside the enum, since every enumerator returns above.
  return t;
}

// A new curve needs its name at the same position as in the enum; too few names would leave empty
// ones at the end of the array.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;
  return static_cast<float>(Curve(ease, static_cast<double>(t)));
}

std::string_view EaseName(Ease ease) {
  const int i = static_cast<int>(ease);
  // The fallback name matches the curve that Curve uses for such a value.
  return i >= 0 && i < kEaseCount ? kNames[static_cast<std::size_t>(i)]
                                  : std::string_view("Linear");
}

std::optional<Ease> ParseEase(std::string_view name) {
  // The match is exact, including case: "OutBack" is found, "outback" gives nullopt.
  for (int i = 0; i < kEaseCount; ++i)
    if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace eng
