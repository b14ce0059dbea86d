// JSON limits: the one-pass measure taken before any text from outside is parsed.
#include "engine/json_limits.h"

#include <gtest/gtest.h>

#include <string>

namespace json_limits_test {

// Puts depth openers before as many closers, so Arrays(3) is "[[[]]]" and the deepest point equals
// the argument. Depth 0 gives an empty string.
std::string Arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonLimits, DepthCountsBracketsOutsideStringsOnly) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t maxDepth;
    bool within;
  };
  // Two rows turn on escapes. In ["\"[[[["] the backslash takes the quote with it, so the four
  // brackets are still string text and the depth stays 1. In ["\\", [[1]]] the second backslash is
  // the escaped one, so the next quote ends the string and [[1]] reaches depth 3 against a limit
  // of 2. In the last row, a count allowed to fall to -4 would climb back only to -1 and pass
  // wrongly.
  const Case cases[] = {
      {"a scalar", "42", 0, true},
      {"one array at a limit of one", "[1,2]", 1, true},
      {"one array in an object", R"({"a":[1]})", 1, false},
      {"siblings do not add up", R"([[1],[2],[3]])", 2, true},
      {"brackets inside a string", R"(["[[[[{{{{"])", 1, true},
      {"an escaped quote keeps the string open", R"(["\"[[[["])", 1, true},
      {"an escaped backslash closes it", R"(["\\", [[1]]])", 2, false},
      {"exactly at the default limit", Arrays(eng::kJsonMaxDepth), eng::kJsonMaxDepth, true},
      {"one past the default limit", Arrays(eng::kJsonMaxDepth + 1), eng::kJsonMaxDepth, false},
      {"eighty thousand deep", Arrays(80000), eng::kJsonMaxDepth, false},
      {"stray closers are not credit", "]]]]" + Arrays(3), 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(eng::JsonWithinLimits(c.text, error, eng::kJsonMaxBytes, c.maxDepth), c.within);
    // A refusal has to name nesting as its cause, so a row turned down for its size would fail
    // here.
    if (!c.within) {
      EXPECT_NE(error.find("nests"), std::string::npos) << error;
    }
  }
}

TEST(JsonLimits, SizeIsCheckedBeforeAnythingElse) {
  std::string error;
  // A hundred spaces are not JSON, yet they pass: this step measures and does not validate. The
  // limit itself is still allowed; 101 is the first size refused.
  EXPECT_TRUE(eng::JsonWithinLimits(std::string(100, ' '), error, 100));
  EXPECT_FALSE(eng::JsonWithinLimits(std::string(101, ' '), error, 100));
  EXPECT_NE(error.find("101 bytes"), std::string::npos) << error;
}

TEST(JsonLimits, ParseRefusesWhatIsOverALimitOrNotJson) {
  struct Case {
    std::string text;
    bool parsed;
    const char* says;
  };
  // The third text is well formed and fails on depth alone. The last is one string whose two
  // quotes put it 2 bytes over kJsonMaxBytes.
  const Case cases[] = {
      {R"({"a":[1,2]})", true, ""},
      {"{\"a\":", false, "not valid JSON"},
      {"{\"a\":" + Arrays(80000) + "}", false, "nests"},
      {"\"" + std::string(eng::kJsonMaxBytes, 'x') + "\"", false, "bytes long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    // Starts as a number so that the null check below proves a failed parse resets the output.
    nlohmann::json out = 1;
    std::string error;
    EXPECT_EQ(eng::ParseBoundedJson(c.text, out, error), c.parsed);
    if (c.parsed) {
      EXPECT_EQ(out, nlohmann::json::parse(c.text));
    } else {
      EXPECT_TRUE(out.is_null());
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
  }
}

TEST(JsonLimits, ASnippetNeverShowsAWholeContainerOrALongString) {
  struct Case {
    nlohmann::json value;
    std::string shown;
  };
  // In the last row a cut at 40 bytes would fall inside the two-byte letter, so the text shown
  // ends at 39. The size in brackets is that of the whole value: 39 + 2 + 10 = 51 bytes.
  const Case cases[] = {
      {nlohmann::json(2.5), "2.5"},
      {nlohmann::json(true), "true"},
      {nlohmann::json(nullptr), "null"},
      {nlohmann::json("short"), "\"short\""},
      {nlohmann::json::array({1, 2, 3}), "an array of 3 items"},
      {nlohmann::json::array({1}), "an array of 1 item"},
      {nlohmann::json::object({{"a", 1}, {"b", 2}}), "an object of 2 members"},
      {nlohmann::json(std::string(100, 'y')), "\"" + std::string(40, 'y') + "\"... (100 bytes)"},
      // Cut between whole characters: 39 ASCII letters, then a two-byte letter.
      {nlohmann::json(std::string(39, 'z') + "\xC3\xA9" + std::string(10, 'z')),
       "\"" + std::string(39, 'z') + "\"... (51 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::JsonSnippet(c.value), c.shown);
}

}  // namespace
