#include "game/core/save_game.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/json_limits.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "game/core/core_log_ids.h"

namespace game {

namespace {

constexpr const char* kWhere = "SAVE GAME: \"MySettings\"";

// JSON has no infinities: a value that ran away is written as a large finite one, so the record
// stays readable (the loader then clamps it to what the game can hold). The limit is a little
// below the largest float because the shortest text of that float reads back, in double
// precision, as a number just above it, which readers refuse as out of range.
constexpr float kLargestWritten = 3.4e38f;
float Finite(float v) {
  if (std::isnan(v)) return 0.0f;
  return std::clamp(v, -kLargestWritten, kLargestWritten);
}

// A JSON text written member by member, in the order the calls come. Integers are written as
// integers and floats in their own shortest single-precision form with a fraction ("12.5",
// "0.4", "10000.0"), not as the double expansion of a float.
class JsonWriter {
 public:
  JsonWriter() {
    out_.reserve(2048);
    Open('{');
  }
  void Key(const char* name) {
    Separate();
    out_ += '"';
    out_ += name;  // member names are fixed identifiers: nothing to escape
    out_ += "\":";
    afterKey_ = true;
  }
  void Open(char bracket) {
    Separate();
    out_ += bracket;
    first_ = true;
  }
  void Close(char bracket) {
    out_ += bracket;
    first_ = false;
  }
  template <class T>
  void Member(const char* name, const T& value) {
    Key(name);
    Value(value);
  }
  std::string Finish() {
    Close('}');
    return std::move(out_);
  }

 private:
  void Separate() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (!first_) out_ += ',';
    first_ = false;
  }
  void Value(bool v) {
    Separate();
    out_ += v ? "true" : "false";
  }
  void Value(std::int32_t v) { Number(v); }
  void Value(std::int64_t v) { Number(v); }
  void Value(float v) {
    Separate();
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, Finite(v));
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    out_ += text;
    if (text.find_first_of(".e") == std::string_view::npos) out_ += ".0";
  }
  void Value(const std::vector<int>& values) {
    Open('[');
    for (int v : values) Number(v);
    Close(']');
  }
  void Value(const std::vector<std::string>& values) {
    Open('[');
    for (const std::string& v : values) String(v);
    Close(']');
  }
  // A JSON string: quotes, backslashes and control characters escaped; other bytes as they are
  // (ids from a store are ASCII; the text stays what was given).
  void String(const std::string& v) {
    Separate();
    out_ += '"';
    for (char ch : v) {
      const auto c = static_cast<unsigned char>(ch);
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += ch;
      } else if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out_ += buf;
      } else {
        out_ += ch;
      }
    }
    out_ += '"';
  }
  template <class I>
  void Number(I v) {
    Separate();
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, res.ptr);
  }

  std::string out_;
  bool first_ = true;
  bool afterKey_ = false;
};

const char* kMembers[] = {
    "Coins",          "currLevel",          "rocketData",         "CellRocket",
    "LauncherCell",   "castleLevel",        "castlePhase",        "castleHP",
    "lastTimeSaved",  "cellsUnlocked",      "launchersUnlocked",  "launchTimeBoostTimer",
    "dpsBoostTimer",  "Crystals",           "boostersData",       "enableAds",
    "tutorialStep",   "lastTimeShowRateMe", "disableRateMe",      "needLevelRewarded",
    "isSoundEnabled", "isVibroEnabled",     "offlinePaidThrough", "paidTransactions"};

