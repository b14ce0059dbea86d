#include "game/ui/ad_boost_display.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string AdBoostDisplay::TimeText(float secondsLeft) {
  // Rounded once as a whole, so the seconds can never show 60.
  const double total = std::isfinite(secondsLeft) && secondsLeft > 0.0f
                           ? std::round(static_cast<double>(secondsLeft))
                           : 0.0;
  // Far beyond any boost length; keeps the conversion below defined.
  const double capped = std::fmin(total, 1e12);
  const long long whole = static_cast<long long>(capped);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", whole / 60, whole % 60);
  return buf;
}

float AdBoostDisplay::DialFill(float secondsLeft, float length) {
  return 1.0f - secondsLeft / length;
}

float AdBoostDisplay::Alpha(bool rewardLoaded, bool boostRunning) {
  return rewardLoaded || boostRunning ? 1.0f : kDimmedAlpha;
}

}  // namespace game
