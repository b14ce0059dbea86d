/*
 * Screens an address by its text alone, then passes it to the application's handler; each way of
 * not opening it is logged and reported as false.
 */
#include "game/ui/safe_url.h"

#include <algorithm>
#include <cctype>

#include "engine/log.h"

namespace game {

namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

bool IsOpenableUrl(const std::string& url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  // Lowering keeps the length, so offsets found in the copy also hold in url.
  const std::string lower = Lower(url);
  std::size_t rest = 0;
  if (lower.rfind("https://", 0) == 0)
    rest = 8;
  else if (lower.rfind("http://", 0) == 0)
    rest = 7;
  else
    return false;
  const std::size_t end = url.find_first_of("/?#", rest);
  const std::string authority =
      url.substr(rest, end == std::string::npos ? std::string::npos : end - rest);
  // The host is what follows any user part; it must be there.
  const std::size_t at = authority.rfind('@');
  const std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
  return !host.empty() && host[0] != ':';
}

bool OpenUrlSafely(eng::Engine& engine, const std::string& url) {
  if (!IsOpenableUrl(url)) {
    eng::Log::Error("RATE ME: refused to open the address \"" + url +
                    "\": only http and https addresses are opened");
    return false;
  }
  if (!engine.app.openUrl) {
    eng::Log::Error("RATE ME: no URL handler; the address is not opened: " + url);
    return false;
  }
  if (!engine.app.openUrl(url)) {
    eng::Log::Warning("RATE ME: the system refused to open " + url);
    return false;
  }
  return true;
}

}  // namespace game
