/*
 * Keeps the preferences as one JSON object in memory and exchanges it with the file as a whole.
 * Every getter, setter and save first goes through EnsureLoaded, which reads the file once; when
 * it is unusable, MoveAside renames it and the store starts empty. Setters change memory only:
 * Submit turns the object into text for the writer, and Flush or ReportWriteProblems logs how the
 * writes went. blocked_ carries a failed rename over to Submit, which then refuses to write.
 */
#include "engine/prefs.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

#include "engine/file_io.h"
#include "engine/json_limits.h"
#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {
namespace {

constexpr const char* kFileName = "preferences.json";

// Shortest text that reads back as the same float, so 0.1f is saved as 0.1 and not as
// 0.10000000149011612; the JSON number stays a float ("1.0" for 1).
nlohmann::json FloatToJson(float value) {
  // to_chars picks the shortest digits for a float; read as a double they give the double nearest
  // 0.1, which GetFloat narrows back to 0.1f. d starts as the widened value in case parsing fails.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  double d = static_cast<double>(value);
  std::from_chars(buf, res.ptr, d);
  return nlohmann::json(d);
}

// Well-formed UTF-8 as JSON needs it: no overlong forms, no surrogates, nothing past U+10FFFF.
// One pass over the bytes, so a save never dumps a text twice only to learn this.
bool IsValidUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra = 0;
    // The lead byte narrows only this range: E0 80 80 would be overlong, ED A0 80 is the surrogate
    // U+D800, and F4 90 80 80 lies past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // A sequence takes extra + 1 bytes, so with extra = 2 and two bytes left it is cut short; the
    // reads below stay inside the text.
    if (end - p <= extra) return false;
    if (p[1] < lo || p[1] > hi) return false;
    for (int i = 2; i <= extra; ++i)
      if ((p[i] & 0xC0) != 0x80) return false;
    p += extra + 1;
  }
  return true;
}

std::string CompactUtc(WallTime t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(t));
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

class MemoryOnlyStore final : public PrefStore {
 protected:
  std::string Directory() const override { return ""; }
};

}  // namespace

std::string PrefStore::FilePath() const {
  const std::string dir = Directory();
  if (dir.empty()) return "";
  return (std::filesystem::path(dir) / kFileName).string();
}

PrefStore::PrefStore() : values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

// Does not submit: values changed since the last save are dropped. Only writes already handed over
// are waited for, and those no longer need the virtual Directory().
PrefStore::~PrefStore() {
  writer_.Flush();
  ReportWriteProblems();
}

void PrefStore::Reload() {
  // Must come before the values are dropped, or the next access could read a file older than the
  // last save.
  writer_.Flush();
  ReportWriteProblems();
  (*values_) = nlohmann::json::object();
  loaded_ = false;
  blocked_ = false;
}

void PrefStore::EnsureLoaded() {
  if (loaded_) return;
  // Set before reading, so a missing or bad file also counts as loaded and is not tried again on
  // each access.
  loaded_ = true;
  (*values_) = nlohmann::json::object();
  const std::string path = FilePath();
  if (path.empty()) return;
  // No write of this store is under way here: Submit loads before it hands over text, and Reload
  // flushes first.
  RemoveStaleTemporaries(path);
  std::string text, error;
  switch (ReadTextFile(path, text, error, kJsonMaxBytes)) {
    case ReadStatus::Missing:
      return;  // first launch
    case ReadStatus::Failed:
      MoveAside(path, error);
      return;
    case ReadStatus::Ok:
      break;
  }
  nlohmann::json parsed;
  if (!ParseBoundedJson(text, parsed, error)) {
    MoveAside(path, "it " + error);
    return;
  }
  if (!parsed.is_object()) {
    MoveAside(path, "its top level is not a JSON object");
    return;
  }
  (*values_) = std::move(parsed);
}

void PrefStore::MoveAside(const std::string& path, const std::string& why) {
  // A rename can replace an existing file, so a taken name is followed by base-1, base-2 and so
  // on.
  const std::string base = path + ".corrupt-" + CompactUtc(UtcNow());
  std::string target = base;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(target, ec) && n <= 1000; ++n)
    target = base + "-" + std::to_string(n);
  std::filesystem::rename(path, target, ec);
  if (ec) {
    blocked_ = true;
    Log::Error(PrefsLog::UnreadableNotMoved,
               "PREFS: cannot read '" + path + "' (" + why + ") and cannot move it aside to '" +
                   target + "' (" + ec.message() +
                   "); starting empty and leaving the file as it is (Save will not overwrite it)");
    return;
  }
  Log::Error(PrefsLog::UnreadableKeptAside, "PREFS: cannot read '" + path + "' (" + why +
                                                "); kept it as '" + target +
                                                "' and started with empty preferences");
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) {
  EnsureLoaded();
  auto it = (*values_).find(key);
  if (it == (*values_).end() || !it->is_string()) return defaultValue;
  return it->get<std::string>();
}

