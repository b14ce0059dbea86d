/*
 * Drives the game from tests by sending JSON commands and parsing JSON answers, over two pipes to
 * a forked child or by direct calls into a driver in the same process. Each GameSession helper
 * builds a command and passes it through Ok to the virtual Send, so scenarios run unchanged over
 * both. A child's answers are paired with commands by order alone, so each answer must be read
 * before the next command is sent. Saved games are plain files in the data directory and belong
 * there before a game starts on it.
 */
#include "support/automation_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/app_options.h"
#include "app/automation_driver.h"
#include "app/game_app.h"
#include "engine/clock.h"
#include "engine/log.h"

namespace tbtest {

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 0001-01-01 to 1970-01-01
constexpr std::uint64_t kLocalKindBit = std::uint64_t{1} << 63;

// Shared by TempDir and the stderr log names. It is unique within one process; a forked child
// inherits the value but has another pid, which TempDir puts in its names too.
std::atomic<int> g_counter{0};

// Has to run before the first write to a child. The static makes it happen once, and the setting
// holds for the whole process: a write to a closed pipe then fails with EPIPE, on which Write
// gives up.
void IgnoreBrokenPipes() {
  // A game that died must fail the test through its missing answer, not kill the test runner.
  static const bool once = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)once;
}

std::string Tail(const std::string& text, std::size_t n) {
  return text.size() <= n ? text : "..." + text.substr(text.size() - n);
}

}  // namespace

// ---- directories and saved games ----

