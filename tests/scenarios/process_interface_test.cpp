// The automation interface as a process: `tallowbeacon --headless --automation` spoken to
// through its standard input and output. Standard output carries exactly one JSON answer per
// command and nothing else (the log goes to standard error); malformed lines are answered, not
// fatal; "quit", the back key while playing and the end of input all end the game the way
// quitting does, saving it, and the next run loads what was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/battlefield/battlefield_log_ids.h"
#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {
namespace process_interface_test {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

bool LogHas(const std::string& stderrText, const std::string& needle) {
  return stderrText.find(needle) != std::string::npos;
}

// The rocket on pad 0 fires for a few seconds: hits pay coins that no save has recorded yet.
json PlayAWhile(GameSession& game) {
  WaitForPlay(game);
  game.ClickOk("btnBuyRocket");
  game.Drag("cell:0", "pad:0", 20);
  game.Advance(8.0);
  return game.State();
}

// Each line keeps its id through the pipe; a line without one has no "id" at all.
TEST(ProcessInterface, TheLogAnswerCarriesTheStableIdOfEachLineThatHasOne) {
  NewGameDir dir("process_log_ids");
  AutomationProcess game(dir.path());
  ASSERT_TRUE(game.started());
  WaitForPlay(game);
  const json a = game.Send(json{{"cmd", "log"}, {"since", 0}});
  std::vector<std::string> loaded, plain;
  for (const json& e : a["entries"]) {
    const std::string text = e["text"];
    if (text == "CASTLE MANAGER: Init Level Loaded 0") loaded.push_back(e.value("id", "none"));
    if (text.rfind("Tallow Beacon ", 0) == 0) plain.push_back(e.value("id", "none"));
  }
  EXPECT_EQ(loaded, std::vector<std::string>{IdOf(game::CastleLog::InitLevelLoaded)}) << a.dump();
  EXPECT_EQ(plain, std::vector<std::string>{"none"}) << a.dump();
}

TEST(ProcessInterface, StandardOutputCarriesOneAnswerPerCommandAndNothingElse) {
  NewGameDir dir("process_answers");
  AutomationProcess game(dir.path());
  ASSERT_TRUE(game.started());
  // A mix of commands that make the game log a lot (start-up, purchases, launches, hits, saves)
  // and lines that are not commands at all.
  const std::vector<std::string> lines = {
      R"({"cmd":"step","frames":120})",
      R"({"cmd":"click","target":"btnBuyRocket"})",
      R"({"cmd":"drag","from":"cell:0","to":"pad:0","frames":20})",
      R"({"cmd":"advance","seconds":6})",
      "this is not JSON",
      R"({"cmd":"no-such-command"})",
      R"([1,2,3])",
      R"({"cmd":"click","target":"NoSuchButton"})",
      R"({"cmd":"log","since":0})",
      R"({"cmd":"state"})",
      "{\"cmd\":\"step\"}\r",  // a line ended the DOS way
  };
  const std::vector<bool> okExpected = {true,  true,  true, true, false, false,
                                        false, false, true, true, true};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::optional<std::string> answer = game.SendRaw(lines[i]);
    ASSERT_TRUE(answer.has_value()) << "no answer to " << lines[i];
    const json a = json::parse(*answer, nullptr, false);
    ASSERT_TRUE(a.is_object()) << "not a JSON object: " << *answer;
    ASSERT_TRUE(a.contains("ok") && a["ok"].is_boolean()) << *answer;
    EXPECT_EQ(a["ok"].get<bool>(), okExpected[i]) << lines[i] << " -> " << *answer;
    if (!okExpected[i]) {
      EXPECT_TRUE(a["error"].is_string() && !a["error"].get<std::string>().empty()) << *answer;
    }
  }
  // Blank lines are no commands and get no answer: the next answer belongs to the next command.
  game.Write("\n   \n\t\n");
  const json a = game.Send(json{{"cmd", "step"}, {"frames", 3}});
  EXPECT_EQ(a["frames"], 3) << a.dump();

  EXPECT_EQ(game.CloseAndWait(), 0);
  EXPECT_EQ(game.leftover(), "") << "stray output after the last answer";
  const std::string err = game.Stderr();
  EXPECT_TRUE(LogHas(err, "new rocket: 0, DPS: 0")) << "the log went to standard error";
  EXPECT_TRUE(LogHas(err, "LAUNCHER: Launch!"));
}

