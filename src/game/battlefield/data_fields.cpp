/*
 * Reads colours and shapes from JSON game data and checks numbers that were already read. The two
 * readers write their output only after the whole value has passed, so a caller's default survives
 * a bad field; the number checks instead overwrite a bad value with the fallback. Both report the
 * problem through the reader and return false. Unknown fields only cause a warning.
 */
#include "game/battlefield/data_fields.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "game/battlefield/battlefield_log_ids.h"

namespace game {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length test guarantees that digits come in pairs, so text[i + 1] exists. "#FF8000" gives
// 255, 128 and 0, so about (1, 0.502, 0), and alpha stays 1 without a fourth pair.
bool ParseHexColor(const std::string& text, glm::vec4& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  glm::vec4 c{0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    c[static_cast<glm::length_t>(k)] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = c;
  return true;
}

std::string Shown(const nlohmann::json& j) {
  std::string text = j.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

}  // namespace

bool ReadColorField(const eng::JsonReader& r, std::string_view field, glm::vec4& out) {
  // An absent field keeps the caller's value and counts as success, provided the reader holds an
  // object.
  if (!r.Has(field)) return r.IsObject();
  const nlohmann::json& j = *r.json().find(field);
  glm::vec4 c{0.0f, 0.0f, 0.0f, 1.0f};
  bool parsed = false;
  if (j.is_string()) {
    parsed = ParseHexColor(j.get<std::string>(), c);
  } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // All elements are checked before any is converted, since get<float> throws on a non-number.
    parsed = std::all_of(j.begin(), j.end(), [](const nlohmann::json& v) { return v.is_number(); });
    for (std::size_t i = 0; parsed && i < j.size(); ++i)
      c[static_cast<glm::length_t>(i)] = j[i].get<float>();
  }
  if (!parsed) {
    r.Error(field,
            "should be a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b] / [r, g, b, a] in 0..1) "
            "but is " +
                Shown(j));
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    // The negated test also rejects NaN, which fails every comparison.
    if (!(c[i] >= 0.0f && c[i] <= 1.0f)) {
      r.Error(field, "has a colour component outside 0..1: " + Shown(j));
      return false;
    }
  }
  out = c;
  return true;
}

bool ReadShapeField(const eng::JsonReader& r, std::string_view field, eng::MeshShape& out) {
  std::string name;
  if (!r.Has(field)) return r.IsObject();
  if (!r.Field(field, name)) return false;
  const auto shape = eng::ParseMeshShape(name);
  if (!shape) {
    r.Error(field,
            "names no known shape (Box, Cylinder, Cone, Sphere, Capsule, Plane, Quad, "
            "Torus, Wedge): \"" +
                name + "\"");
    return false;
  }
  out = *shape;
  return true;
}

// A value equal to min passes. NaN fails the comparison and is replaced too. The fallback itself
// is not checked against min.
bool CheckAtLeast(const eng::JsonReader& r, std::string_view field, float& value, float min,
                  float fallback) {
  if (value >= min) return true;
  r.Error(field, "should be at least " + std::to_string(min) + " but is " + std::to_string(value));
  value = fallback;
  return false;
}

// Here min itself is refused: with min 0, a value of 0 is reported and becomes the fallback.
bool CheckAbove(const eng::JsonReader& r, std::string_view field, float& value, float min,
                float fallback) {
  if (value > min) return true;
  r.Error(field, "should be above " + std::to_string(min) + " but is " + std::to_string(value));
  value = fallback;
  return false;
}

// Both ends are allowed: in 1..5, a 5 passes and a 6 becomes the fallback.
bool CheckRange(const eng::JsonReader& r, std::string_view field, int& value, int min, int max,
                int fallback) {
  if (value >= min && value <= max) return true;
  r.Error(field, "should be in " + std::to_string(min) + ".." + std::to_string(max) + " but is " +
                     std::to_string(value));
  value = fallback;
  return false;
}

void WarnUnknownFields(const eng::JsonReader& r, std::initializer_list<std::string_view> known) {
  if (!r.IsObject()) return;
  for (auto it = r.json().begin(); it != r.json().end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
    // Nested keys are reported with their parent's path, such as "a.b"; at the root the key stands
    // alone, without a leading dot.
    const std::string path = r.path().empty() ? it.key() : r.path() + "." + it.key();
    eng::Log::Warning(GameDataLog::UnknownField,
                      r.where() + ": field '" + path + "' is not known; it is ignored");
  }
}

}  // namespace game