// An array of integers where each bad element becomes -1 (an empty cell, no pad link) rather
// than 0, which would mean "a level-0 rocket" or "cell 0".
bool ReadIndexArray(const nlohmann::json& doc, const char* member, std::vector<int>& out) {
  auto it = doc.find(member);
  if (it == doc.end() || it->is_null()) return false;
  out.clear();
  if (!it->is_array()) {
    eng::Log::Error(SaveLog::FieldNotAnArray, std::string(kWhere) + ": field '" + member +
                                                  "' should be an array but is " + it->type_name() +
                                                  "; it is treated as empty");
    return true;
  }
  for (std::size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& e = (*it)[i];
    if (e.is_number_integer() && e.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
        e.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
      out.push_back(static_cast<int>(e.get<std::int64_t>()));
    } else {
      eng::Log::Error(SaveLog::FieldNotAnInteger, std::string(kWhere) + ": field '" + member + "[" +
                                                      std::to_string(i) +
                                                      "]' should be an integer but is " +
                                                      eng::JsonSnippet(e) + "; it is read as -1");
      out.push_back(-1);
    }
  }
  return true;
}

std::shared_ptr<RocketUserList> ReadRockets(const eng::JsonReader& r) {
  if (!r.Has("rocketData") || r.json()["rocketData"].is_null()) return nullptr;
  auto list = std::make_shared<RocketUserList>();
  if (!r.Field("rocketData", *list)) list->clear();
  return list;
}

// Booster records whose type is not one of the three are left out: read with a default type
// they would pose as the laser and could shadow the real laser record.
std::shared_ptr<BoosterUserList> ReadBoosters(const nlohmann::json& doc) {
  auto it = doc.find("boostersData");
  if (it == doc.end() || it->is_null()) return nullptr;
  auto list = std::make_shared<BoosterUserList>();
  if (!it->is_array()) {
    eng::Log::Error(SaveLog::FieldNotAnArray,
                    std::string(kWhere) + ": field 'boostersData' should be an array but is " +
                        it->type_name() + "; it is treated as empty");
    return list;
  }
  for (std::size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& e = (*it)[i];
    const std::string where = std::string(kWhere) + ": boostersData[" + std::to_string(i) + "]";
    const nlohmann::json* type =
        e.is_object() && e.contains("BoosterType") ? &e["BoosterType"] : nullptr;
    if (!type || !type->is_number_integer() || type->get<std::int64_t>() < 0 ||
        type->get<std::int64_t>() >= kBoostersTypeCount) {
      eng::Log::Error(SaveLog::BoosterTypeMissing, where + " has no booster type 0, 1 or 2 (" +
                                                       eng::JsonSnippet(e) + "); it is skipped");
      continue;
    }
    BoosterUserData record;
    Read(eng::JsonReader(e, where), record);
    list->push_back(record);
  }
  return list;
}

// Strings only; anything else in the list is logged and left out. The newest entries are kept
// when the list is longer than a record holds.
std::vector<std::string> ReadTransactionIds(const nlohmann::json& doc) {
  std::vector<std::string> out;
  auto it = doc.find("paidTransactions");
  if (it == doc.end() || it->is_null()) return out;
  if (!it->is_array()) {
    eng::Log::Error(SaveLog::FieldNotAnArray,
                    std::string(kWhere) + ": field 'paidTransactions' should be an array but is " +
                        it->type_name() + "; it is treated as empty");
    return out;
  }
  for (std::size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& e = (*it)[i];
    if (e.is_string() && !e.get_ref<const std::string&>().empty()) {
      out.push_back(e.get<std::string>());
    } else {
      eng::Log::Error(SaveLog::TransactionIdInvalid,
                      std::string(kWhere) + ": field 'paidTransactions[" + std::to_string(i) +
                          "]' should be a transaction id but is " +
                          e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                          "; it is skipped");
    }
  }
  if (out.size() > kMaxPaidTransactions)
    out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(kMaxPaidTransactions));
  return out;
}

}  // namespace

