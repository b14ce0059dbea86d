/*
 * Splits an address text into scheme, host, port and rest, or refuses it with the reason in `why`.
 * ParseWebUrl runs the byte check over the whole text first, so the later steps can treat one char
 * as one character; it then cuts scheme, authority and rest from left to right and hands the host
 * and the rest to the helpers that hold their rules. The first broken rule ends the parse, so
 * `why` names a single reason. PrintableUrl shares no state with the parser and can be given text
 * that was refused.
 */
#include "engine/web_url.h"

#include <cstdio>

namespace eng {

namespace {

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHex(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// unreserved ("-._~"), sub-delims ("!$&'()*+,;="), ":" and "@": a path character other than a
// letter, a digit or a percent-escape.
bool IsPathChar(char c) {
  return IsAlpha(c) || IsDigit(c) ||
         std::string_view("-._~!$&'()*+,;=:@").find(c) != std::string_view::npos;
}

// U+061C, U+200E, U+200F, U+202A..U+202E or U+2066..U+2069 in UTF-8 at `i`.
bool IsBidiMark(std::string_view t, std::size_t i) {
  // Reading past the end gives 0, which equals none of the tested bytes, so a sequence cut off by
  // the end of the text does not match. U+202E, for example, is the bytes E2 80 AE and matches the
  // second case.
  const auto at = [&](std::size_t k) {
    return i + k < t.size() ? static_cast<unsigned char>(t[i + k]) : 0;
  };
  return (at(0) == 0xd8 && at(1) == 0x9c) ||
         (at(0) == 0xe2 && at(1) == 0x80 &&
          (at(2) == 0x8e || at(2) == 0x8f || (at(2) >= 0xaa && at(2) <= 0xae))) ||
         (at(0) == 0xe2 && at(1) == 0x81 && at(2) >= 0xa6 && at(2) <= 0xa9);
}

// The byte-level rule, checked over the whole text first so the reason names what is odd; a
// bidirectional mark is named wherever it stands, being the hardest to see.
bool BytesArePlain(std::string_view t, std::string& why) {
  // This pass has to finish before the next one starts: otherwise the lead byte 0xE2 of a mark
  // would be refused below as mere non-ASCII. `return why = ..., false` is a comma expression that
  // stores the reason and then returns false; the other checks use the same form.
  for (std::size_t i = 0; i < t.size(); ++i)
    if (IsBidiMark(t, i)) return why = "it holds a bidirectional-text mark", false;
  for (char ch : t) {
    // Plain char may be signed; without the cast a byte such as 0xE2 would be negative and be
    // reported as a control character.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) return why = "it holds a control character", false;
    if (c == ' ') return why = "it holds a space", false;
    if (c == '\\') return why = "it holds a backslash", false;
    if (c >= 0x80) return why = "it holds a character outside printable ASCII", false;
  }
  return true;
}

// Wants exactly four decimal parts of 0 to 255 without leading zeros. At most three digits are
// taken per part, so `value` stays below 1000, and a fourth digit then fails the test for '.'.
// "1.2.3" ends with `parts` at 3 and is refused; a dot at the very end leaves an empty part, which
// is refused too.
bool IsIpv4(std::string_view h) {
  int parts = 0;
  std::size_t i = 0;
  while (i <= h.size()) {
    std::size_t j = i;
    int value = 0;
    while (j < h.size() && IsDigit(h[j]) && j - i < 3) value = value * 10 + (h[j++] - '0');
    if (j == i || value > 255 || (j - i > 1 && h[i] == '0')) return false;
    ++parts;
    if (j == h.size()) return parts == 4;
    if (h[j] != '.') return false;
    i = j + 1;
  }
  return false;
}

// Labels of letters, digits and "-", not starting or ending with "-", at most 63 each; one
// trailing dot is the root and allowed. A name of digits and dots only must be an IPv4 address.
bool IsHostName(std::string_view h, std::string& why) {
  if (h.empty()) return why = "it has no host", false;
  if (h.size() > 253) return why = "its host is longer than 253 characters", false;
  // Only one root dot is dropped. A host of "." leaves an empty name, whose empty label is refused
  // in the loop.
  std::string_view name = h.back() == '.' ? h.substr(0, h.size() - 1) : h;
  bool allNumeric = true;
  std::size_t i = 0;
  while (true) {
    const std::size_t dot = name.find('.', i);
    const std::string_view label =
        name.substr(i, dot == std::string_view::npos ? std::string_view::npos : dot - i);
    // The empty test must come first, since front() and back() on an empty view are undefined.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return why = "its host \"" + std::string(h) + "\" is not a host name", false;
    for (char c : label) {
      if (!IsAlpha(c) && !IsDigit(c) && c != '-') {
        why = c == '%' ? "its host holds a percent-escape"
                       : "its host holds the character '" + std::string(1, c) + "'";
        return false;
      }
      if (!IsDigit(c)) allNumeric = false;
    }
    if (dot == std::string_view::npos) break;
    i = dot + 1;
  }
  if (allNumeric && !IsIpv4(name))
    return why = "its host \"" + std::string(h) + "\" is not an IPv4 address", false;
  return true;
}

// The colon is required so that a bracketed dotted IPv4 address does not pass as IPv6. The minimum
// of 4 is two brackets around "::".
bool IsIpv6Literal(std::string_view h) {
  // "[" hex groups, colons and at most one embedded IPv4 tail "]"; the exact group arithmetic
  // is the handler's business, the point here is that nothing else can hide inside.
  if (h.size() < 4 || h.front() != '[' || h.back() != ']') return false;
  const std::string_view in = h.substr(1, h.size() - 2);
  bool colon = false;
  for (char c : in) {
    if (c == ':')
      colon = true;
    else if (!IsHex(c) && c != '.')
      return false;
  }
  return colon;
}

bool RestIsPlain(std::string_view rest, std::string& why) {
  // rest = path-abempty [ "?" query ] [ "#" fragment ]; "/" and "?" are free after the path,
  // a second "#" is not.
  bool inFragment = false;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '%') {
      // Both digits must lie inside the text: in "/a%4" the '%' is at 2 and the size is 4, so 2 +
      // 2 >= 4 refuses it before rest[4] is read.
      if (i + 2 >= rest.size() || !IsHex(rest[i + 1]) || !IsHex(rest[i + 2]))
        return why = "it holds a '%' that is not a percent-escape", false;
      i += 2;
      continue;
    }
    if (c == '#') {
      if (inFragment) return why = "it holds a second '#'", false;
      inFragment = true;
      continue;
    }
    if (IsPathChar(c) || c == '/' || c == '?') continue;
    return why = "it holds the character '" + std::string(1, c) + "', which an address may not",
           false;
  }
  return true;
}

}  // namespace

