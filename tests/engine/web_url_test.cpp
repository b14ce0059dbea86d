/*
 * Runs tables of addresses through ParseWebUrl and checks how PrintableUrl writes odd bytes. An
 * accepted address comes back split into scheme, host, optional port and the rest; a refused one
 * gives no result and leaves a reason in the string passed in. Refusals are matched on a fragment
 * of that reason, so its wording may change as long as the same rule is named.
 */
#include "engine/web_url.h"

#include <gtest/gtest.h>

#include <string>

namespace web_url_test {

TEST(WebUrl, AcceptsPlainWebAddressesAndReadsTheirParts) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* host;
    int port;  // 0: none
    const char* rest;
  } cases[] = {
      {"https://play.example.com/store/apps/details?id=a.b", "https", "play.example.com", 0,
       "/store/apps/details?id=a.b"},
      {"http://example.com", "http", "example.com", 0, ""},
      {"HTTPS://Example.com/x", "https", "Example.com", 0, "/x"},
      {"https://example.com:8443/a%20b#top", "https", "example.com", 8443, "/a%20b#top"},
      {"https://example.com./", "https", "example.com.", 0, "/"},
      {"http://192.168.0.1:80", "http", "192.168.0.1", 80, ""},
      {"http://[2001:db8::1]:8080/", "http", "[2001:db8::1]", 8080, "/"},
      {"https://example.com?q=/a?b", "https", "example.com", 0, "?q=/a?b"},
      {"https://example.com/$(reboot)", "https", "example.com", 0, "/$(reboot)"},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto url = eng::ParseWebUrl(c.text, why);
    // Has to be an ASSERT, as the checks below dereference url.
    ASSERT_TRUE(url) << c.text << ": " << why;
    EXPECT_EQ(url->scheme, c.scheme) << c.text;
    EXPECT_EQ(url->host, c.host) << c.text;
    // Writing a missing port as 0 is unambiguous, because the refusals below include an explicit
    // port 0.
    EXPECT_EQ(url->port.value_or(0), c.port) << c.text;
    EXPECT_EQ(url->rest, c.rest) << c.text;
  }
}

// Each refusal names the rule, so the log line says what was wrong with the address.
TEST(WebUrl, RefusesAmbiguousOrOddAddressesSayingWhy) {
  struct Case {
    // A std::string and not a char pointer, so the case with a zero byte keeps its full length: 20
    // characters of address, the zero and the 'x' make 22.
    std::string text;
    const char* reason;  // a part of the reason
  } cases[] = {
      {"https://example.com\\@evil/", "backslash"},
      {"http://a@b@c/", "user info"},
      {"https://user@example.com/", "user info"},
      {"https://@/x", "user info"},
      {"https://exa\u200Fmple.com/", "bidirectional"},
      {"https://example.com/\u202Egnp.exe", "bidirectional"},
      {"https://\u0627\u061C.com/", "bidirectional"},
      {"https://ex\u00E4mple.com/", "outside printable ASCII"},
      {"https://example.com/\n", "control character"},
      {std::string("https://example.com/\0x", 22), "control character"},
      {"https://example.com/a b", "space"},
      {" https://example.com", "space"},
      {"ftp://example.com", "scheme"},
      {"file:///etc/passwd", "scheme"},
      {"javascript:alert(1)", "scheme"},
      {"example.com", "no scheme"},
      {"", "empty"},
      {"https:example.com", "//"},
      {"https://", "no host"},
      {"https:///path", "no host"},
      {"https://:80/x", "no host"},
      {"https://exa%6Dple.com/", "percent-escape"},
      {"https://a_b.example/", "character '_'"},
      {"https://-a.example/", "not a host name"},
      {"https://a..b/", "not a host name"},
      {"https://999.1.1.1/", "IPv4"},
      {"https://example.com:/", "port is empty"},
      {"https://example.com:0/", "port"},
      {"https://example.com:65536/", "port"},
      {"https://example.com:8a/", "port"},
      {"http://[::1/", "closing"},
      {"http://[evil.com]/", "IPv6"},
      {"http://[::1]x/", "follows"},
      {"https://example.com/a%zz", "percent-escape"},
      {"https://example.com/a%4", "percent-escape"},
      {"https://example.com/<script>", "character '<'"},
      {"https://example.com/#a#b", "second '#'"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(eng::ParseWebUrl(c.text, why)) << c.text;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << " was refused with: " << why;
  }
}

// The backslash is escaped too, so one already in the address cannot be mistaken for the start of
// an escape.
TEST(WebUrl, PrintableFormShowsOddBytesAsEscapes) {
  EXPECT_EQ(eng::PrintableUrl("https://a\\@b/\n"), "https://a\\x5C@b/\\x0A");
  // Escapes are per byte, not per character: U+200F is three bytes in UTF-8 and gives three
  // escapes.
  EXPECT_EQ(eng::PrintableUrl("https://a\u200F.b"), "https://a\\xE2\\x80\\x8F.b");
  EXPECT_EQ(eng::PrintableUrl("https://example.com/x"), "https://example.com/x");
}

}  // namespace
