// Preferences: the file format, the type rules, atomic saves and what happens to bad files.
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/json_limits.h"
#include "engine/log.h"

namespace prefs_test {

namespace fs = std::filesystem;
using eng::Engine;
using eng::PlayerPrefs;

// Binary mode keeps the bytes unchanged, which the byte-for-byte comparison of files kept aside
// depends on. A path that cannot be opened gives an empty string, not an error, so a test that
// must tell missing from empty checks existence as well.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces any earlier content, and the stream closes on return, so a store that reads the path
// next sees the whole text. The parent directory must exist already; a failed open goes
// unreported.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Pass the number from Log::NextSeq() taken just before the action under test, so that errors
// logged while setting up are not counted. Other log levels are dropped.
std::vector<std::string> ErrorsSince(std::uint64_t seq) {
  std::vector<std::string> out;
  for (const auto& e : eng::Log::Since(seq))
    if (e.level == eng::LogLevel::Error) out.push_back(e.text);
  return out;
}

// Sorted because directory_iterator promises no order, and reduced to bare names so that tests can
// compare with literals. It does not descend into subdirectories.
std::vector<fs::path> Listing(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

class PrefsTest : public ::testing::Test {
 protected:
  // The process id keeps test runs in parallel apart and the counter keeps the tests of one
  // process apart: process 4242 uses tb-prefs-4242-0, then tb-prefs-4242-1. Removing the directory
  // first matters when an earlier process had the same id and left files there.
  void SetUp() override {
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("tb-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Only the path is set here. A test that wants an existing file writes it before the store is
    // first accessed, because that access is what reads it.
    file = dir / "preferences.json";
  }
  void TearDown() override { fs::remove_all(dir); }

  // A fresh engine over the same data directory, as a restart of the game.
  std::unique_ptr<Engine> Boot(const fs::path& dataDir) {
    auto e = std::make_unique<Engine>();
    // Set before the engine is handed out, so a test cannot reach the store while the directory is
    // still unset.
    e->app.dataDir = dataDir.string();
    return e;
  }
  std::unique_ptr<Engine> Boot() { return Boot(dir); }

  fs::path dir;
  fs::path file;
};

// The inner scope destroys the first engine before the file is examined, so the second engine can
// get the values from disk alone.
TEST_F(PrefsTest, ValuesSurviveARestartAndTheFileIsOneObjectOfTypedValues) {
  {
    auto e = Boot();
    auto& p = e->Sys<PlayerPrefs>();
    p.SetString("MySettings", R"({"Coins":10000.0,"currLevel":3})");
    p.SetInt("adsDisabled", 1);
    p.SetFloat("volume", 0.1f);
    p.SetFloat("whole", 2.0f);
    EXPECT_TRUE(p.Save());
  }
  const auto json = nlohmann::json::parse(ReadFile(file));
  ASSERT_TRUE(json.is_object());
  EXPECT_EQ(json.size(), 4u);
  EXPECT_TRUE(json["MySettings"].is_string());
  EXPECT_TRUE(json["adsDisabled"].is_number_integer());
  EXPECT_TRUE(json["volume"].is_number_float());
  // The parser takes 2 for an integer and 2.0 for a float, so the fraction in the text is what
  // carries the type of a whole-valued float across a restart.
  EXPECT_TRUE(json["whole"].is_number_float());
  // Short, exact float text: tools and people read this file.
  EXPECT_NE(ReadFile(file).find("0.1"), std::string::npos);
  // 0.1f widened to double is about 0.10000000149, so a writer that merely widened the float would
  // put these digits in the file.
  EXPECT_EQ(ReadFile(file).find("0.100000001"), std::string::npos);

  auto e = Boot();
  auto& p = e->Sys<PlayerPrefs>();
  EXPECT_EQ(p.GetString("MySettings"), R"({"Coins":10000.0,"currLevel":3})");
  EXPECT_EQ(p.GetInt("adsDisabled"), 1);
  EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.1f);
  EXPECT_FLOAT_EQ(p.GetFloat("whole"), 2.0f);
  EXPECT_EQ(p.GetInt("whole", -7), -7) << "a float written as 2.0 stays a float";
}

TEST_F(PrefsTest, EachGetterReadsOnlyItsOwnTypeAndOtherwiseItsDefault) {
  WriteFile(file, R"({"s":"text","i":5,"f":1.5,"b":true,"o":{"x":1},"n":null,"big":99999999999})");
  auto e = Boot();
  auto& p = e->Sys<PlayerPrefs>();
  struct Case {
    const char* key;
    std::string asString;
    int asInt;
    float asFloat;
  };
  // Columns are the key and the expected results of GetString, GetInt and GetFloat. Nothing is
  // converted between types: "i" gives 5 to GetInt but the default -1 to GetFloat. "big" is an
  // integer, yet 99999999999 exceeds the int maximum of 2147483647, so it gives the default
  // instead of a wrapped value.
  const Case cases[] = {
      {"s", "text", -1, -1.0f},  {"i", "def", 5, -1.0f},       {"f", "def", -1, 1.5f},
      {"b", "def", -1, -1.0f},   {"o", "def", -1, -1.0f},      {"n", "def", -1, -1.0f},
      {"big", "def", -1, -1.0f}, {"absent", "def", -1, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(p.GetString(c.key, "def"), c.asString);
    EXPECT_EQ(p.GetInt(c.key, -1), c.asInt);
    EXPECT_FLOAT_EQ(p.GetFloat(c.key, -1.0f), c.asFloat);
    // Presence does not depend on type: even the null entry and the integer that is too large
    // count as present.
    EXPECT_EQ(p.HasKey(c.key), std::string(c.key) != "absent");
  }
  // Setting a key with another type replaces the type too.
  p.SetInt("f", 3);
  EXPECT_EQ(p.GetInt("f"), 3);
  EXPECT_FLOAT_EQ(p.GetFloat("f", -1.0f), -1.0f);

  // Entries the store does not read are still saved back as they were.
  ASSERT_TRUE(p.Save());
  const auto json = nlohmann::json::parse(ReadFile(file));
  EXPECT_EQ(json["b"], true);
  EXPECT_EQ(json["o"], nlohmann::json({{"x", 1}}));
  EXPECT_TRUE(json["n"].is_null());
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllReachTheFileOnSave) {
  auto e = Boot();
  auto& p = e->Sys<PlayerPrefs>();
  p.SetString("MySettings", "{}");
  p.SetInt("a", 1);
  p.SetInt("b", 2);
  p.DeleteKey("a");
  // Deleting a key that was not set has to be harmless, so the remaining entries are checked after
  // it.
  p.DeleteKey("never-there");
  EXPECT_FALSE(p.HasKey("a"));
  ASSERT_TRUE(p.Save());
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file)),
            nlohmann::json({{"MySettings", "{}"}, {"b", 2}}));

