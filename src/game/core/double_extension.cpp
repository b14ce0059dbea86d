#include "game/core/double_extension.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace game {
namespace {

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
constexpr int kLastGroup = static_cast<int>(DoubleExtension::suffixes.size()) - 1;

// Shows a finite `value` cut to `significant` digits, rounded half away from zero to at most
// `maxDecimals` decimals, trailing zeros dropped, followed by `suffix`.
std::string Format(double value, int significant, int maxDecimals, const char* suffix) {
  // "d.ddde+XX": `significant` digits, correctly rounded from the exact binary value.
  char sci[48];
  const auto res = std::to_chars(sci, sci + sizeof(sci), std::fabs(value),
                                 std::chars_format::scientific, significant - 1);
  char digits[24];
  int n = 0;
  const char* p = sci;
  for (; p < res.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  int exponent = 0;  // value = d0.d1d2... * 10^exponent
  if (p < res.ptr) {
    ++p;
    if (*p == '+') ++p;
    std::from_chars(p, res.ptr, exponent);
  }

  // Round the digit string at the last shown decimal; the first dropped digit decides.
  const int keep = exponent + 1 + maxDecimals;
  if (keep < 0) {
    n = 0;
  } else if (keep < n) {
    const bool up = digits[keep] >= '5';
    n = keep;
    if (up) {
      int i = n - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits[0] = '1';
        n = 1;
        ++exponent;
      }
    }
  }
  while (n > 0 && digits[n - 1] == '0') --n;

  const std::size_t suffixLen = std::strlen(suffix);
  if (n == 0) return std::string("0").append(suffix, suffixLen);

  const bool negative = value < 0;
  const int intLen = exponent >= 0 ? exponent + 1 : 1;
  const int fracLen = std::max(0, n - (exponent + 1));
  std::string out;
  out.reserve((negative ? 1 : 0) + intLen + (fracLen ? 1 + fracLen : 0) + suffixLen);
  if (negative) out.push_back('-');
  if (exponent < 0) {
    out.push_back('0');
  } else {
    for (int i = 0; i <= exponent; ++i) out.push_back(i < n ? digits[i] : '0');
  }
  if (fracLen > 0) {
    out.push_back('.');
    for (int i = exponent + 1; i < n; ++i) out.push_back(i < 0 ? '0' : digits[i]);
  }
  out.append(suffix, suffixLen);
  return out;
}

// Text for the values the rule has no digits for.
std::string NonFinite(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

int Group(double magnitude) {
  const int e = static_cast<int>(std::floor(std::log10(magnitude)));
  return std::min(e / 3, kLastGroup);
}

}  // namespace

std::string DoubleExtension::ToShortenedString(float value) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (value < 10000.0f) return Format(value, kFloatDigits, 0, "");
  const int g = Group(std::fabs(static_cast<double>(value)));
  const float s = value / static_cast<float>(std::pow(10.0, 3 * g));
  return Format(s, kFloatDigits, 2, suffixes[g]);
}

std::string DoubleExtension::ToShortenedString(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (value < 10000.0) return Format(value, kDoubleDigits, 0, "");
  const int g = Group(std::fabs(value));
  const double s = value / std::pow(10.0, 3 * g);
  return Format(s, kDoubleDigits, 2, suffixes[g]);
}

}  // namespace game
