// JsonReader: reads plain records out of JSON with defaults, and says exactly what was wrong.
//
// Each record type gets one reader function, found by argument-dependent lookup:
//
//   struct RocketData { int id = 0; float damage = 1.0f; std::string name; };
//   bool Read(const eng::JsonReader& r, RocketData& out) {
//     r.Field("id", out.id);
//     r.Field("damage", out.damage);
//     r.Field("name", out.name);
//     return true;          // or r.ok() to refuse a record with any bad field
//   }
//
// Promises:
//  - A missing field leaves the value as it was (the record's default) and is not an error;
//    Require() is the variant for which a missing field is one.
//  - A field of the wrong type logs "<where>: field '<name>' should be <kind> but is <type>" and
//    leaves the value as it was; nested fields are named by path ("rockets[2].damage").
//  - Numbers: an int field takes a JSON integer, or a number with no fraction, in its range; a
//    float field takes any finite number in its range. Enums read as their integer value.
//  - Supported values: bool, integers, float, double, enums, std::string, glm::vec2/3/4 (arrays
//    of numbers), nlohmann::json (anything), std::vector<T> and std::map<std::string, T> of any
//    of these, and records with a Read function as above (the JSON value must be an object). A bad
//    element of an array logs its index and reads as a default element, so positions hold.
//  - Readers made from one another (At, nested records, elements) share one error count: ok() on
//    the top reader tells whether anything in the document was wrong.
// Never throws; main thread only.
#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class JsonReader;

template <class T>
concept JsonRecord = requires(const JsonReader& r, T& t) {
  { Read(r, t) } -> std::convertible_to<bool>;
};

class JsonReader {
 public:
  // `where` starts every error line, e.g. "RESOURCES: data/gamesettings.json".
  JsonReader(const nlohmann::json& node, std::string where);

  const nlohmann::json& json() const { return *node_; }
  const std::string& where() const { return state_->where; }
  // Position of this node in the document ("rockets[2]"), "" at the top.
  const std::string& path() const { return path_; }
  bool IsObject() const { return node_->is_object(); }
  bool Has(std::string_view field) const {
    return node_->is_object() && node_->find(field) != node_->end();
  }

  // Reads `field` into `out` when present. False (and an error in the log) when it is present but
  // of the wrong type, or when this node is not an object.
  template <class T>
  bool Field(std::string_view field, T& out) const {
    const nlohmann::json* value = Lookup(field);
    if (!value) return node_->is_object();
    return ReadNode(*value, Join(field), out);
  }
  // Like Field, but a missing field is an error too.
  template <class T>
  bool Require(std::string_view field, T& out) const {
    if (node_->is_object() && !Has(field)) {
      Error(field, "is missing");
      return false;
    }
    return Field(field, out);
  }
  // The field's value, or `fallback` when it is missing or wrong (wrong is logged).
  template <class T>
  T Get(std::string_view field, T fallback) const {
    Field(field, fallback);
    return fallback;
  }
  // Reads this node itself.
  template <class T>
  bool As(T& out) const {
    return ReadNode(*node_, path_, out);
  }
  // Reader of a child value (a JSON null when missing); shares this reader's error count.
  JsonReader At(std::string_view field) const;

  // Logs "<where>: field '<path.field>' <message>" and counts it.
  void Error(std::string_view field, std::string_view message) const;
  // Logs "<where>: <message>" and counts it.
  void Error(std::string_view message) const;
  bool ok() const { return state_->errors == 0; }
  int errorCount() const { return state_->errors; }

 private:
  struct State {
    std::string where;
    int errors = 0;
  };
  JsonReader(const nlohmann::json& node, std::shared_ptr<State> state, std::string path)
      : node_(&node), state_(std::move(state)), path_(std::move(path)) {}

  const nlohmann::json* Lookup(std::string_view field) const;
  std::string Join(std::string_view field) const;
  // Logs "<where>: field '<path>' should be <expected> but is <what j is>"; returns false.
  bool Mismatch(const std::string& path, std::string_view expected, const nlohmann::json& j) const;
  void ErrorAt(const std::string& path, std::string_view message) const;
  static bool ReadInt(const nlohmann::json& j, long double lo, long double hi, long double& out);

  template <class T>
  bool ReadNode(const nlohmann::json& j, const std::string& path, T& out) const;

  template <class T>
  struct IsVector : std::false_type {};
  template <class T, class A>
  struct IsVector<std::vector<T, A>> : std::true_type {};
  template <class T>
  struct IsStringMap : std::false_type {};
  template <class T, class C, class A>
  struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
  template <class T>
  struct IsGlmVec : std::false_type {};
  template <glm::length_t N, glm::qualifier Q>
  struct IsGlmVec<glm::vec<N, float, Q>> : std::true_type {};

  const nlohmann::json* node_;
  std::shared_ptr<State> state_;
  std::string path_;
};

template <class T>
bool JsonReader::ReadNode(const nlohmann::json& j, const std::string& path, T& out) const {
  if constexpr (std::is_same_v<T, nlohmann::json>) {
    out = j;
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return Mismatch(path, "true or false", j);
    out = j.get<bool>();
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!ReadNode(j, path, raw)) return false;
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    long double v = 0;
    if (!ReadInt(j, static_cast<long double>(std::numeric_limits<T>::min()),
                 static_cast<long double>(std::numeric_limits<T>::max()), v))
      return Mismatch(path, "an integer in range", j);
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return Mismatch(path, "a number", j);
    const double d = j.get<double>();
    if (!(d >= -static_cast<double>(std::numeric_limits<T>::max()) &&
          d <= static_cast<double>(std::numeric_limits<T>::max())))
      return Mismatch(path, "a number in range", j);
    out = static_cast<T>(d);
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return Mismatch(path, "a string", j);
    out = j.get<std::string>();
    return true;
  } else if constexpr (IsGlmVec<T>::value) {
    constexpr auto n = static_cast<std::size_t>(T::length());
    const char* expected = n == 2   ? "an array of 2 numbers"
                           : n == 3 ? "an array of 3 numbers"
                                    : "an array of 4 numbers";
    if (!j.is_array() || j.size() != n) return Mismatch(path, expected, j);
    T v{};
    for (std::size_t i = 0; i < n; ++i) {
      if (!j[i].is_number()) return Mismatch(path, expected, j);
      v[static_cast<glm::length_t>(i)] = j[i].get<float>();
    }
    out = v;
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return Mismatch(path, "an array", j);
    T items(j.size());
    bool all = true;
    for (std::size_t i = 0; i < j.size(); ++i)
      all = ReadNode(j[i], path + "[" + std::to_string(i) + "]", items[i]) && all;
    out = std::move(items);
    return all;
  } else if constexpr (IsStringMap<T>::value) {
    if (!j.is_object()) return Mismatch(path, "an object", j);
    T items;
    bool all = true;
    for (auto it = j.begin(); it != j.end(); ++it)
      all =
          ReadNode(it.value(), path.empty() ? it.key() : path + "." + it.key(), items[it.key()]) &&
          all;
    out = std::move(items);
    return all;
  } else if constexpr (JsonRecord<T>) {
    if (!j.is_object()) return Mismatch(path, "an object", j);
    return static_cast<bool>(Read(JsonReader(j, state_, path), out));
  } else {
    static_assert(sizeof(T) == 0, "JsonReader cannot read this type: give it a Read function");
    return false;
  }
}

}  // namespace eng