  p.DeleteAll();
  EXPECT_FALSE(p.HasKey("MySettings"));
  EXPECT_EQ(p.GetInt("b", 9), 9);
  ASSERT_TRUE(p.Save());
  // An emptied store is saved as an empty object, which the next start can read as a normal file.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file)), nlohmann::json::object());
  EXPECT_FALSE(Boot()->Sys<PlayerPrefs>().HasKey("b"));
}

// Sys() creates the store while the file does not exist yet. A store that loaded at creation would
// miss the 7.
TEST_F(PrefsTest, TheFileIsReadOnFirstAccessNotAtCreation) {
  auto e = Boot();
  auto& p = e->Sys<PlayerPrefs>();
  WriteFile(file, R"({"late":7})");  // written after the system exists, before any access
  EXPECT_EQ(p.GetInt("late"), 7);
}

TEST_F(PrefsTest, SaveCreatesAMissingDataDirectory) {
  // Neither "a" nor "b" exists, so Save has to create the whole chain of directories, not just the
  // last one.
  const fs::path nested = dir / "a" / "b";
  auto e = Boot(nested);
  e->Sys<PlayerPrefs>().SetInt("x", 1);
  ASSERT_TRUE(e->Sys<PlayerPrefs>().Save());
  EXPECT_TRUE(fs::exists(nested / "preferences.json"));
}