std::optional<WebUrl> ParseWebUrl(std::string_view text, std::string& why) {
  // Clearing first means that `why` is empty after a successful parse, whatever the caller left in
  // it.
  why.clear();
  if (text.empty()) return why = "it is empty", std::nullopt;
  if (!BytesArePlain(text, why)) return std::nullopt;

  // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
  std::size_t i = 0;
  while (i < text.size() && (IsAlpha(text[i]) || (i > 0 && (IsDigit(text[i]) || text[i] == '+' ||
                                                            text[i] == '-' || text[i] == '.'))))
    ++i;
  if (i == 0 || i >= text.size() || text[i] != ':')
    return why = "it is not an absolute address (no scheme)", std::nullopt;
  WebUrl url;
  // Only the scheme is lower-cased; host and rest are kept as written.
  for (char c : text.substr(0, i)) url.scheme += Lower(c);
  if (url.scheme != "http" && url.scheme != "https")
    return why = "its scheme \"" + url.scheme + "\" is not http or https", std::nullopt;
  if (text.substr(i, 3) != "://") return why = "it has no \"//\" after the scheme", std::nullopt;
  i += 3;

  // The authority ends at the first '/', '?' or '#', so an '@' later in the path or query is not
  // taken for user info, and a query may follow the host without a '/'.
  const std::size_t end = text.find_first_of("/?#", i);
  const std::string_view authority =
      text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
  url.rest = end == std::string_view::npos ? std::string() : std::string(text.substr(end));
  if (authority.find('@') != std::string_view::npos)
    return why = "it has user info (an @ before the host)", std::nullopt;

  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    // The bracketed form is handled apart because the address itself holds colons; a port can only
    // be looked for after the ']'.
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos)
      return why = "its IPv6 host has no closing ']'", std::nullopt;
    host = authority.substr(0, close + 1);
    if (!IsIpv6Literal(host))
      return why = "its host \"" + std::string(host) + "\" is not an IPv6 address", std::nullopt;
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return why = "something follows its IPv6 host", std::nullopt;
      port = after.substr(1);
      if (port.empty()) return why = "its port is empty", std::nullopt;
    }
  } else {
    // Splitting at the first colon leaves any further one in `port`, where the digit test refuses
    // it: "80:90" is not a number.
    const std::size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
      if (port.empty()) return why = "its port is empty", std::nullopt;
    }
    if (!IsHostName(host, why)) return std::nullopt;
  }
  if (!port.empty()) {
    int value = 0;
    for (char c : port) {
      // Testing `value` before each multiplication keeps it at 655359 or less, so a long run of
      // digits cannot overflow the int. "70000" gets through this loop and is refused by the range
      // test below.
      if (!IsDigit(c) || value > 65535)
        return why = "its port \"" + std::string(port) + "\" is not a number up to 65535",
               std::nullopt;
      value = value * 10 + (c - '0');
    }
    // The size limit catches zero-padded ports such as "000080", whose value alone would pass.
    if (value < 1 || value > 65535 || port.size() > 5)
      return why = "its port \"" + std::string(port) + "\" is not a number from 1 to 65535",
             std::nullopt;
    // Without a port in the text this stays empty; no default for the scheme is filled in.
    url.port = value;
  }
  url.host = std::string(host);
  if (!RestIsPlain(url.rest, why)) return std::nullopt;
  return url;
}

// The backslash is escaped as well, so an escape in the output cannot be confused with the same
// characters in the input: a typed \x41 comes out as \x5Cx41. A space is kept. The cast to
// unsigned char keeps %02X to two digits, so each escape takes 4 characters plus the terminator
// and fits in `buf`.
std::string PrintableUrl(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += ch;
      continue;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
    out += buf;
  }
  return out;
}

}  // namespace eng