TempDir::TempDir(const std::string& tag) {
  path_ = fs::temp_directory_path() /
          ("tb_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(g_counter++));
  std::error_code ec;
  // A directory left by an earlier process with the same pid and counter would not be empty, so it
  // goes first. Failure here is ignored, while create_directories throws.
  fs::remove_all(path_, ec);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::int64_t PackedMoment(const std::string& iso8601Utc) {
  eng::WallTime t;
  if (!eng::ParseIso8601(iso8601Utc.c_str(), t)) {
    ADD_FAILURE() << "not an ISO-8601 time: " << iso8601Utc;
    return 0;
  }
  const std::int64_t ns = t.time_since_epoch().count();
  // One tick is 100 ns, so 1,000,000,000 ns after 1970 adds 10,000,000 ticks; anything below a
  // tick is cut off.
  const std::int64_t ticks = kUnixEpochTicks + ns / 100;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalKindBit);
}

double UnixSecondsOfPacked(std::int64_t packed) {
  // Clears bits 62 and 63, not only the one PackedMoment sets, leaving the bare tick count. The
  // epoch is then subtracted as integers, because a count near 6.3e17 is past 2^53 and a double
  // would round it to a multiple of 128.
  const std::uint64_t bits = static_cast<std::uint64_t>(packed) & ~(std::uint64_t{3} << 62);
  return static_cast<double>(static_cast<std::int64_t>(bits) - kUnixEpochTicks) /
         static_cast<double>(kTicksPerSecond);
}

void WriteSavedGame(const fs::path& dir, const json& record, const json& otherEntries) {
  json prefs = otherEntries.is_object() ? otherEntries : json::object();
  // The record is stored as a string holding JSON, not as a nested object, so ReadSavedGame has to
  // parse twice.
  prefs["MySettings"] = record.dump();
  std::ofstream out(dir / "preferences.json", std::ios::trunc);
  out << prefs.dump(2) << "\n";
  ASSERT_TRUE(out.good()) << "cannot write " << (dir / "preferences.json");
}

json ReadPreferences(const fs::path& dir) {
  std::ifstream in(dir / "preferences.json");
  if (!in) return nullptr;
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
}

json ReadSavedGame(const fs::path& dir) {
  const json prefs = ReadPreferences(dir);
  // is_object is false both for null, when there is no file, and for the discarded value a failed
  // parse gives, so either ends here.
  if (!prefs.is_object() || !prefs.contains("MySettings") || !prefs["MySettings"].is_string())
    return nullptr;
  return json::parse(prefs["MySettings"].get<std::string>(), nullptr, false);
}

// ---- the session helpers ----

json GameSession::Ok(const json& command) {
  json answer = Send(command);
  EXPECT_EQ(answer.value("ok", false), true)
      << "command " << command.dump() << " answered " << answer.dump();
  return answer;
}

json GameSession::Step(int frames, double dt) {
  json c{{"cmd", "step"}, {"frames", frames}};
  if (dt > 0) c["dt"] = dt;
  return Ok(c);
}

json GameSession::Advance(double seconds, double dt) {
  json c{{"cmd", "advance"}, {"seconds", seconds}};
  if (dt > 0) c["dt"] = dt;
  return Ok(c);
}

json GameSession::State() {
  json a = Ok(json{{"cmd", "state"}});
  return a.contains("state") ? a["state"] : json(nullptr);
}

json GameSession::Click(const std::string& target) {
  return Ok(json{{"cmd", "click"}, {"target", target}});
}

void GameSession::ClickOk(const std::string& target) {
  const json a = Click(target);
  EXPECT_EQ(a.value("clicked", false), true) << "click on " << target << ": " << a.dump();
}

json GameSession::Tap(const std::string& target) {
  return Ok(json{{"cmd", "tap"}, {"target", target}});
}

json GameSession::Drag(const std::string& from, const std::string& to, int frames) {
  return Ok(json{{"cmd", "drag"}, {"from", from}, {"to", to}, {"frames", frames}});
}

json GameSession::Key(const std::string& key) {
  return Ok(json{{"cmd", "key"}, {"key", key}});
}

json GameSession::App(const std::string& event) {
  return Ok(json{{"cmd", "app"}, {"event", event}});
}

json GameSession::Ads(json command) {
  command["cmd"] = "ads";
  return Ok(command);
}

std::vector<std::string> GameSession::LogSince(std::uint64_t since, std::uint64_t* next) {
  const json a = Ok(json{{"cmd", "log"}, {"since", since}});
  std::vector<std::string> texts;
  for (const json& e : a.value("entries", json::array()))
    texts.push_back(e.value("text", std::string()));
  // Without a "next" in the answer the caller gets its own `since` back and so asks from the same
  // place again.
  if (next) *next = a.value("next", since);
  return texts;
}

std::vector<std::string> GameSession::LogIdsSince(std::uint64_t since) {
  const json a = Ok(json{{"cmd", "log"}, {"since", since}});
  std::vector<std::string> ids;
  for (const json& e : a.value("entries", json::array()))
    if (e.contains("id")) ids.push_back(e.value("id", std::string()));
  return ids;
}

std::uint64_t GameSession::LogMark() {
  // Asking from the far end returns no entries and the seq to ask from next.
  const json a = Ok(json{{"cmd", "log"}, {"since", std::numeric_limits<std::int64_t>::max()}});
  return a.value("next", std::uint64_t{0});
}

std::vector<std::string> GameSession::SoundsSince(std::uint64_t since, std::uint64_t* next) {
  const json a = Ok(json{{"cmd", "sounds"}, {"since", since}});
  std::vector<std::string> clips;
  for (const json& e : a.value("sounds", json::array()))
    clips.push_back(e.value("clip", std::string()));
  if (next) *next = a.value("next", since);
  return clips;
}

// ---- the game in a child process ----

AutomationProcess::AutomationProcess(const fs::path& dataDir, RunOptions options,
                                     std::chrono::milliseconds timeout)
    : timeout_(timeout) {
  IgnoreBrokenPipes();
  stderrPath_ = dataDir / ("stderr-" + std::to_string(g_counter++) + ".log");
  // Everything the child needs is made before fork: after it only async-signal-safe calls run.
  const std::vector<std::string> args = {TB_BINARY,
                                         "--headless",
                                         "--automation",
                                         "--data-dir",
                                         dataDir.string(),
                                         "--seed",
                                         std::to_string(options.seed),
                                         "--now",
                                         options.now};
  // The pointers lead into args, which must therefore stay alive and unchanged until execve. The
  // trailing null ends the list.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // An inherited entry is dropped when an extra one has the same name: "LANG=C" in the options
    // removes an inherited "LANG=en_US". Names are compared whole, up to the first '='.
    for (const std::string& extra : options.environment)
      replaced = replaced || extra.substr(0, extra.find('=')) == name;
    if (!replaced) env.push_back(entry);
  }
  for (const std::string& extra : options.environment) env.push_back(extra);
  // Pointers are taken only now that env is complete, since a later push_back could move its
  // strings and leave them dangling.
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  // Close-on-exec keeps these ends out of other games started meanwhile. A stray copy of the write
  // end would hold a game's input open, and CloseAndWait could not signal end of input.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return;
  }
  const int err = ::open(stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (err < 0) {
    ADD_FAILURE() << "cannot open " << stderrPath_ << ": " << std::strerror(errno);
    return;
  }
  const pid_t pid = ::fork();
  // The child leaves through _exit so that it runs none of the test runner's exit handlers. Code
  // 126 means the redirection failed, 127 that the binary could not be executed.
  if (pid == 0) {
    // dup2 clears close-on-exec on the three standard descriptors only.
    if (::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err);
  // The parent has dropped its copies of the child's ends by now. With out[1] still open here,
  // ReadLine would never see end of output after the game ended.
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    ::close(in[1]);
    ::close(out[0]);
    return;
  }
  // Set only on full success. Until then pid_ and both descriptors are -1, on which Write does
  // nothing, ReadLine returns nothing and WaitExit returns -1.
  pid_ = pid;
  toChild_ = in[1];
  fromChild_ = out[0];
}