TEST_F(PrefsTest, SaveReplacesTheFileAndLeavesNoTemporaryBehind) {
  // A leftover under a plain temporary name. It must neither block the save nor remain in the
  // listing below.
  WriteFile(dir / "preferences.json.tmp", "half a write from a crash");
  WriteFile(file, R"({"old":1})");
  auto e = Boot();
  auto& p = e->Sys<PlayerPrefs>();
  p.SetInt("new", 2);
  ASSERT_TRUE(p.Save());
  ASSERT_TRUE(p.Save());  // saving twice is a plain replace
  EXPECT_EQ(Listing(dir), std::vector<fs::path>{"preferences.json"});
  // "old" survives although the test only sets "new", since a save writes the whole store,
  // including what was loaded.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file)), nlohmann::json({{"old", 1}, {"new", 2}}));
}

// Valid JSON nested `depth` arrays deep under an extra key, as a hand-edited or hostile file.
std::string NestedUnderAKey(std::size_t depth) {
  // For depth 2 this is {"MySettings":"{}","extra":[[]]}. The enclosing object adds a level, so
  // the total nesting is depth + 1.
  return "{\"MySettings\":\"{}\",\"extra\":" + std::string(depth, '[') + std::string(depth, ']') +
         "}";
}

TEST_F(PrefsTest, AnUnreadableFileIsKeptAsideIntactAndTheStoreStartsEmpty) {
  // The rows are text cut off inside a string, two valid documents that are not objects, an empty
  // file, two that nest too deeply and one that is too large. In the last, the padding alone is
  // kJsonMaxBytes long, so the text around it pushes the file over the limit.
  const std::string contents[] = {
      "{\"MySettings\": \"{\\\"Coins\\\":", "[1, 2, 3]", "\"text\"", "",
      // Valid JSON over the limits: recursing through it would overflow the stack at the next
      // save, and a file of gigabytes would be read for minutes.
      NestedUnderAKey(80000), NestedUnderAKey(eng::kJsonMaxDepth + 1),
      "{\"MySettings\":\"{}\",\"pad\":\"" + std::string(eng::kJsonMaxBytes, 'x') + "\"}"};
  for (const std::string& content : contents) {
    // Shortened because some contents are huge: the first nested one has 160000 brackets.
    SCOPED_TRACE(content.substr(0, 60));
    // Each engine's clock starts at the same second, so without a clean directory the file kept
    // aside by the previous row would already hold the name expected here.
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteFile(file, content);
    const auto seq = eng::Log::NextSeq();
    auto e = Boot();
    auto& p = e->Sys<PlayerPrefs>();
    // This first access triggers the read and the move. Several contents do hold a MySettings
    // entry, but nothing is salvaged from a refused file.
    EXPECT_FALSE(p.HasKey("MySettings"));

    // ManualClock starts at 2026-01-01T00:00:00Z.
    const fs::path aside = dir / "preferences.json.corrupt-20260101T000000Z";
    ASSERT_TRUE(fs::exists(aside));
    // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing both contents, as
    // EXPECT_EQ would.
    EXPECT_TRUE(ReadFile(aside) == content) << "kept byte for byte";
    EXPECT_FALSE(fs::exists(file));
    const auto errors = ErrorsSince(seq);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];

    // The store works normally afterwards.
    p.SetInt("fresh", 1);
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Boot()->Sys<PlayerPrefs>().GetInt("fresh"), 1);
  }
}

// The accepting side of the depth limit: kJsonMaxDepth - 1 arrays plus the object make exactly
// kJsonMaxDepth levels, and both reading and saving must cope with that.
TEST_F(PrefsTest, AFileAtTheNestingLimitIsReadAndSavedBack) {
  WriteFile(file, NestedUnderAKey(eng::kJsonMaxDepth - 1));  // the object itself is one level
  auto e = Boot();
  auto& p = e->Sys<PlayerPrefs>();
  EXPECT_EQ(p.GetString("MySettings"), "{}");
  ASSERT_TRUE(p.Save());
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file)),
            nlohmann::json::parse(NestedUnderAKey(eng::kJsonMaxDepth - 1)));
}

