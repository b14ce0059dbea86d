/*
 * Turns the command line into one run of the game and its exit code. Options are parsed and
 * checked first, then logging is set up, then the data folder is found and locked, and only then
 * does a game start. From there control goes to the automation loop, the headless loop or the
 * window run. The order matters: a bad option or a version request ends before any folder is
 * created or locked.
 */
#include "app/app_main.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "app/app_log_ids.h"
#include "app/app_options.h"
#include "app/app_version.h"
#include "app/automation_driver.h"
#include "app/data_dir_lock.h"
#include "app/game_app.h"
#include "app/window_run.h"
#include "engine/log.h"

#ifdef TB_WINDOW_BUILD_NAME
#include <unistd.h>

#include <filesystem>
#endif

namespace app {
namespace {

#ifdef TB_WINDOW_BUILD_NAME
// This build has no window: a window run continues as the window build in the same folder, in
// this same process (exec), with the same arguments. Returns only when that cannot start.
int ContinueAsWindowBuild(char** argv) {
  // The window build is looked for beside the running program, not in the current directory, so
  // the game can be started from anywhere.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::filesystem::path window = self.parent_path() / TB_WINDOW_BUILD_NAME;
  // On success execv does not return, so everything below it is the failure path. When the
  // program's own path could not be read, nothing is started and `ec` holds the reason instead of
  // errno.
  if (!ec) ::execv(window.c_str(), argv);
  std::cerr << "The window build " << window << " could not be started ("
            << (ec ? ec.message() : std::strerror(errno))
            << "); --headless runs the game without a window\n";
  return 1;
}
#endif

// Sets the size only when the whole check passes, with each side from 64 to 16384. "540x960" gives
// three conversions: 540, 'x' and 960. "540 x 960" is refused, as the space is taken for the
// separator and no number follows it.
bool ParseWindowSize(const std::string& text, AppOptions& options) {
  int w = 0, h = 0;
  char x = 0;
  if (std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 64 ||
      h < 64 || w > 16384 || h > 16384)
    return false;
  options.windowWidth = w;
  options.windowHeight = h;
  options.windowGiven = true;
  return true;
}

// Headless without automation: the game runs at real-time pace until it quits.
int RunHeadless(GameApp& game) {
  using clock = std::chrono::steady_clock;
  // One sixtieth of a second, rounded to whole microseconds.
  const auto frame = std::chrono::microseconds(16667);
  auto next = clock::now();
  while (!game.quitRequested()) {
    game.Step(1.0f / 60.0f);
    // The deadline moves on from the previous deadline, not from the present time, so sleep errors
    // do not add up. After a slow frame the next deadlines may already have passed, and the loop
    // runs without sleeping until it has caught up.
    next += frame;
    std::this_thread::sleep_until(next);
  }
  game.Quit();
  return 0;
}

}  // namespace

int RunMain(int argc, char** argv) {
  CLI::App cli{"Tallow Beacon - an idle merge game of rockets and castles"};
  AppOptions options;
  bool version = false;
  std::string window;
  cli.add_flag("--version", version, "Print the version and exit");
  cli.add_flag("--headless", options.headless, "Run without a window or sound device");
  cli.add_flag("--automation", options.automation,
               "Read JSON commands on stdin, answer on stdout (see docs/automation.md)");
  cli.add_option("--data-dir", options.dataDir, "Where saves and logs are kept");
  cli.add_option("--resources", options.resourceDir, "Where the game's data resources are");
  cli.add_option("--seed", options.seed, "Seed of every random choice");
  cli.add_option("--now", options.now, "Wall clock at start (ISO-8601, 1970 to 2199; headless runs)");
  cli.add_option("--log-file", options.logFile, "Also write the log to this file");
  cli.add_flag("--dev", options.dev, "Development mode: emulated safe areas and developer keys");
  cli.add_option("--window", window, "Window size, WxH (default: the last one, or 540x960)");
  cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 toggles)");
  cli.add_option("--screenshot", options.screenshotPath, "Take one PNG screenshot and exit");
  cli.add_option("--after", options.screenshotAfter, "Seconds before --screenshot (default 1)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for --help; exit() prints the help or the error and returns the matching
    // code.
    return cli.exit(e);
  }
  if (!window.empty() && !ParseWindowSize(window, options)) {
    std::cerr << "--window expects WxH, for example 540x960\n";
    // Exit codes tell the failures apart: 2 for a bad window size, 3 for a data folder that could
    // not be locked, 1 for a folder or game that could not be started.
    return 2;
  }
#ifdef TB_WINDOW_BUILD_NAME
  // Done before the log file is opened and the folder locked, so this process holds neither when
  // the other build takes its place. --version is answered here without a window.
  if (!options.headless && !version) return ContinueAsWindowBuild(argv);
#endif
  if (options.automation) eng::Log::SetStderr(true);  // answers own stdout; logs never go there
  if (!options.logFile.empty()) eng::Log::OpenFile(options.logFile);
  // Comes after both log settings, so this first line reaches stderr and the file when they are
  // on.
  eng::Log::Info(std::string("Tallow Beacon ") + TB_VERSION);
  if (version) {
    // The number the settings window shows.
    const eng::Application defaults;
    std::cout << "tallowbeacon "
              << PlayerVersion(TB_VERSION,
                               options.resourceDir.empty() ? defaults.resourceDir
                                                           : options.resourceDir,
                               defaults.isDebugBuild)
              << "\n";
    return 0;
  }
  // Held until the process ends: saves, purchases and logs of one folder have one writer.
  DataDirLock lock;
  // Creates the folder, so it has to come before the lock.
  const std::string dataDir = ResolveDataDir(options);
  std::string lockError;
  if (dataDir.empty()) return 1;
  if (!lock.Acquire(dataDir, lockError)) {
    eng::Log::Error(AppLog::DataDirLocked, "APP: " + lockError);
    return 3;
  }
  if (options.headless) {
    // Lives in an inner scope, so the game is destroyed before the lock is released.
    GameApp game(options);
    if (!game.Start()) return 1;
    return options.automation ? RunAutomation(game, std::cin, std::cout) : RunHeadless(game);
  }
  return RunWindow(options);
}

}  // namespace app
