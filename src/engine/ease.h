// Ease: the standard Penner easing curves, as pure functions of normalised time.
//
// Evaluate(ease, t) maps t in [0, 1] to the eased progress. Every curve returns exactly 0 at
// t <= 0 and exactly 1 at t >= 1, so a tween that reaches its end lands on its end value bit for
// bit; in between, Back and Elastic overshoot outside [0, 1] and Bounce touches 1 on the way.
// NaN reads as 0; an out-of-range Ease value evaluates as Linear.
// Back curves use the classic overshoot 1.70158; Elastic curves use period 0.3 (0.45 for InOut)
// and amplitude 1.
#pragma once

#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Number of Ease values, for tables that walk every curve.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased progress at normalised time t.
float Evaluate(Ease ease, float t);

// The curve's name as written in code ("OutBack"), and back; unknown names give nullopt.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace eng