TEST_F(PrefsTest, TheFileIsWrittenCompactlySoANestedEntryCannotGrowIt) {
  // About 60 KB nested a hundred levels deep: indenting each of its lines by its depth, as a
  // pretty-printed file does, made a file like this hundreds of times larger at every save.
  std::string wide = "[0";
  // Single digits with commas keep the text compact: 2 + 11999 * 2 + 1 = 24001 bytes for the inner
  // array.
  for (int i = 1; i < 12000; ++i) wide += "," + std::to_string(i % 10);
  wide += "]";
  const std::string text = "{\"MySettings\":\"{}\",\"extra\":" + std::string(100, '[') + wide +
                           std::string(100, ']') + "}";
  WriteFile(file, text);
  auto e = Boot();
  auto& p = e->Sys<PlayerPrefs>();
  p.SetInt("bought", 1);
  ASSERT_TRUE(p.Save());
  const std::string saved = ReadFile(file);
  // The input is compact already, so only the new entry may add to it: "bought":1 and its comma
  // take 11 bytes. The allowance of 64 leaves slack for that, but not for even one indented line
  // per element.
  EXPECT_LT(saved.size(), text.size() + 64) << "the file keeps the size of its content";
  EXPECT_EQ(nlohmann::json::parse(saved)["extra"], nlohmann::json::parse(text)["extra"]);
}

TEST_F(PrefsTest, ASecondCorruptFileNeverOverwritesTheFirstKeptAside) {
  WriteFile(file, "first {");
  // HasKey is called only to trigger the read. The temporary engine dies at the end of the
  // statement, before the second file is written.
  Boot()->Sys<PlayerPrefs>().HasKey("x");
  WriteFile(file, "second {");
  Boot()->Sys<PlayerPrefs>().HasKey("x");  // same manual-clock second
  const auto names = Listing(dir);
  ASSERT_EQ(names.size(), 2u);
  // Relies on the name chosen for the second file sorting after the first one. A naming scheme
  // that breaks this order fails here even if both files are kept.
  EXPECT_EQ(ReadFile(dir / names[0]), "first {");
  EXPECT_EQ(ReadFile(dir / names[1]), "second {");
}

TEST_F(PrefsTest, AFailedSaveLogsTheFileAndKeepsEveryValue) {
  struct Setup {
    const char* what;
    // Receives the fresh test directory. A result equal to that directory also selects the later
    // step that puts a directory in place of the file.
    std::function<fs::path(const fs::path&)> prepare;  // returns the data directory to use
  };
  const Setup setups[] = {
      {"data directory below a regular file",
       [](const fs::path& d) {
         WriteFile(d / "blocker", "x");
         return d / "blocker" / "data";
       }},
      {"file name taken by a directory once the file was read",
       [](const fs::path& d) { return d; }},
  };
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path data = s.prepare(dir);
    const std::string before = fs::is_regular_file(data / "preferences.json")
                                   ? ReadFile(data / "preferences.json")
                                   : std::string("<none>");
    auto e = Boot(data);
    auto& p = e->Sys<PlayerPrefs>();
    // The first access, so the store has done its read before a directory takes the file's name.
    // Putting the directory there earlier would test a failed read instead of a failed save.
    p.SetString("MySettings", "{\"Coins\":5}");
    // No rename can replace a directory that holds something.
    if (data == dir) fs::create_directories(data / "preferences.json" / "in-the-way");
    // Taken after the obstacle is in place, so exactly one error must come from Save itself.
    const auto seq = eng::Log::NextSeq();
    EXPECT_FALSE(p.Save());
    const auto errors = ErrorsSince(seq);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find((data / "preferences.json").string()), std::string::npos) << errors[0];
    EXPECT_EQ(p.GetString("MySettings"), "{\"Coins\":5}");
    const std::string after = fs::is_regular_file(data / "preferences.json")
                                  ? ReadFile(data / "preferences.json")
                                  : std::string("<none>");
    EXPECT_EQ(after, before) << "the old file is untouched";
  }
}

TEST_F(PrefsTest, SaveInBackgroundKeepsTheNewestTextAndFlushWaitsForIt) {
  {
    auto e = Boot();
    auto& p = e->Sys<PlayerPrefs>();
    // Requests 201 saves without waiting, so many can overlap or be skipped. The only demand is
    // that the text with 200 is the one left after Flush.
    for (int i = 0; i <= 200; ++i) {
      p.SetInt("step", i);
      p.SaveInBackground();
    }
    EXPECT_TRUE(p.Flush());
    EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["step"], 200)
        << "the newest text, not an older one";
    p.SetInt("step", 201);
    p.SaveInBackground();  // the engine goes with this save still pending
  }
  // Destroying the engine has to finish the pending write: no Flush came after the value 201 was
  // set.
  EXPECT_EQ(Boot()->Sys<PlayerPrefs>().GetInt("step"), 201)
      << "a pending save is written at the end";
  EXPECT_EQ(Listing(dir), std::vector<fs::path>{"preferences.json"});
}

