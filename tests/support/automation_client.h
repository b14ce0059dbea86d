// Test sessions of the game through its automation interface (docs/automation.md).
//
// Two ways to run one game, behind one interface (GameSession):
//  - AutomationProcess starts the built binary (TB_BINARY) with --headless --automation on a
//    data directory, writes one command per line to its standard input and reads one answer per
//    line from its standard output. Every read has a deadline, so a game that hangs fails the
//    test instead of hanging the run. Standard error (the game's log) goes to a file in the data
//    directory. Use it for what only a process shows: the answer stream, end of input, quitting.
//  - InProcessGame runs GameApp and AutomationDriver inside the test: the same commands and
//    answers, without a process, for the long scenarios.
//
// Both start on a data directory that the test owns (TempDir gives a fresh one and removes it
// afterwards) and may seed it first with a saved game (WriteSavedGame), the way a game saved on a
// device would be found. Helpers expect "ok":true and report the command and the answer through
// GoogleTest when it is not, so a scenario reads as a list of moves.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"

namespace app {
class AutomationDriver;
class GameApp;
}  // namespace app

namespace tbtest {

// The name a log id has in the automation `log` answer.
template <eng::LogIdEnum E>
std::string IdOf(E id) {
  return std::string(ToLogId(id).name);
}

using nlohmann::json;

// A fresh, empty directory under the system's temporary directory; removed with its contents
// when the object goes.
class TempDir {
 public:
  explicit TempDir(const std::string& tag);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// How a run starts: the --seed and --now of the command line.
struct RunOptions {
  std::uint64_t seed = 7;
  std::string now = "2026-05-01T12:00:00Z";
  // Extra "NAME=value" entries of a child process's environment (they replace inherited ones of
  // the same name); InProcessGame ignores them.
  std::vector<std::string> environment = {};
};

// The packed moment a save record stores (bit 63 set, UTC ticks of 100 ns since 0001-01-01),
// computed here independently of the game, for seeding saves and checking saved ones.
std::int64_t PackedMoment(const std::string& iso8601Utc);
// Seconds since 1970 of a packed moment.
double UnixSecondsOfPacked(std::int64_t packed);

// Writes DIR/preferences.json holding `record` as the JSON text under "MySettings" (and any
// other entries given), as the game would have left it.
void WriteSavedGame(const std::filesystem::path& dir, const json& record,
                    const json& otherEntries = json::object());
// The preference file as a tool reads it; null when absent or unreadable.
json ReadPreferences(const std::filesystem::path& dir);
// The record under "MySettings", parsed; null when absent.
json ReadSavedGame(const std::filesystem::path& dir);

class GameSession {
 public:
  virtual ~GameSession() = default;

  // One command, one answer, as is.
  virtual json Send(const json& command) = 0;

  // Sends and expects ok:true; a failure names the command and the answer.
  json Ok(const json& command);
  json Step(int frames = 1, double dt = 0.0);  // dt 0: the driver's default frame
  json Advance(double seconds, double dt = 0.0);
  // The state snapshot (the "state" member of the answer).
  json State();
  json Click(const std::string& target);
  // Clicks and expects "clicked": true.
  void ClickOk(const std::string& target);
  json Tap(const std::string& target);
  json Drag(const std::string& from, const std::string& to, int frames = 10);
  json Key(const std::string& key = "back");
  json App(const std::string& event);
  json Restart() { return App("restart"); }
  json Ads(json command);

  // Texts of the log entries from `since` on; `next` (if given) receives the seq to ask next.
  std::vector<std::string> LogSince(std::uint64_t since, std::uint64_t* next = nullptr);
  // Ids of the log entries from `since` on that carry one (see engine/log.h), oldest first.
  std::vector<std::string> LogIdsSince(std::uint64_t since);
  // How many log entries from `since` on carry this id.
  template <eng::LogIdEnum E>
  int CountLogged(std::uint64_t since, E id) {
    const std::vector<std::string> ids = LogIdsSince(since);
    return static_cast<int>(std::count(ids.begin(), ids.end(), IdOf(id)));
  }
  // The seq the next log entry will get.
  std::uint64_t LogMark();
  // Clips of the sounds played from `since` on.
  std::vector<std::string> SoundsSince(std::uint64_t since, std::uint64_t* next = nullptr);

  // Steps `step` frames at a time until `done(state)` holds or `maxSeconds` of game time have
  // passed; returns the last state read (test fails when the time runs out).
  template <class Pred>
  json StepUntil(Pred done, double maxSeconds, int step = 6);
};

// The game in a child process, spoken to through pipes.
class AutomationProcess final : public GameSession {
 public:
  // Starts the binary on `dataDir` (which must exist). `timeout` bounds every answer.
  AutomationProcess(const std::filesystem::path& dataDir, RunOptions options = {},
                    std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Closes the input and waits for the process (killing it only if it does not end in time).
  ~AutomationProcess() override;
  AutomationProcess(const AutomationProcess&) = delete;
  AutomationProcess& operator=(const AutomationProcess&) = delete;

  bool started() const { return pid_ > 0; }
  json Send(const json& command) override;
  // Writes one raw line (a newline is added) and returns the answer line as read, or nothing
  // when the process ended or the deadline passed.
  std::optional<std::string> SendRaw(const std::string& line);
  // Writes raw text without waiting for anything.
  void Write(const std::string& text);
  // Reads one answer line; nothing on end of output or timeout.
  std::optional<std::string> ReadLine();
  // Closes the game's standard input (end of input) and waits for its exit code; -1 when it did
  // not end in time (it is then killed) or was ended by a signal.
  int CloseAndWait();
  // Kills the game with SIGKILL at once (a crash or a power cut, as far as the game can tell)
  // and collects it; later commands get no answer.
  void Kill();
  // True when the process has ended by the signal SIGKILL (killed, by Kill or by itself).
  bool KilledBySigkill() const { return killed_; }
  // Everything the game wrote to standard error so far.
  std::string Stderr() const;
  // Output bytes that were not a whole line when the process ended.
  const std::string& leftover() const { return buffer_; }

 private:
  int WaitExit(std::chrono::milliseconds limit);

  std::filesystem::path stderrPath_;
  std::chrono::milliseconds timeout_;
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  int exitCode_ = -2;  // -2: not collected yet
  bool killed_ = false;
  std::string buffer_;
};

// The game inside the test process: GameApp plus AutomationDriver.
class InProcessGame final : public GameSession {
 public:
  explicit InProcessGame(const std::filesystem::path& dataDir, RunOptions options = {});
  ~InProcessGame() override;
  InProcessGame(const InProcessGame&) = delete;
  InProcessGame& operator=(const InProcessGame&) = delete;

  bool started() const { return started_; }
  json Send(const json& command) override;
  app::GameApp& game() { return *game_; }
  app::AutomationDriver& driver() { return *driver_; }

 private:
  std::unique_ptr<app::GameApp> game_;
  std::unique_ptr<app::AutomationDriver> driver_;
  bool started_ = false;
};

template <class Pred>
json GameSession::StepUntil(Pred done, double maxSeconds, int step) {
  json s = State();
  const double start = s.value("time", 0.0);
  while (!done(s)) {
    if (s.value("time", 0.0) - start > maxSeconds) {
      ADD_FAILURE() << "the awaited state did not come within " << maxSeconds
                    << " s of game time; last state: " << s.dump();
      return s;
    }
    Step(step);
    s = State();
  }
  return s;
}

}  // namespace tbtest
