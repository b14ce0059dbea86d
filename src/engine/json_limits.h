// JSON limits: bounds on every JSON text the game reads from outside its own code (the preference
// file and the save record inside it, data resources, scenes, automation lines).
//
// A text is measured before it is parsed, in one pass with no recursion: its size, and how deep
// its arrays and objects nest. Both limits stand far above anything the game writes or ships (a
// save is a few kilobytes three levels deep; the largest resource is tens of kilobytes twelve
// levels deep), so only a damaged or hostile text meets them. Within them, the parser, the dump
// and the error lines that show a value all stay shallow enough for any stack, and a file is
// never read past the size limit, however large it is on disk.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/file_io.h"

namespace eng {

// Largest JSON text (and file) read: 4 MiB.
inline constexpr std::size_t kJsonMaxBytes = kMaxReadBytes;
// Deepest nesting of arrays and objects accepted.
inline constexpr std::size_t kJsonMaxDepth = 128;

// True when `text` is within both limits; otherwise `error` says which, as a predicate to put
// after a subject ("is 5000000 bytes long, over the limit of 4194304").
// The depth is counted over brackets outside strings, so for any valid text it is the true depth.
bool JsonWithinLimits(std::string_view text, std::string& error,
                      std::size_t maxBytes = kJsonMaxBytes, std::size_t maxDepth = kJsonMaxDepth);

// Checks the limits, then parses without exceptions. False with `error` when the text is over a
// limit or is not valid JSON (`out` is then null).
bool ParseBoundedJson(std::string_view text, nlohmann::json& out, std::string& error);

// A short description of a value for an error line: scalars as written (strings cut to a few
// dozen characters), arrays and objects by kind and size, never their whole content.
std::string JsonSnippet(const nlohmann::json& value);

}  // namespace eng