TEST_F(PrefsTest, AFailedBackgroundSaveIsLoggedOnceOnTheOwnersThread) {
  WriteFile(dir / "blocker", "x");
  // The data directory would lie below a regular file, so it cannot be created and the background
  // write must fail.
  auto e = Boot(dir / "blocker" / "data");
  auto& p = e->Sys<PlayerPrefs>();
  p.SetInt("x", 1);
  const auto seq = eng::Log::NextSeq();
  p.SaveInBackground();
  EXPECT_FALSE(p.Flush());
  // The failure may be logged by Flush or by this frame, but only once in total. That is why the
  // errors are collected after both.
  e->Frame(0.02f);
  const auto errors = ErrorsSince(seq);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("blocker"), std::string::npos) << errors[0];
  EXPECT_EQ(p.GetInt("x"), 1);
}

TEST_F(PrefsTest, StaleTemporariesOfInterruptedWritesAreClearedWhenTheFileIsRead) {
  WriteFile(file, R"({"kept":1})");
  // A process that has ended: a child made and reaped here.
  const pid_t ended = ::fork();
  ASSERT_GE(ended, 0);
  // Leaves without running destructors or exit handlers, so the child neither tears down the
  // fixture nor reports test results.
  if (ended == 0) std::_Exit(0);
  // Reaping matters: until it is waited for, an ended child keeps its process id and could still
  // look alive to the store.
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const std::string endedTmp = "preferences.json.tmp-" + std::to_string(ended) + "-3";
  const std::string runningTmp = "preferences.json.tmp-" + std::to_string(::getpid()) + "-77";
  // Only the plain temporary and the one with the ended process's id may go. The one with this
  // process's id stays, and so does other.json.tmp, which belongs to a different file.
  for (const std::string& name :
       {std::string("preferences.json.tmp"), endedTmp, runningTmp, std::string("other.json.tmp")})
    WriteFile(dir / name, "half a write");
  auto e = Boot();
  EXPECT_EQ(e->Sys<PlayerPrefs>().GetInt("kept"), 1);
  // Sorted order puts runningTmp last, because its name is preferences.json with more text after
  // it.
  EXPECT_EQ(Listing(dir), (std::vector<fs::path>{"other.json.tmp", "preferences.json", runningTmp}))
      << "a running process's temporary may be a write in flight";
}

// Two processes saving one file at once (two windows, or a window and a tool): each write goes
// through a temporary of its own, so none truncates or renames away another's, every save
// succeeds and a reader never finds a broken file.
TEST_F(PrefsTest, TwoProcessesSavingOneFileNeverBreakIt) {
  constexpr int kRounds = 300;
  pid_t children[2];
  for (int k = 0; k < 2; ++k) {
    children[k] = ::fork();
    ASSERT_GE(children[k], 0);
    if (children[k] == 0) {
      int failed = 0;
      {
        eng::Log::SetStderr(false);
        auto e = Boot();
        auto& p = e->Sys<PlayerPrefs>();
        for (int i = 1; i <= kRounds; ++i) {
          p.SetInt("writer" + std::to_string(k), i);
          if (!p.Save()) ++failed;
        }
      }
      // The inner scope has already destroyed the engine, and _Exit skips the fixture's teardown,
      // which would delete the directory under the other writer. An exit status keeps only 8 bits,
      // so the count is capped: 256 failures would otherwise read as 0.
      std::_Exit(std::min(failed, 100));
    }
  }
  int unreadable = 0, reads = 0;
  int status[2] = {-1, -1};
  bool done[2] = {false, false};
  while (!done[0] || !done[1]) {
    // The file may not exist until one of the writers finishes its first save.
    if (fs::exists(file)) {
      ++reads;
      // accept() reports bad text without throwing, and an empty text is bad JSON too, so catching
      // the file just after a truncation would count.
      if (!nlohmann::json::accept(ReadFile(file))) ++unreadable;
    }
    // With WNOHANG, waitpid returns 0 while the child runs, so the loop keeps reading the file
    // meanwhile. A finished child is not waited for again, since its id is gone once reaped.
    for (int k = 0; k < 2; ++k)
      if (!done[k]) done[k] = ::waitpid(children[k], &status[k], WNOHANG) == children[k];
  }
  EXPECT_EQ(unreadable, 0) << "of " << reads << " reads";
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(WIFEXITED(status[k]));
    EXPECT_EQ(WEXITSTATUS(status[k]), 0) << "failed saves of writer " << k;
  }
  const auto last = nlohmann::json::parse(ReadFile(file));
  // The writers' keys are not expected to be merged. The file left at the end comes from the final
  // save of one writer, so that writer's key is 300, while the other's may be older or absent,
  // which value() reads as 0.
  const bool oneFinished =
      last.value("writer0", 0) == kRounds || last.value("writer1", 0) == kRounds;
  EXPECT_TRUE(oneFinished) << last.dump();
}

