/*
 * Bounds JSON text before parsing it and describes values for error messages. ParseBoundedJson
 * runs JsonWithinLimits first, so the parser meets only text of limited size and bracket depth.
 * That scan does not judge validity: mismatched brackets pass it and are left for the parser to
 * reject.
 */
#include "engine/json_limits.h"

namespace eng {

bool JsonWithinLimits(std::string_view text, std::string& error, std::size_t maxBytes,
                      std::size_t maxDepth) {
  if (text.size() > maxBytes) {
    error = "is " + std::to_string(text.size()) + " bytes long, over the limit of " +
            std::to_string(maxBytes);
    return false;
  }
  std::size_t depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // The character after a backslash is skipped unread, so in "a\"[" the inner quote does not
      // end the string and the bracket is not counted.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > maxDepth) {
          error = "nests its arrays and objects deeper than the limit of " +
                  std::to_string(maxDepth) + " levels";
          return false;
        }
        break;
      case ']':
      case '}':
        // A stray closing bracket must not take the unsigned depth below zero, where it would wrap
        // to a huge value.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return true;
}

bool ParseBoundedJson(std::string_view text, nlohmann::json& out, std::string& error) {
  out = nullptr;
  if (!JsonWithinLimits(text, error)) return false;
  nlohmann::json parsed =
      nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    error = "is not valid JSON";
    return false;
  }
  out = std::move(parsed);
  error.clear();
  return true;
}

std::string JsonSnippet(const nlohmann::json& value) {
  constexpr std::size_t kMaxText = 40;
  if (value.is_array())
    return "an array of " + std::to_string(value.size()) + (value.size() == 1 ? " item" : " items");
  if (value.is_object())
    return "an object of " + std::to_string(value.size()) +
           (value.size() == 1 ? " member" : " members");
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    if (s.size() > kMaxText) {
      // s[cut] is the first byte dropped. If a three-byte character fills bytes 39 to 41, byte 40
      // is a continuation byte, so cut steps back to 39 and the character is left out whole.
      std::size_t cut = kMaxText;
      while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8
      return nlohmann::json(s.substr(0, cut)).dump() + "... (" + std::to_string(s.size()) +
             " bytes)";
    }
  }
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace eng
