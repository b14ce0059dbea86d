// Fuzz target: one automation line, as tools and tests send them. One game runs for the whole
// fuzzing session (starting one per input would cost more than the line); each input is one
// line for its driver. A line may only be answered, never crash the game, and the answer is
// always one JSON object with "ok". Lines that ask for long runs of frames are skipped: they
// are slow, not wrong, and would only starve the fuzzer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/automation_driver.h"
#include "app/game_app.h"
#include "engine/json_limits.h"
#include "engine/log.h"

namespace {

// Plain pointers, never freed at exit: an engine must go before the thread-local parts it
// uses, which exit handlers and static destructors would outlive.
std::string g_dir;
app::GameApp* g_game = nullptr;
app::AutomationDriver* g_driver = nullptr;

void StartGame() {
  delete g_driver;
  delete g_game;
  app::AppOptions options;
  options.headless = true;
  options.automation = true;
  options.dataDir = g_dir;
  options.now = "2026-05-01T12:00:00Z";
  g_game = new app::GameApp(options);
  if (!g_game->Start()) std::abort();
  g_driver = new app::AutomationDriver(*g_game);
  g_driver->Step(120, 1.0f / 60.0f);
}

// True when the line would run more than a few seconds of game time.
bool AsksForALongRun(const std::string& line) {
  nlohmann::json c;
  std::string error;
  if (!eng::ParseBoundedJson(line, c, error) || !c.is_object()) return false;
  const auto big = [&](const char* field, double limit) {
    auto it = c.find(field);
    return it != c.end() && it->is_number() && !(it->get<double>() <= limit);
  };
  return big("frames", 600) || big("seconds", 10) || big("steps", 600);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::SetStderr(false);
  eng::Log::SetCapacity(256);
  // In memory when the system has it: every input is written and synced, and a disk is slow.
  std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  pattern += "/tb-fuzz-line-XXXXXX";
  if (const char* made = ::mkdtemp(pattern.data())) g_dir = made;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
  });
  StartGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  if (line.find('\n') != std::string::npos) return 0;  // one line per input
  if (AsksForALongRun(line)) return 0;
  if (g_driver->finished() || !g_game->running()) StartGame();
  const nlohmann::json answer = g_driver->HandleLine(line);
  if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean()) std::abort();
  (void)answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return 0;
}
