/*
 * Finds values in a parsed JSON tree, converts them, and logs and counts what does not fit. A
 * field read goes through Lookup to the ReadNode template in the header, which calls ReadInt for
 * integers and Mismatch for a wrong kind. Readers keep a raw pointer into the tree, so the tree
 * must outlive them unchanged, while the source name and error count sit in one shared State.
 */
#include "engine/json_reader.h"

#include <cmath>

#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {
namespace {

// Static because readers keep its address: a temporary null would leave At's result dangling.
const nlohmann::json& NullJson() {
  static const nlohmann::json null;
  return null;
}

// "a string", "the number 2.5", "an array": what the value is, for error lines.
std::string Describe(const nlohmann::json& j) {
  if (j.is_number()) return "the number " + j.dump();
  if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
  if (j.is_null()) return "null";
  if (j.is_array())
    return "an array of " + std::to_string(j.size()) + (j.size() == 1 ? " item" : " items");
  const std::string type = j.type_name();
  return (type == "array" || type == "object" ? "an " : "a ") + type;
}

}  // namespace

JsonReader::JsonReader(const nlohmann::json& node, std::string where)
    : node_(&node), state_(std::make_shared<State>(State{std::move(where), 0})) {}

JsonReader JsonReader::At(std::string_view field) const {
  const nlohmann::json* value = Lookup(field);
  // On an object that lacks the field nothing is logged yet; reading a field of the returned
  // reader then reports that its path should be an object but is null.
  return JsonReader(value ? *value : NullJson(), state_, Join(field));
}

const nlohmann::json* JsonReader::Lookup(std::string_view field) const {
  if (!node_->is_object()) {
    ErrorAt(path_, "should be an object but is " + Describe(*node_));
    return nullptr;
  }
  auto it = node_->find(field);
  return it == node_->end() ? nullptr : &*it;
}

std::string JsonReader::Join(std::string_view field) const {
  return path_.empty() ? std::string(field) : path_ + "." + std::string(field);
}

void JsonReader::ErrorAt(const std::string& path, std::string_view message) const {
  ++state_->errors;
  if (path.empty())
    Log::Error(DataLog::TopLevelRefused, state_->where + ": the top level " + std::string(message));
  else
    Log::Error(DataLog::FieldRefused,
               state_->where + ": field '" + path + "' " + std::string(message));
}

void JsonReader::Error(std::string_view field, std::string_view message) const {
  ErrorAt(Join(field), message);
}

// Counts for itself because it bypasses ErrorAt: the line names no path, even from a nested
// reader.
void JsonReader::Error(std::string_view message) const {
  ++state_->errors;
  Log::Error(DataLog::RecordRefused, state_->where + ": " + std::string(message));
}

bool JsonReader::Mismatch(const std::string& path, std::string_view expected,
                          const nlohmann::json& j) const {
  ErrorAt(path, "should be " + std::string(expected) + " but is " + Describe(j));
  return false;
}

// Leaves `out` untouched on failure and logs nothing; ReadNode does the logging. For a uint8_t the
// range is 0 to 255, so 3.0 gives 3, while 2.5, 256 and -1 are refused.
bool JsonReader::ReadInt(const nlohmann::json& j, long double lo, long double hi,
                         long double& out) {
  long double v = 0;
  // Tested first because is_number_integer is also true for unsigned values, and those above the
  // int64 maximum would not survive the signed read.
  if (j.is_number_unsigned()) {
    v = static_cast<long double>(j.get<std::uint64_t>());
  } else if (j.is_number_integer()) {
    v = static_cast<long double>(j.get<std::int64_t>());
  } else if (j.is_number_float()) {
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::trunc(d) != d) return false;
    v = static_cast<long double>(d);
  } else {
    return false;
  }
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace eng
