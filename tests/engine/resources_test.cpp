// Resources: records read by name with defaults, caching, and errors that name file and field.
#include "engine/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace resources_test {

namespace fs = std::filesystem;
using eng::JsonReader;
using eng::Resources;

// The values are explicit because JSON holds the number: "kind":2 reads as Earning. Renumbering
// changes what existing records mean.
enum class Kind { Laser = 0, Rocket = 1, Earning = 2 };

struct Price {
  // A field missing from the JSON leaves its initial value alone, so these initialisers are the
  // defaults of each array element.
  int level = 0;
  float coins = 1.0f;
};
// Chosen by the record type, also for the elements of Catalog's prices. Returning true accepts the
// record even when a field was wrong.
bool Read(const JsonReader& r, Price& out) {
  r.Field("level", out.level);
  r.Field("coins", out.coins);
  return true;
}

struct Catalog {
  // Defaults such as "none" and -1 differ from empty and zero, so a test can tell a default that
  // was kept from a value that was cleared.
  std::string title = "none";
  int count = -1;
  float rate = 0.5f;
  bool enabled = false;
  Kind kind = Kind::Laser;
  glm::vec3 color{1.0f};
  std::vector<int> ids;
  std::vector<Price> prices;
};
bool Read(const JsonReader& r, Catalog& out) {
  r.Field("title", out.title);
  r.Field("count", out.count);
  r.Field("rate", out.rate);
  r.Field("enabled", out.enabled);
  r.Field("kind", out.kind);
  r.Field("color", out.color);
  r.Field("ids", out.ids);
  r.Field("prices", out.prices);
  return true;
}

// A record that refuses itself when anything is wrong.
struct Strict {
  int value = 0;
};
// Require counts an absent field as an error, unlike Field. ok() then turns false and the whole
// record is refused.
bool Read(const JsonReader& r, Strict& out) {
  r.Require("value", out.value);
  return r.ok();
}

std::vector<std::string> ErrorsSince(std::uint64_t seq) {
  std::vector<std::string> out;
  for (const auto& e : eng::Log::Since(seq))
    if (e.level == eng::LogLevel::Error) out.push_back(e.text);
  return out;
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    root = fs::temp_directory_path() /
           ("tb-res-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root);
    // The resource directory sits one level below root, which leaves room for files that exist but
    // lie outside it.
    dir = root / "data";
    fs::create_directories(dir);
    engine.app.resourceDir = dir.string();
  }
  void TearDown() override { fs::remove_all(root); }
  // Creates sub-folders as needed and replaces an earlier file. The temporary stream closes at the
  // end of the statement, so a load that follows sees the full text.
  void Write(const std::string& name, const std::string& text) {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name) << text;
  }
  // Builds the path the same way as Write, for comparison with the one named in error messages.
  std::string File(const std::string& name) const { return (dir / name).string(); }
  Resources& res() { return engine.Sys<Resources>(); }

  fs::path root, dir;
  eng::Engine engine;
};

TEST_F(ResourcesTest, ARecordReadsEveryKindOfFieldAndKeepsDefaultsForMissingOnes) {
  // The number forms are crossed on purpose: 3.0 goes to an int and 2 to a float. The second price
  // has no coins, so it must keep the 1.0 from Price.
  Write("catalog.json", R"({"title":"Rockets","count":3.0,"rate":2,"enabled":true,"kind":2,
      "color":[0.5,0.25,1],"ids":[4,5,6],"prices":[{"level":1,"coins":10.5},{"level":2}]})");
  const Catalog* c = res().Load<Catalog>("catalog");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->title, "Rockets");
  EXPECT_EQ(c->count, 3) << "a number without a fraction reads as an integer";
  EXPECT_FLOAT_EQ(c->rate, 2.0f);
  EXPECT_TRUE(c->enabled);
  EXPECT_EQ(c->kind, Kind::Earning);
  EXPECT_EQ(c->color, glm::vec3(0.5f, 0.25f, 1.0f));
  EXPECT_EQ(c->ids, (std::vector<int>{4, 5, 6}));
  ASSERT_EQ(c->prices.size(), 2u);
  EXPECT_FLOAT_EQ(c->prices[0].coins, 10.5f);
  EXPECT_EQ(c->prices[1].level, 2);
  EXPECT_FLOAT_EQ(c->prices[1].coins, 1.0f);

  Write("empty.json", "{}");
  const Catalog* d = res().Load<Catalog>("empty");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->title, "none");
  EXPECT_EQ(d->count, -1);
}

