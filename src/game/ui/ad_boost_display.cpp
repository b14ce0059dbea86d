#include "game/ui/ad_boost_display.h"

#include <charconv>
#include <cmath>

namespace game {

std::string AdBoostDisplay::TimeText(float secondsLeft) {
  // Rounded once as a whole, so the seconds can never show 60.
  const double total = std::isfinite(secondsLeft) && secondsLeft > 0.0f
                           ? std::round(static_cast<double>(secondsLeft))
                           : 0.0;
  // Far beyond any boost length; keeps the conversion below defined.
  const double capped = std::fmin(total, 1e12);
  const long long whole = static_cast<long long>(capped);
  // "%02lld:%02lld" by hand: it is written every frame while a boost runs.
  char buf[32];
  char* p = buf;
  auto twoDigits = [&](long long v) {
    if (v < 10) *p++ = '0';
    p = std::to_chars(p, buf + sizeof buf, v).ptr;
  };
  twoDigits(whole / 60);
  *p++ = ':';
  twoDigits(whole % 60);
  return std::string(buf, p);
}

float AdBoostDisplay::DialFill(float secondsLeft, float length) {
  return 1.0f - secondsLeft / length;
}

float AdBoostDisplay::Alpha(bool rewardLoaded, bool boostRunning) {
  return rewardLoaded || boostRunning ? 1.0f : kDimmedAlpha;
}

}  // namespace game
