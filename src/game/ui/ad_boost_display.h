// What the two advert boost buttons (DamageBoostForAd, LaunchTimeBoostForAd) show, shared by
// both: the time left, the dial and the button's transparency.
//
// Time left reads "MM:SS": minutes at least two digits, seconds two digits, the seconds rounded
// to the nearest whole second (halves up). A time whose seconds round up to a full minute carries
// into the minutes (59.6 s reads "01:00", never "00:60"). Negative or non-numeric times read
// "00:00".
#pragma once

#include <string>

namespace game {

struct AdBoostDisplay {
  AdBoostDisplay() = delete;

  // Alpha of a boost button that is dimmed while it has nothing to offer.
  static constexpr float kDimmedAlpha = 0.5f;

  static std::string TimeText(float secondsLeft);
  // 0 at the start of a boost of `length` seconds, 1 at its end.
  static float DialFill(float secondsLeft, float length);
  // 1 while an advert is loaded or the boost runs, else dimmed.
  static float Alpha(bool rewardLoaded, bool boostRunning);
};

}  // namespace game
