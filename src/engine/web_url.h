// WebUrl: the one parser for web addresses that leave the game for the system's URL handler.
//
// An address is read by the grammar of absolute URIs (scheme "://" authority path ["?" query]
// ["#" fragment]), character by character, and accepted only when every part is unambiguous:
//  - the scheme is http or https (any letter case);
//  - the authority is a host with an optional port, and nothing else: no user info (an "@"
//    there), because "https://shop.example@evil/" reads as one host to a person and another to
//    the handler;
//  - the host is a name of dot-separated labels of ASCII letters, digits and "-", an IPv4
//    address, or an IPv6 address in brackets; no percent-escapes in it;
//  - the port, when given, is 1 to 5 digits up to 65535;
//  - path, query and fragment use only the characters the grammar allows, percent-escapes
//    well-formed.
// Every byte outside printable ASCII is refused — control characters, spaces, and any
// non-ASCII text such as the right-to-left marks that reorder what a person sees — and so is a
// backslash, which some handlers read as "/". The refusal says which rule the address broke.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct WebUrl {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // as written (an IPv6 address keeps its brackets)
  std::optional<int> port;
  std::string rest;  // path, query and fragment as written ("" or starting with / ? #)
};

// The parsed address, or nullopt with `why` set to a short reason ("it has user info (an @
// before the host)", ...).
std::optional<WebUrl> ParseWebUrl(std::string_view text, std::string& why);

// `text` with every byte outside printable ASCII, and the backslash, shown as \xNN, so a refused
// address can go into a log line without carrying what made it odd.
std::string PrintableUrl(std::string_view text);

}  // namespace eng