TEST_F(ResourcesTest, AResourceIsReadOnceAndCachedUntilUnloaded) {
  Write("catalog.json", R"({"count":1})");
  const Catalog* first = res().Load<Catalog>("catalog");
  ASSERT_NE(first, nullptr);
  Write("catalog.json", R"({"count":2})");
  // The same pointer and the old count of 1 show that the changed file was not read again.
  EXPECT_EQ(res().Load<Catalog>("catalog"), first);
  EXPECT_EQ(first->count, 1);
  // The parsed JSON is cached as well, not just the records built from it.
  EXPECT_EQ(res().LoadJson("catalog"), res().LoadJson("catalog"));

  res().Unload("catalog");
  const Catalog* again = res().Load<Catalog>("catalog");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->count, 2);
}

TEST_F(ResourcesTest, AMissingOrMalformedFileIsOneErrorNamingItAndReadsAsAbsent) {
  Write("broken.json", R"({"count": 1,)");
  Write("list.json", R"([1, 2])");
  // One name has no file, one file is cut off after a comma, and one is valid JSON whose top level
  // is not an object.
  const struct {
    const char* name;
    const char* file;
  } cases[] = {{"absent", "absent.json"}, {"broken", "broken.json"}, {"list", "list.json"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto seq = eng::Log::NextSeq();
    EXPECT_EQ(res().Load<Catalog>(c.name), nullptr);
    // The second call must return null from the cache, without adding another error to the log.
    EXPECT_EQ(res().Load<Catalog>(c.name), nullptr);
    const auto errors = ErrorsSince(seq);
    ASSERT_EQ(errors.size(), 1u) << "the failure is cached, not repeated";
    EXPECT_NE(errors[0].find(File(c.file)), std::string::npos) << errors[0];
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(errors[0].rfind("RESOURCES: ", 0), 0u) << errors[0];
  }
  // Fixed on disk, the resource loads after Clear.
  Write("broken.json", R"({"count": 1})");
  // Repairing the file is not enough, because the failure itself is cached. Clear makes the next
  // load go back to disk.
  res().Clear();
  EXPECT_NE(res().Load<Catalog>("broken"), nullptr);
}

TEST_F(ResourcesTest, AFieldOfTheWrongTypeNamesFileAndFieldAndKeepsItsDefault) {
  const struct {
    const char* json;
    const char* field;
  } cases[] = {
      {R"({"count":"three"})", "field 'count' should be an integer"},
      {R"({"count":2.5})", "field 'count' should be an integer"},
      {R"({"count":1e20})", "field 'count' should be an integer"},
      {R"({"rate":"fast"})", "field 'rate' should be a number"},
      {R"({"enabled":1})", "field 'enabled' should be true or false"},
      {R"({"title":7})", "field 'title' should be a string"},
      {R"({"color":[1,2]})", "field 'color' should be an array of 3 numbers"},
      {R"({"ids":{"a":1}})", "field 'ids' should be an array"},
      {R"({"prices":[{"level":1},{"coins":"x"}]})", "field 'prices[1].coins' should be a number"},
      {R"({"prices":[{"level":1},7]})", "field 'prices[1]' should be an object"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string name = "bad" + std::to_string(n++);
    // c.json + 1 skips the opening brace, so {"count":2.5} becomes {"title":"kept","count":2.5}.
    // In the row for title the key then occurs twice and the parser keeps the later value, 7, so
    // the error still appears.
    Write(name + ".json", std::string(R"({"title":"kept",)") + (c.json + 1));
    const auto seq = eng::Log::NextSeq();
    const Catalog* cat = res().Load<Catalog>(name);
    ASSERT_NE(cat, nullptr) << "a wrong field does not lose the record";
    const auto errors = ErrorsSince(seq);
    ASSERT_EQ(errors.size(), 1u);
    const std::string expected = "RESOURCES: " + File(name + ".json") + ": " + c.field;
    // Only the beginning is compared, as a message may go on to say what it found instead.
    EXPECT_EQ(errors[0].rfind(expected, 0), 0u) << errors[0];
    const Catalog defaults;
    EXPECT_EQ(cat->count, defaults.count);
    EXPECT_FLOAT_EQ(cat->rate, defaults.rate);
    EXPECT_EQ(cat->enabled, defaults.enabled);
    EXPECT_EQ(cat->color, defaults.color);
  }
  // A bad element keeps its place in the array.
  Write("elems.json", R"({"ids":[1,"two",3]})");
  const Catalog* cat = res().Load<Catalog>("elems");
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(cat->ids, (std::vector<int>{1, 0, 3}));
}

TEST_F(ResourcesTest, ARecordThatRefusesItselfReadsAsAbsent) {
  Write("strict.json", R"({"other":1})");
  const auto seq = eng::Log::NextSeq();
  EXPECT_EQ(res().Load<Strict>("strict"), nullptr);
  const auto errors = ErrorsSince(seq);
  // The missing field is logged first. A second error follows for the same load, though its text
  // is not pinned down here.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("field 'value' is missing"), std::string::npos) << errors[0];
  // The same file as another record type is a separate cache entry.
  EXPECT_NE(res().Load<Catalog>("strict"), nullptr);
}

TEST_F(ResourcesTest, NamesMayUseSubFoldersButNeverLeaveTheResourceDirectory) {
  // Two files share one resource name: Load adds .json to it and LoadText adds .txt.
  Write("levels/one.json", R"({"count":1})");
  Write("levels/one.txt", "1042\n");
  ASSERT_NE(res().Load<Catalog>("levels/one"), nullptr);
  ASSERT_NE(res().LoadText("levels/one"), nullptr);
  EXPECT_EQ(*res().LoadText("levels/one"), "1042\n");

  // These files really exist outside the resource directory, so a null result below comes from
  // refusing the name and not from a missing file.
  std::ofstream(root / "secret.json") << R"({"count":99})";
  std::ofstream(root / "secret.txt") << "password";
  // Covers climbing out at the start and from a sub-folder, absolute paths, backslashes as
  // separators, the empty name and an empty component between two slashes.
  const std::string refused[] = {"../secret",
                                 "levels/../../secret",
                                 "..",
                                 "/etc/passwd",
                                 (root / "secret").string(),
                                 "levels\\..\\..\\secret",
                                 "",
                                 "levels//one"};
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    const auto seq = eng::Log::NextSeq();
    EXPECT_EQ(res().Load<Catalog>(name), nullptr);
    EXPECT_EQ(res().LoadText(name), nullptr);
    const auto errors = ErrorsSince(seq);
    ASSERT_FALSE(errors.empty());
    // Only the first error is checked, because each name is tried both as a record and as text and
    // may be logged for each.
    EXPECT_NE(errors[0].find("refused the resource name"), std::string::npos) << errors[0];
  }
  EXPECT_TRUE(Resources::IsValidName("a..b/c", false)) << "'..' is refused only as a component";
}

TEST_F(ResourcesTest, TextResourcesAreCachedAndAMissingOneIsAbsent) {
  Write("build.txt", "77");
  const std::string* text = res().LoadText("build");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, "77");
  // The same pointer means the text came from the cache and was not read again.
  EXPECT_EQ(res().LoadText("build"), text);
  const auto seq = eng::Log::NextSeq();
  EXPECT_EQ(res().LoadText("nobuild"), nullptr);
  const auto errors = ErrorsSince(seq);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(File("nobuild.txt")), std::string::npos) << errors[0];
}