void PrefStore::SetString(const std::string& key, const std::string& value) {
  EnsureLoaded();
  if (!IsValidUtf8(value)) {
    Log::Error(PrefsLog::StringNotUtf8,
               "PREFS: SetString('" + key + "'): the value is not valid UTF-8; not stored");
    return;
  }
  (*values_)[key] = value;
}

int PrefStore::GetInt(const std::string& key, int defaultValue) {
  EnsureLoaded();
  auto it = (*values_).find(key);
  if (it == (*values_).end() || !it->is_number_integer()) return defaultValue;
  // The parser stores non-negative integers as unsigned while SetInt stores signed ones, so both
  // forms occur. 3000000000 in the file exceeds the int maximum of 2147483647 and gives the
  // default; -5 takes the signed path below.
  if (it->is_number_unsigned()) {
    const auto u = it->get<std::uint64_t>();
    return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u)
                                                                            : defaultValue;
  }
  const auto v = it->get<std::int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return defaultValue;
  return static_cast<int>(v);
}

void PrefStore::SetInt(const std::string& key, int value) {
  EnsureLoaded();
  (*values_)[key] = value;
}

float PrefStore::GetFloat(const std::string& key, float defaultValue) {
  EnsureLoaded();
  auto it = (*values_).find(key);
  if (it == (*values_).end() || !it->is_number_float()) return defaultValue;
  const double d = it->get<double>();
  // Checked before the cast, because narrowing a double outside the float range, such as 1e300, is
  // undefined.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return defaultValue;
  return static_cast<float>(d);
}

void PrefStore::SetFloat(const std::string& key, float value) {
  EnsureLoaded();
  // JSON has no NaN or infinity; the library would write null, and the value would be lost on the
  // next load.
  if (!std::isfinite(value)) {
    Log::Error(PrefsLog::FloatNotFinite,
               "PREFS: SetFloat('" + key + "'): the value is not a finite number; not stored");
    return;
  }
  (*values_)[key] = FloatToJson(value);
}

// True for an entry of any JSON type, even one for which every Get returns its default.
bool PrefStore::HasKey(const std::string& key) {
  EnsureLoaded();
  return (*values_).contains(key);
}

void PrefStore::DeleteKey(const std::string& key) {
  EnsureLoaded();
  (*values_).erase(key);
}

// Loads first so that a later first access cannot bring the file's entries back. The file itself
// changes only at the next save.
void PrefStore::DeleteAll() {
  EnsureLoaded();
  (*values_) = nlohmann::json::object();
}

// Loading first matters: a save before any other access would otherwise write an empty object over
// existing preferences. Setters do not check keys for UTF-8, so dump uses the replace handler,
// which substitutes U+FFFD instead of throwing.
bool PrefStore::Submit() {
  EnsureLoaded();
  const std::string path = FilePath();
  if (path.empty()) {
    if (!warnedNoDir_) {
      warnedNoDir_ = true;
      Log::Warning(PrefsLog::NoDataDirectory,
                   "PREFS: no data directory is set; preferences are kept in memory only");
    }
    return false;
  }
  if (blocked_) {
    Log::Error(PrefsLog::NotSavingOverUnreadable,
               "PREFS: not saving over '" + path +
                   "': it could not be read nor kept aside; values stay in memory");
    return false;
  }
  // Compact: pretty-printing indents every nested line by its depth, which lets a small nested
  // entry written by hand grow the file without bound.
  std::string text = (*values_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  writer_.Submit(path, std::move(text));
  return true;
}

void PrefStore::SaveInBackground() {
  Submit();
}

bool PrefStore::Flush() {
  const BackgroundFileWriter::Outcome last = writer_.Flush();
  ReportWriteProblems();
  return last.ok;
}

bool PrefStore::Save() {
  if (!Submit()) return false;
  return Flush();
}

// An outcome can have ok set and still carry an error text; that is only a warning, and Flush
// still returns true for it.
void PrefStore::ReportWriteProblems() {
  for (const BackgroundFileWriter::Outcome& o : writer_.TakeProblems()) {
    if (!o.ok)
      Log::Error(PrefsLog::SaveFailed,
                 "PREFS: cannot save '" + o.path + "': " + o.error + "; values stay in memory");
    else
      Log::Warning(PrefsLog::SavedWithProblem, "PREFS: saved '" + o.path + "' but " + o.error);
  }
}

PrefStore& Prefs() {
  if (Engine* e = Engine::Current()) return e->Sys<PlayerPrefs>();
  Log::Error(PrefsLog::NoEngine,
             "PREFS: no engine is running; using a memory-only preference store");
  return Registry::Detached().Get<MemoryOnlyStore>();
}

}  // namespace eng