AutomationProcess::~AutomationProcess() {
  if (pid_ > 0 && exitCode_ == -2) CloseAndWait();
  if (toChild_ >= 0) ::close(toChild_);
  if (fromChild_ >= 0) ::close(fromChild_);
}

void AutomationProcess::Write(const std::string& text) {
  std::size_t done = 0;
  while (toChild_ >= 0 && done < text.size()) {
    const ssize_t n = ::write(toChild_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the game closed its input (it ended); the read will tell
    done += static_cast<std::size_t>(n);
  }
}

std::optional<std::string> AutomationProcess::ReadLine() {
  // One deadline covers the whole line, so output that trickles in without a newline cannot
  // stretch the wait.
  const auto deadline = std::chrono::steady_clock::now() + timeout_;
  for (;;) {
    // The buffer is searched before anything else, so lines already received are handed out even
    // after the pipe has closed. With "a\nb\n" buffered this returns "a" and keeps "b\n" for the
    // next call.
    const auto nl = buffer_.find('\n');
    if (nl != std::string::npos) {
      std::string line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return line;
    }
    if (fromChild_ < 0) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A negative timeout would make poll wait without limit, so time used up must stop here.
    if (left.count() <= 0) return std::nullopt;
    pollfd p{fromChild_, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return std::nullopt;
    char chunk[65536];
    const ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fromChild_);
      fromChild_ = -1;
      continue;  // what is buffered without a newline stays in leftover()
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> AutomationProcess::SendRaw(const std::string& line) {
  Write(line + "\n");
  return ReadLine();
}

json AutomationProcess::Send(const json& command) {
  const std::string line = command.dump();
  const std::optional<std::string> answer = SendRaw(line);
  if (!answer) {
    ADD_FAILURE() << "no answer to " << line << " within " << timeout_.count()
                  << " ms; the game's log ends with:\n"
                  << Tail(Stderr(), 3000);
    // An object shaped like a refused answer, so the helpers can go on reading members from it.
    return json{{"ok", false}, {"error", "no answer"}};
  }
  json parsed = json::parse(*answer, nullptr, false);
  if (parsed.is_discarded()) {
    ADD_FAILURE() << "answer to " << line << " is not JSON: " << *answer;
    return json{{"ok", false}, {"error", "answer is not JSON"}};
  }
  return parsed;
}

void AutomationProcess::Kill() {
  if (pid_ <= 0 || exitCode_ != -2) return;
  ::kill(pid_, SIGKILL);
  WaitExit(std::chrono::seconds(30));
}

int AutomationProcess::WaitExit(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return -1;
  // A process can be collected only once, and its pid may be reused afterwards, so the stored code
  // answers later calls.
  if (exitCode_ != -2) return exitCode_;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    // waitpid has no time limit of its own, so it is polled without blocking every 5 ms.
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) break;
    if (r < 0 && errno != EINTR) {
      exitCode_ = -1;
      return exitCode_;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the game did not end within " << limit.count() << " ms; killing it";
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      exitCode_ = -1;
      return exitCode_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Exit codes are 0 to 255, so -1 for a signal and -2 for not collected cannot be mistaken for
  // one.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  killed_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return exitCode_;
}

int AutomationProcess::CloseAndWait() {
  if (toChild_ >= 0) {
    ::close(toChild_);
    toChild_ = -1;
  }
  return WaitExit(timeout_);
}

std::string AutomationProcess::Stderr() const {
  std::ifstream in(stderrPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- the game inside the test process ----

InProcessGame::InProcessGame(const fs::path& dataDir, RunOptions options) {
  eng::Log::SetStderr(false);
  app::AppOptions o;
  o.headless = true;
  o.automation = true;
  o.dataDir = dataDir.string();
  o.seed = options.seed;
  o.seedGiven = true;
  o.now = options.now;
  game_ = std::make_unique<app::GameApp>(o);
  started_ = game_->Start();
  EXPECT_TRUE(started_) << "the game did not start on " << dataDir;
  driver_ = std::make_unique<app::AutomationDriver>(*game_);
}

InProcessGame::~InProcessGame() {
  // The driver was built on the game, so it goes first.
  driver_.reset();
  game_.reset();
}

json InProcessGame::Send(const json& command) {
  // Through the text form both ways, exactly as the process interface would carry it.
  return json::parse(
      driver_->HandleLine(command.dump()).dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace tbtest