TEST(ProcessInterface, EndOfInputSavesAndTheNextRunLoadsIt) {
  NewGameDir dir("process_eof");
  json played;
  {
    AutomationProcess game(dir.path());
    ASSERT_TRUE(game.started());
    played = PlayAWhile(game);
    EXPECT_EQ(game.CloseAndWait(), 0);
    const std::vector<std::string> log = Lines(game.Stderr());
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), "[I] quit");
    EXPECT_FLOAT_EQ(LoggedNumber({log[log.size() - 2]}, "[I] save coins: "),
                    played["coins"].get<float>());
  }
  const json saved = ReadSavedGame(dir.path());
  ASSERT_TRUE(saved.is_object());
  EXPECT_FLOAT_EQ(saved["Coins"].get<float>(), played["coins"].get<float>());
  EXPECT_EQ(saved["CellRocket"], played["cells"]);

  // Half a minute later: the next run loads it (too short an absence for an offline offer).
  AutomationProcess next(dir.path(), RunOptions{7, "2026-05-01T12:00:40Z"});
  ASSERT_TRUE(next.started());
  const json s = WaitForPlay(next);
  EXPECT_EQ(s["coins"], played["coins"]);
  EXPECT_EQ(s["cells"], played["cells"]);
  EXPECT_EQ(s["cellPads"], played["cellPads"]);
  EXPECT_TRUE(LogHas(next.Stderr(), "loaded; coins: "));
}

// One game per data folder: a second process on a folder in use says so in one line and ends
// with an error, touching nothing; once the first has ended, the folder is free again.
TEST(ProcessInterface, ASecondGameOnTheSameDataFolderRefusesToStart) {
  NewGameDir dir("process_lock");
  AutomationProcess first(dir.path());
  ASSERT_TRUE(first.started());
  const json played = PlayAWhile(first);
  const json savedBefore = ReadPreferences(dir.path());
  {
    AutomationProcess second(dir.path());
    ASSERT_TRUE(second.started());
    EXPECT_FALSE(second.ReadLine().has_value()) << "no answer: the second game never ran";
    EXPECT_EQ(second.CloseAndWait(), 3);
    const std::vector<std::string> log = Lines(second.Stderr());
    const auto said = std::count_if(log.begin(), log.end(), [](const std::string& l) {
      return l.find("another game is already running on the data folder") != std::string::npos;
    });
    EXPECT_EQ(said, 1) << second.Stderr();
    EXPECT_FALSE(LogHas(second.Stderr(), "save coins"));
  }
  EXPECT_EQ(ReadPreferences(dir.path()), savedBefore) << "the second game wrote nothing";
  EXPECT_EQ(first.State()["coins"], played["coins"]) << "the first game plays on";
  EXPECT_EQ(first.CloseAndWait(), 0);

  AutomationProcess next(dir.path());
  ASSERT_TRUE(next.started());
  EXPECT_EQ(WaitForPlay(next)["coins"], played["coins"]) << "the folder is free once it ended";
}

TEST(ProcessInterface, QuitCommandSavesAndEndsTheProcess) {
  NewGameDir dir("process_quit");
  AutomationProcess game(dir.path());
  ASSERT_TRUE(game.started());
  const json played = PlayAWhile(game);
  const json a = game.Send(json{{"cmd", "quit"}});
  EXPECT_EQ(a, (json{{"ok", true}}));
  // The game ends by itself, with its input still open.
  EXPECT_FALSE(game.ReadLine().has_value());
  EXPECT_EQ(game.CloseAndWait(), 0);
  EXPECT_FLOAT_EQ(ReadSavedGame(dir.path())["Coins"].get<float>(), played["coins"].get<float>());
}

TEST(ProcessInterface, TheBackKeyWhilePlayingQuitsTheGame) {
  NewGameDir dir("process_back");
  AutomationProcess game(dir.path());
  ASSERT_TRUE(game.started());
  const json played = PlayAWhile(game);
  const json a = game.Send(json{{"cmd", "key"}, {"key", "back"}});
  EXPECT_EQ(a["ok"], true);
  EXPECT_EQ(a["quit"], true) << a.dump();
  EXPECT_FALSE(game.ReadLine().has_value()) << "the process ends after its last answer";
  EXPECT_EQ(game.CloseAndWait(), 0);
  const std::string err = game.Stderr();
  EXPECT_EQ(Lines(err).back(), "[I] quit");
  // Saved as on any quit: the coins of the last hits are kept.
  EXPECT_GE(ReadSavedGame(dir.path())["Coins"].get<float>(), played["coins"].get<float>());
}

TEST(ProcessInterface, RestartStartsAFreshGameOnTheSameData) {
  NewGameDir dir("process_restart");
  AutomationProcess game(dir.path());
  ASSERT_TRUE(game.started());
  const json played = PlayAWhile(game);
  game.Restart();
  const json s = WaitForPlay(game);
  EXPECT_EQ(s["coins"], played["coins"]);
  EXPECT_EQ(s["cells"], played["cells"]);
  EXPECT_EQ(s["castle"]["phaseHp"], played["castle"]["phaseHp"]);
  EXPECT_LT(s["frame"].get<int>(), played["frame"].get<int>()) << "a new engine counts afresh";
  EXPECT_EQ(s["wallClock"].get<std::string>() >= played["wallClock"].get<std::string>(), true)
      << "the wall clock carries on";
  const std::string err = game.Stderr();
  const auto quit = err.find("[I] quit");
  ASSERT_NE(quit, std::string::npos);
  EXPECT_NE(err.find("[I] loaded; coins: ", quit), std::string::npos)
      << "the fresh start loads what the quit saved";
  EXPECT_EQ(game.CloseAndWait(), 0);
}

}  // namespace
}  // namespace tbtest
