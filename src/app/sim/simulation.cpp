/*
 * Runs one simulation from start to finish. RunSimulation starts the game in a scratch directory,
 * then repeats a cycle: look at the state, let the ledger and the recorder take it in, and let
 * Screens answer it, which moves time on. When the player's timeline reaches the configured hours,
 * a last look feeds the summary.
 */
#include "app/sim/simulation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/game_app.h"
#include "app/sim/catalog.h"
#include "app/sim/ledger.h"
#include "app/sim/player.h"
#include "app/sim/policy.h"
#include "app/sim/recorder.h"
#include "app/sim/screens.h"
#include "engine/log.h"

namespace sim {
namespace {

namespace fs = std::filesystem;

// A fresh data directory for one run, removed afterwards; in memory where the system has it,
// since the game saves after every purchase and merge.
class ScratchDir {
 public:
  ScratchDir() {
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (base / "tallowbeacon-sim-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself. The path is kept only on success, so an empty
    // path means there is no directory and nothing to remove.
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

bool RunSimulation(const SimConfig& config, nlohmann::json& summary, std::string& error) {
  // Declared before the game, so it is destroyed after it and the directory lasts as long as the
  // game that saves there.
  ScratchDir dir;
  if (dir.path().empty()) {
    error = "cannot make a scratch data directory";
    return false;
  }
  app::AppOptions options;
  options.headless = true;
  options.automation = true;
  options.dataDir = dir.path();
  options.resourceDir = config.resourceDir;
  options.seed = config.seed;
  options.seedGiven = true;
  options.now = config.now;
  eng::Log::SetStderr(false);
  app::GameApp game(options);
  if (!game.Start()) {
    error = "the game did not start";
    return false;
  }
  Catalog catalog;
  // Uses the directory held by the started game, since the configured one may be empty.
  if (!catalog.Load(game.engine().app.resourceDir, error)) return false;
  std::unique_ptr<Policy> policy = MakePolicy(config.policy, catalog);
  if (!policy) {
    error = "no policy named '" + config.policy + "'";
    return false;
  }
  std::ofstream csv(config.csvPath, std::ios::binary | std::ios::trunc);
  if (!csv) {
    error = "cannot write " + config.csvPath;
    return false;
  }
  Ledger ledger;
  Player player(game, ledger, config.frameSeconds);
  Recorder recorder(csv);
  Screens screens(player, *policy);
  const double end = config.hours * 3600.0;
  try {
    player.SetAdvertLength(config.advertSeconds);
    // The timeline includes time away, so an absence can end the run just as play can. It may
    // overshoot the end by the length of the last answer.
    while (player.Timeline() < end) {
      const nlohmann::json& s = player.Look();
      if (!s.contains("coins")) {  // the game scene is still being made
        player.Wait(config.frameSeconds);
        continue;
      }
      // The ledger comes first so that a row due now holds totals up to this same look. Both come
      // before the answer, which changes the game.
      ledger.Observe(s["coins"].get<float>(), s["level"].get<int>(), screens.castlesBeaten(),
                     player.Timeline(), player.GameTime());
      recorder.Observe(s, ledger, player.Timeline(), screens.castlesBeaten());
      screens.Answer(s);
    }
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  // The last answer moved the game after the previous look, so a level or castle gained by it is
  // booked here before the summary is made.
  const nlohmann::json& last = player.Look();
  ledger.Observe(last["coins"].get<float>(), last["level"].get<int>(), screens.castlesBeaten(),
                 player.Timeline(), player.GameTime());
  // Levels are indexes into the damage table, counted from 0: 31 entries make 30 the last level.
  summary = Recorder::Summary({config.policy, config.hours, config.seed, config.frameSeconds,
                               static_cast<int>(catalog.damage.size()) - 1},
                              ledger, player.GameTime(), player.Timeline(), last);
  if (!config.summaryPath.empty()) {
    std::ofstream out(config.summaryPath, std::ios::binary | std::ios::trunc);
    out << summary.dump(1) << "\n";
    if (!out) {
      error = "cannot write " + config.summaryPath;
      return false;
    }
  }
  game.Quit();
  return static_cast<bool>(csv.flush());
}

}  // namespace sim