TEST_F(PrefsTest, SetStringTakesExactlyWellFormedUtf8) {
  struct Case {
    const char* what;
    std::string text;
    bool stored;
  };
  // Several rows differ only in the second byte, so checking lead bytes and lengths is not enough:
  // ED 9F is accepted but ED A0 refused, and F4 8F is accepted but F4 90 refused.
  const Case cases[] = {
      {"empty", "", true},
      {"two-byte", "\xC3\xA9", true},
      {"three-byte", "\xE2\x82\xAC", true},
      {"four-byte", "\xF0\x9F\x98\x80", true},
      {"last code point", "\xF4\x8F\xBF\xBF", true},
      {"just below the surrogates", "\xED\x9F\xBF", true},
      {"overlong two-byte", "\xC0\x80", false},
      {"overlong three-byte", "\xE0\x80\x80", false},
      {"overlong four-byte", "\xF0\x80\x80\x80", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"past the last code point", "\xF4\x90\x80\x80", false},
      {"lead byte F5", "\xF5\x80\x80\x80", false},
      {"cut short", "ok\xE2\x82", false},
      {"lone continuation", "a\x80", false},
      {"bad continuation", "\xE2\x28\xA1", false},
      {"FF", "\xFF", false},
  };
  auto e = Boot();
  auto& p = e->Sys<PlayerPrefs>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores a known value for each row. A refused text must leave "before" in place, and an
    // accepted one cannot pass on a value from the previous row.
    p.SetString("s", "before");
    p.SetString("s", c.text);
    EXPECT_EQ(p.GetString("s"), c.stored ? c.text : "before");
  }
  ASSERT_TRUE(p.Save());
  EXPECT_TRUE(nlohmann::json::accept(ReadFile(file)));
}

TEST_F(PrefsTest, UnrepresentableValuesAreRefusedAndTheOldValueStays) {
  auto e = Boot();
  auto& p = e->Sys<PlayerPrefs>();
  p.SetFloat("f", 1.5f);
  p.SetString("s", "ok");
  const auto seq = eng::Log::NextSeq();
  // JSON has no notation for infinity or NaN, so such a value could not be read back as a float.
  p.SetFloat("f", std::numeric_limits<float>::infinity());
  p.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  p.SetString("s", std::string("\xff\xfe", 2));
  // One error for each of the three refused calls; none of them is dropped silently.
  EXPECT_EQ(ErrorsSince(seq).size(), 3u);
  EXPECT_FLOAT_EQ(p.GetFloat("f"), 1.5f);
  EXPECT_EQ(p.GetString("s"), "ok");
  EXPECT_TRUE(p.Save());
}

TEST_F(PrefsTest, PrefsReachesTheCurrentEnginesStore) {
  auto e = Boot();
  eng::Prefs().SetString("MySettings", "{}");
  // The cast yields the address of the base part of the store, so this compares identity and not
  // equal contents.
  EXPECT_EQ(&eng::Prefs(), static_cast<eng::PrefStore*>(&e->Sys<PlayerPrefs>()));
  EXPECT_EQ(e->Sys<PlayerPrefs>().GetString("MySettings"), "{}");
}

TEST_F(PrefsTest, WithoutADataDirectoryTheStoreIsMemoryOnly) {
  // Made directly instead of through Boot(), which would set a data directory. Save then reports
  // false, while values stay usable in memory.
  Engine e;
  auto& p = e.Sys<PlayerPrefs>();
  p.SetInt("x", 3);
  EXPECT_FALSE(p.Save());
  EXPECT_EQ(p.GetInt("x"), 3);
  EXPECT_EQ(p.FilePath(), "");
}

}  // namespace