std::string ToJson(const SaveGame& s) {
  // Written by hand: the record is small and fixed, and this keeps a save cheap (no document
  // tree is built for it).
  JsonWriter w;
  w.Member("Coins", s.Coins);
  w.Member("currLevel", s.currLevel);
  w.Key("rocketData");
  w.Open('[');
  if (s.rocketData)
    for (const RocketUserData& r : *s.rocketData) {
      w.Open('{');
      w.Member("ID", r.ID);
      w.Member("PriceLevel", r.PriceLevel);
      w.Close('}');
    }
  w.Close(']');
  w.Member("CellRocket", s.CellRocket);
  w.Member("LauncherCell", s.LauncherCell);
  w.Member("castleLevel", s.castleLevel);
  w.Member("castlePhase", s.castlePhase);
  w.Member("castleHP", s.castleHP);
  w.Member("lastTimeSaved", s.lastTimeSaved);
  w.Member("cellsUnlocked", s.cellsUnlocked);
  w.Member("launchersUnlocked", s.launchersUnlocked);
  w.Member("launchTimeBoostTimer", s.launchTimeBoostTimer);
  w.Member("dpsBoostTimer", s.dpsBoostTimer);
  w.Member("Crystals", s.Crystals);
  w.Key("boostersData");
  w.Open('[');
  if (s.boostersData)
    for (const BoosterUserData& b : *s.boostersData) {
      w.Open('{');
      w.Member("BoosterType", static_cast<std::int32_t>(b.BoosterType));
      w.Member("Level", b.Level);
      w.Close('}');
    }
  w.Close(']');
  w.Member("enableAds", s.enableAds);
  w.Member("tutorialStep", s.tutorialStep);
  w.Member("lastTimeShowRateMe", s.lastTimeShowRateMe);
  w.Member("disableRateMe", s.disableRateMe);
  w.Member("needLevelRewarded", s.needLevelRewarded);
  w.Member("isSoundEnabled", s.isSoundEnabled);
  w.Member("isVibroEnabled", s.isVibroEnabled);
  w.Member("offlinePaidThrough", s.offlinePaidThrough);
  w.Member("paidTransactions", s.paidTransactions);
  return w.Finish();
}

bool FromJson(const std::string& text, SaveGame& out, std::string& error) {
  // Measured before parsing: a record nested past the limits is refused like any unreadable one.
  nlohmann::json doc;
  if (!eng::ParseBoundedJson(text, doc, error)) {
    error = "the text " + error;
    return false;
  }
  if (!doc.is_object()) {
    error = std::string("the text should be a JSON object but is ") + doc.type_name();
    return false;
  }
  bool any = false;
  for (const char* m : kMembers) any = any || doc.contains(m);
  if (!any) {
    error = "the object has none of the save record's members";
    return false;
  }

  SaveGame s;
  const eng::JsonReader r(doc, kWhere);
  r.Field("Coins", s.Coins);
  r.Field("currLevel", s.currLevel);
  s.rocketData = ReadRockets(r);
  s.hasCellRocket = ReadIndexArray(doc, "CellRocket", s.CellRocket);
  s.hasLauncherCell = ReadIndexArray(doc, "LauncherCell", s.LauncherCell);
  r.Field("castleLevel", s.castleLevel);
  r.Field("castlePhase", s.castlePhase);
  r.Field("castleHP", s.castleHP);
  r.Field("lastTimeSaved", s.lastTimeSaved);
  r.Field("cellsUnlocked", s.cellsUnlocked);
  r.Field("launchersUnlocked", s.launchersUnlocked);
  r.Field("launchTimeBoostTimer", s.launchTimeBoostTimer);
  r.Field("dpsBoostTimer", s.dpsBoostTimer);
  r.Field("Crystals", s.Crystals);
  s.boostersData = ReadBoosters(doc);
  r.Field("enableAds", s.enableAds);
  r.Field("tutorialStep", s.tutorialStep);
  r.Field("lastTimeShowRateMe", s.lastTimeShowRateMe);
  r.Field("disableRateMe", s.disableRateMe);
  r.Field("needLevelRewarded", s.needLevelRewarded);
  r.Field("isSoundEnabled", s.isSoundEnabled);
  r.Field("isVibroEnabled", s.isVibroEnabled);
  r.Field("offlinePaidThrough", s.offlinePaidThrough);
  s.paidTransactions = ReadTransactionIds(doc);
  out = std::move(s);
  error.clear();
  return true;
}

}  // namespace game