TEST(JsonReaderTest, GetRequireAndNestedReadersShareOneErrorCount) {
  const auto doc = nlohmann::json::parse(R"({"a":1,"inner":{"b":"x"},"m":{"k":2,"j":"no"}})");
  JsonReader r(doc, "TEST: doc");
  EXPECT_EQ(r.Get("a", 0), 1);
  // A missing key gives the fallback without counting as an error, which is why ok() still holds
  // afterwards.
  EXPECT_EQ(r.Get("missing", 5), 5);
  EXPECT_TRUE(r.ok());
  int b = 3;
  // The reader from At() passes its errors to the parent's count and puts its own key in front of
  // the field name, giving 'inner.b'. The target keeps its old value of 3.
  EXPECT_FALSE(r.At("inner").Field("b", b));
  EXPECT_EQ(b, 3);
  std::map<std::string, int> m;
  // Returns false because of "j", yet the good entry "k" is still stored. A caller that ignores
  // the result works with a partly filled map.
  EXPECT_FALSE(r.Field("m", m));
  EXPECT_EQ(m.at("k"), 2);
  int c = 0;
  EXPECT_FALSE(r.Require("c", c));
  // The three are inner.b, m.j and the missing c; the earlier fallback for "missing" adds nothing.
  EXPECT_EQ(r.errorCount(), 3);
  EXPECT_TRUE(eng::Log::Contains(
      "TEST: doc: field 'inner.b' should be an integer in range but is a string"));
  EXPECT_TRUE(eng::Log::Contains("TEST: doc: field 'm.j' should be an integer"));
}

}  // namespace
