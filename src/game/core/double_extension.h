// DoubleExtension::ToShortenedString: the one display form of every amount (coins, damage,
// prices, damage per second, rewards).
//
// Below 10000 (every negative value included) the amount is shown whole, rounded to the nearest
// integer. From 10000 up it is divided by 1000^g, g = floor(log10 |v|) / 3, and shown with at
// most two decimals and the suffix of group g ("k", "m", "b", "t", "qa", ...). Digits are taken
// the way the game has always shown them: a float is first cut to 7 significant digits and a
// double to 15, then rounded to the shown decimals with halves away from zero. So 12345 reads
// "12.35k", 999999 reads "1000k" (the group comes from the value as stored), and the float
// nearest to 1e12 reads "1000b" while the double 1e12 reads "1t".
//
// The decimal separator is always '.', whatever the device's locale, so texts are stable.
// Outside the game's range: NaN reads "NaN", infinities "Infinity" / "-Infinity", and doubles of
// 1e66 and more stay in the last group ("v"). A result that rounds to zero never carries a minus
// sign. Allocates only the returned text.
#pragma once

#include <array>
#include <string>

namespace game {

class DoubleExtension {
 public:
  DoubleExtension() = delete;

  // Index i is the suffix for 1000^i.
  static constexpr std::array<const char*, 22> suffixes = {
      "",  "k",  "m",  "b",  "t",   "qa",  "qi",  "sx",  "sp", "o",  "n",
      "d", "ud", "du", "tr", "qua", "qui", "sxd", "spd", "od", "nd", "v"};

  static std::string ToShortenedString(float value);
  static std::string ToShortenedString(double value);
};

}  // namespace game
