// The game binary in a window, as a process: `--automation` without `--headless` steers the
// window (frames only on command, the screen at the window's size, screenshots), keeps handling
// the window's events while it waits for a command, and falls back to SDL's offscreen driver
// when there is no display; `--screenshot P --after S` writes one picture and ends.
// A wrong exit code prints the game's log: it says why, and in the sanitizer build it lets the
// rerun rule for a crash of the leak checker itself see one in the game's process too.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/automation_client.h"
#include "support/scenario_helpers.h"

// POSIX leaves it to the program to declare this; Environment walks it up to its null end.
extern char** environ;

namespace sdl_window_run_test {

using nlohmann::json;
namespace fs = std::filesystem;

// The game binary with pipes on its standard input and output; standard error goes to a file.
class Child {
 public:
  // Spawns args[0] with exactly `env` as its environment. A failed pipe or spawn leaves pid_ at
  // -1, which started() reports, so tests assert that before sending anything.
  Child(const std::vector<std::string>& args, const std::vector<std::string>& env,
        const fs::path& stderrFile) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // File actions run in the child in the order they are added, so the pipe ends must be copied
    // onto 0 and 1 before the originals are closed below.
    posix_spawn_file_actions_adddup2(&fa, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child must not keep in[1]: holding the write end of its own input, it would never see
    // end of input when CloseInput closes the parent's end.
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&fa, fd);
    // These arrays only borrow the strings' buffers, so `args` and `env` must outlive the spawn
    // call. Both arrays have to end in a null pointer.
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    // The parent gives up the child's ends. With out[1] still open here, reading would not report
    // end of output after the game exits.
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  // Closing the input first lets the game end by itself; only after 20 seconds is it killed, then
  // reaped so no zombie stays. The output pipe closes last, so the game can still write while it
  // shuts down.
  ~Child() {
    if (toChild_ >= 0) close(toChild_);
    if (pid_ > 0 && exit_ == -2) {
      if (Wait(std::chrono::seconds(20)) == -2) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
    if (fromChild_ >= 0) close(fromChild_);
  }

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // One command line out, one answer line back. Gives nullopt on a short write, end of output or
  // 60 seconds of silence; an answer that is not JSON comes back as a discarded value, since parse
  // is told not to throw.
  std::optional<json> Send(const json& command) {
    const std::string line = command.dump() + "\n";
    if (write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
      return std::nullopt;
    auto answer = ReadLine(std::chrono::seconds(60));
    if (!answer) return std::nullopt;
    return json::parse(*answer, nullptr, false);
  }
  // Returns one line without its newline and keeps the rest for the next call: after reading
  // "a\nb" it returns "a" and "b" waits in buffer_. The deadline is fixed on entry, so output
  // trickling in does not extend it.
  std::optional<std::string> ReadLine(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{fromChild_, POLLIN, 0};
      // A timeout or an interrupted poll both go round again, and the deadline check above decides
      // whether to give up.
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t n = read(fromChild_, chunk, sizeof chunk);
      // Zero means the game closed its output; an unfinished last line is not returned.
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  void CloseInput() {
    if (toChild_ >= 0) close(toChild_);
    // Marks the end as closed, so a second call or the destructor cannot close a descriptor number
    // that has been reused since.
    toChild_ = -1;
  }
  // The exit code; -2 while it runs past the limit, -1 when a signal ended it.
  int Wait(std::chrono::milliseconds limit) {
    // A process can be reaped only once, so the first result is kept and later calls, the
    // destructor's check included, rely on it.
    if (exit_ != -2) return exit_;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      // waitpid has no time limit of its own, hence the non-blocking call repeated every 20 ms.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exit_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -2;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
  // -2 means not reaped yet; it cannot clash with an exit code (0 to 255) or with the -1 for a
  // signal.
  int exit_ = -2;
  std::string buffer_;
};

// A file that cannot be opened reads as an empty string. It is also used on the log of a running
// game, where it gives what has been written so far.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The PNG's width and height from its header; {0,0} when it is not a PNG.
std::pair<int, int> PngSize(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  // The signature has "PNG" after its first byte. Width and height are the four-byte numbers at 16
  // and 20, so 24 bytes are the least needed.
  if (b.size() < 24 || std::memcmp(b.data() + 1, "PNG", 3) != 0) return {0, 0};
  // PNG stores numbers high byte first: 0, 0, 1, 14 gives 256 + 14 = 270.
  auto be = [&](int at) {
    return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
  };
  return {be(16), be(20)};
}

// This process's environment without the variables named, plus the ones given.
std::vector<std::string> Environment(const std::vector<std::string>& drop,
                                     const std::vector<std::string>& add) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string kv = *e;
    bool keep = true;
    // Matching only at the start and with the "=" drops exactly the named variable: "DISPLAY"
    // leaves WAYLAND_DISPLAY alone.
    for (const auto& d : drop) keep &= kv.rfind(d + "=", 0) != 0;
    if (keep) env.push_back(kv);
  }
  env.insert(env.end(), add.begin(), add.end());
  return env;
}

// The sanitizer settings of this process with the leak check at exit switched off.
std::string SanitizerOptionsWithoutLeakCheck() {
  const char* current = std::getenv("ASAN_OPTIONS");
  std::string options = current ? current : "";
  if (!options.empty()) options += ":";
  return "ASAN_OPTIONS=" + options + "detect_leaks=0";
}

// The binary's path comes first because Child uses argv[0] as the file to run.
std::vector<std::string> GameArgs(const fs::path& dir, std::vector<std::string> more) {
  std::vector<std::string> args = {TB_BINARY, "--data-dir", dir.string(), "--seed", "7"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(WindowRun, AutomationSteersTheWindowFrameByFrameAndTakesScreenshots) {
  tbtest::NewGameDir dir("winrun_auto");
  Child game(
      GameArgs(dir.path(), {"--automation", "--now", tbtest::kStartTime, "--window", "270x480"}),
      Environment({"SDL_VIDEODRIVER"}, {"SDL_VIDEODRIVER=offscreen"}), dir.path() / "stderr.txt");
  ASSERT_TRUE(game.started());
  auto a = game.Send({{"cmd", "step"}, {"frames", 90}});
  ASSERT_TRUE(a.has_value()) << ReadText(dir.path() / "stderr.txt");
  if (!a->value("ok", false) &&
      ReadText(dir.path() / "stderr.txt").find("OpenGL") != std::string::npos)
    GTEST_SKIP() << "no OpenGL 3.3 in this environment";
  EXPECT_EQ((*a)["frames"], 90);
  EXPECT_EQ((*a)["frame"], 90) << "frames run only on command";

  const fs::path shot = dir.path() / "shot.png";
  a = game.Send({{"cmd", "screenshot"}, {"path", shot.string()}});
  ASSERT_TRUE(a.has_value());
  EXPECT_TRUE(a->value("ok", false)) << a->dump();
  EXPECT_EQ((*a)["width"], 270);
  EXPECT_EQ((*a)["height"], 480);
  EXPECT_EQ(PngSize(shot), std::make_pair(270, 480));

  // Targets are window pixels: the buy button is clicked through the 270 × 480 layout.
  a = game.Send({{"cmd", "click"}, {"target", "btnBuyRocket"}});
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ((*a)["clicked"], true) << a->dump();
  a = game.Send({{"cmd", "state"}});
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ((*a)["state"]["frame"], 92);

  a = game.Send({{"cmd", "quit"}});
  ASSERT_TRUE(a.has_value());
  EXPECT_TRUE(a->value("ok", false));
  EXPECT_EQ(game.Wait(std::chrono::seconds(30)), 0)
      << ReadText(dir.path() / "stderr.txt");
  const std::string log = ReadText(dir.path() / "stderr.txt");
  EXPECT_NE(log.find("WINDOW: 270x480"), std::string::npos) << log;
}

// SDL turns SIGTERM into a quit event; it is seen while the driver waits for a command, so
// reading commands never keeps the window from answering.
TEST(WindowRun, TheWindowsEventsArriveWhileNoCommandComes) {
  tbtest::NewGameDir dir("winrun_idle");
  // In the sanitizer build the leak checker stays out of this one game: on the CI host its own
  // tracer thread died at this process's exit after the SIGTERM on every run, reruns included
  // (it never did on a developer's machine). The same shutdown is leak-checked in the
  // quit-command case above.
  Child game(GameArgs(dir.path(), {"--automation", "--now", tbtest::kStartTime}),
             Environment({"SDL_VIDEODRIVER", "ASAN_OPTIONS"},
                         {"SDL_VIDEODRIVER=offscreen", SanitizerOptionsWithoutLeakCheck()}),
             dir.path() / "stderr.txt");
  ASSERT_TRUE(game.started());
  auto a = game.Send({{"cmd", "step"}, {"frames", 60}});
  ASSERT_TRUE(a.has_value());
  if (!a->value("ok", false)) GTEST_SKIP() << "no window here: " << a->dump();
  // The wall clock moves without a frame, so only a save made on the way out carries the time.
  a = game.Send({{"cmd", "clock"}, {"advance", 100}});
  ASSERT_TRUE(a.has_value());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // nothing written meanwhile
  kill(game.pid(), SIGTERM);
  EXPECT_EQ(game.Wait(std::chrono::seconds(30)), 0)
      << "the input is still open\n" << ReadText(dir.path() / "stderr.txt");
  const json saved = tbtest::ReadSavedGame(dir.path());
  ASSERT_TRUE(saved.is_object());
  EXPECT_GE(tbtest::UnixSecondsOfPacked(saved["lastTimeSaved"].get<std::int64_t>()),
            tbtest::UnixSecondsOfPacked(tbtest::PackedMoment(tbtest::kStartTime)) + 100)
      << "it saved on the way out";
}

TEST(WindowRun, WithoutADisplayTheAutomationUsesTheOffscreenDriver) {
  tbtest::NewGameDir dir("winrun_nodisplay");
  Child game(GameArgs(dir.path(), {"--automation"}),
             Environment({"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}, {}),
             dir.path() / "stderr.txt");
  ASSERT_TRUE(game.started());
  auto a = game.Send({{"cmd", "step"}, {"frames", 2}});
  ASSERT_TRUE(a.has_value()) << ReadText(dir.path() / "stderr.txt");
  const std::string log = ReadText(dir.path() / "stderr.txt");
  if (log.find("offscreen") == std::string::npos)
    GTEST_SKIP() << "a video driver other than offscreen opened a window here";
  EXPECT_TRUE(a->value("ok", false)) << a->dump();
  a = game.Send({{"cmd", "screenshot"}, {"path", (dir.path() / "x.png").string()}});
  ASSERT_TRUE(a.has_value());
  EXPECT_TRUE(a->value("ok", false)) << a->dump();
  game.CloseInput();  // end of input quits the game
  EXPECT_EQ(game.Wait(std::chrono::seconds(30)), 0)
      << ReadText(dir.path() / "stderr.txt");
}

TEST(WindowRun, AScreenshotAfterSomeSecondsIsWrittenAndTheGameEnds) {
  tbtest::NewGameDir dir("winrun_shot");
  const fs::path shot = dir.path() / "after.png";
  const fs::path logFile = dir.path() / "log.txt";
  Child game(
      GameArgs(dir.path(),
               {"--screenshot", shot.string(), "--after", "0.5", "--log-file", logFile.string()}),
      Environment({"SDL_VIDEODRIVER"}, {"SDL_VIDEODRIVER=offscreen"}), dir.path() / "stderr.txt");
  ASSERT_TRUE(game.started());
  game.CloseInput();
  // No automation here: the game has to finish on its own, and still running after 60 seconds
  // gives -2, which fails the check below.
  const int code = game.Wait(std::chrono::seconds(60));
  const std::string log = ReadText(dir.path() / "stderr.txt") + ReadText(logFile);
  if (code != 0 && log.find("cannot open the game window") != std::string::npos)
    GTEST_SKIP() << "no window here";
  EXPECT_EQ(code, 0) << log;
  // No --window was passed, so this is the size the game picks itself.
  EXPECT_EQ(PngSize(shot), std::make_pair(540, 960));
  EXPECT_NE(log.find("APP: screenshot written to"), std::string::npos) << log;
}

}  // namespace
