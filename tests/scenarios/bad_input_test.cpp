// Lines the automation driver cannot carry out — not JSON, not a command, wrong arguments,
// unknown targets — are answered ok:false with a message and change nothing: the whole state
// snapshot reads the same before and after, frames and wall clock included.
#include <gtest/gtest.h>

#include <string>

#include "app/automation_driver.h"
#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace bad_input_test {

// The reason does two jobs: it describes the case and, stripped to letters and digits, names the
// test. The line is passed to the driver exactly as written.
struct BadLine {
  const char* why;
  const char* line;
};

const BadLine kBadLines[] = {
    {"not JSON", "buy a rocket please"},
    {"cut short", R"({"cmd":"step","frames":)"},
    {"not an object", R"(["step", 5])"},
    {"a bare number", "42"},
    {"no cmd", R"({"frames":5})"},
    {"cmd not a string", R"({"cmd":7})"},
    {"unknown command", R"({"cmd":"teleport"})"},
    {"frames not a number", R"({"cmd":"step","frames":"many"})"},
    {"negative frames", R"({"cmd":"step","frames":-3})"},
    {"fractional frames", R"({"cmd":"step","frames":2.5})"},
    {"frames beyond any int", R"({"cmd":"step","frames":1e300})"},
    {"zero dt", R"({"cmd":"step","dt":0})"},
    {"dt over a second", R"({"cmd":"step","dt":5})"},
    {"advance without seconds", R"({"cmd":"advance"})"},
    {"advance into the past", R"({"cmd":"advance","seconds":-10})"},
    {"advance forever", R"({"cmd":"advance","seconds":1e300})"},
    {"click without target", R"({"cmd":"click"})"},
    {"click target not a string", R"({"cmd":"click","target":3})"},
    {"click an unknown button", R"({"cmd":"click","target":"btnMakeMeRich"})"},
    {"click a row that does not exist", R"({"cmd":"click","target":"ShopWindow/row:999/btnBuy"})"},
    {"click a path that starts indexed", R"({"cmd":"click","target":"row:0/btnBuy"})"},
    {"click something that is no button", R"({"cmd":"click","target":"CellPlace0"})"},
    {"click an empty path", R"({"cmd":"click","target":"///"})"},
    {"tap a cell beyond the board", R"({"cmd":"tap","target":"cell:15"})"},
    {"tap a pad beyond the row", R"({"cmd":"tap","target":"pad:10"})"},
    {"tap a negative cell", R"({"cmd":"tap","target":"cell:-1"})"},
    {"tap nothing known", R"({"cmd":"tap","target":"moon"})"},
    {"drag to an unknown pad", R"({"cmd":"drag","from":"cell:0","to":"pad:77"})"},
    {"drag from nothing", R"({"cmd":"drag","to":"cell:1"})"},
    {"drag in no frames", R"({"cmd":"drag","from":"cell:0","to":"cell:1","frames":0})"},
    {"drag in fractional frames", R"({"cmd":"drag","from":"cell:0","to":"cell:1","frames":1.5})"},
    {"pointer without a place", R"({"cmd":"pointer","action":"down"})"},
    {"pointer with an unknown action", R"({"cmd":"pointer","action":"wiggle","x":1,"y":1})"},
    {"key that does not exist", R"({"cmd":"key","key":"home"})"},
    {"key not a string", R"({"cmd":"key","key":true})"},
    {"app event that does not exist", R"({"cmd":"app","event":"explode"})"},
    {"clock without advance", R"({"cmd":"clock"})"},
    {"clock advance not a number", R"({"cmd":"clock","advance":"soon"})"},
    {"clock advance past 2199", R"({"cmd":"clock","advance":7.5e9})"},
    {"clock advance before 1970", R"({"cmd":"clock","advance":-2e9})"},
    {"clock advance beyond any clock", R"({"cmd":"clock","advance":1e300})"},
    {"ads without action", R"({"cmd":"ads"})"},
    {"ads unknown action", R"({"cmd":"ads","action":"bribe"})"},
    {"ads end with nothing shown", R"({"cmd":"ads","action":"end","outcome":"watchedToEnd"})"},
    {"ads end with an unknown outcome", R"({"cmd":"ads","action":"end","outcome":"meh"})"},
    {"ads fail with an unknown code",
     R"({"cmd":"ads","action":"fail","unit":"rewarded","code":"x"})"},
    {"find without a name", R"({"cmd":"find"})"},
};

class BadInput : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadInput, IsAnsweredWithAnErrorAndChangesNothing) {
  const BadLine& bad = GetParam();
  NewGameDir dir("bad_input");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlay(game);
  game.ClickOk("btnBuyRocket");  // something on the board to aim at, and a save to compare
  const json before = game.State();
  // The save is compared separately, since a command could leave the running game alone and still
  // write the file.
  const json savedBefore = ReadSavedGame(dir.path());

  // Goes straight to the driver, because many of these lines are not JSON and could not be sent as
  // a JSON command. Dumping and parsing the answer checks the text a client would receive.
  const json answer = json::parse(game.driver().HandleLine(bad.line).dump());
  EXPECT_EQ(answer["ok"], false) << answer.dump();
  ASSERT_TRUE(answer.contains("error")) << answer.dump();
  EXPECT_FALSE(answer["error"].get<std::string>().empty());
  EXPECT_EQ(answer.size(), 2u) << "an error answer carries only ok and error: " << answer.dump();

  // The comparison covers frames and clock as well, so it relies on State() itself moving neither.
  EXPECT_EQ(game.State(), before);
  EXPECT_EQ(ReadSavedGame(dir.path()), savedBefore);
  // The driver is still fine.
  EXPECT_EQ(game.Step(1)["frames"], 1);
}

// Test names may not contain spaces or punctuation, so "cut short" becomes "cutshort". The cast is
// needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Lines, BadInput, ::testing::ValuesIn(kBadLines), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.why; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
});

// Lines past the limits of JSON input: refused before they are parsed, like any bad line. A
// line nested this deep is valid JSON that a recursive reader or printer would die on.
TEST(BadInput, ALineNestedPastTheLimitIsAnsweredWithAnErrorAndChangesNothing) {
  NewGameDir dir("bad_deep");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlay(game);
  const json before = game.State();
  const std::string deep =
      R"({"cmd":"step","frames":1,"x":)" + std::string(80000, '[') + std::string(80000, ']') + "}";
  const json answer = game.driver().HandleLine(deep);
  EXPECT_EQ(answer["ok"], false);
  EXPECT_NE(answer["error"].get<std::string>().find("nests"), std::string::npos) << answer;
  EXPECT_EQ(game.State(), before);
}

// A line longer than the limit is read to its end without being kept and answered with an
// error; the session goes on with the next line.
TEST(BadInput, ALineOverTheSizeLimitIsAnsweredAndTheNextLineStillWorks) {
  NewGameDir dir("bad_long");
  AutomationProcess game(dir.path());
  ASSERT_TRUE(game.started());
  const json before = game.State();
  ASSERT_TRUE(before.is_object());
  game.Write(R"({"cmd":"step","frames":1,"pad":")" + std::string(12 << 20, 'x') + "\"}\n");
  const std::optional<std::string> answer = game.ReadLine();
  ASSERT_TRUE(answer.has_value()) << game.Stderr().substr(0, 2000);
  const json a = json::parse(*answer);
  EXPECT_EQ(a["ok"], false);
  EXPECT_NE(a["error"].get<std::string>().find("longer than the limit"), std::string::npos) << a;
  EXPECT_EQ(game.State(), before) << "the long line changed nothing";
  EXPECT_EQ(game.CloseAndWait(), 0);
}

// A move of the wall clock out of the accepted range names the range and where the clock stays.
TEST(BadInput, AClockMoveOutOfRangeSaysTheRange) {
  NewGameDir dir("bad_clock");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  const json a = game.Send({{"cmd", "clock"}, {"advance", 7.5e9}});
  EXPECT_EQ(a["ok"], false);
  EXPECT_EQ(a["error"],
            "'advance' would move the wall clock outside the accepted range "
            "1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z; it stays at 2026-05-01T12:00:00.000Z");
}

// A hidden or unusable button is a known target: the answer is ok, says it was not clicked and
// why, and nothing happens.
TEST(BadInput, AButtonThatCannotBeClickedSaysWhyAndDoesNothing) {
  NewGameDir dir("bad_click");
  InProcessGame game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlay(game);
  const json before = game.State();
  // Row 0 exists even while the window is closed, so this is a refused click with a reason. Row
  // 999 in the table above does not exist and gets an error instead.
  const json a = game.Click("ShopWindow/row:0/btnBuy");  // the shop is closed
  EXPECT_EQ(a["clicked"], false);
  EXPECT_EQ(a["reason"], "hidden");
  const json after = game.State();
  // Compares the values a purchase would change, coins and cells, and then checks that the game is
  // still in play.
  EXPECT_EQ(after["coins"], before["coins"]);
  EXPECT_EQ(after["cells"], before["cells"]);
  EXPECT_EQ(after["state"], "GamePlayState");
}

}  // namespace
}  // namespace tbtest
