// tallowbeacon-sim: the balance simulator. Plays the real game headless under a player policy
// and writes a CSV row per game minute plus a summary (see README, "Balance").
#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>
#include <string>

#include "app/sim/catalog.h"
#include "app/sim/policy.h"
#include "app/sim/recorder.h"
#include "app/sim/simulation.h"

namespace {

// Pads names to a column of 10, so "buy" gets 7 spaces. The padding count is unsigned, so a policy
// name must not be longer than 10 characters.
std::string PolicyList() {
  std::string text = "Policies:\n";
  for (const sim::PolicyInfo& p : sim::Policies())
    text += "  " + std::string(p.name) + std::string(10 - std::string(p.name).size(), ' ') +
            p.summary + "\n";
  return text;
}

// FILE.csv -> FILE.summary.json
std::string SummaryPathFor(const std::string& csv) {
  // "run.csv" gives "run.summary.json", while "run.txt" keeps its ending and gives
  // "run.txt.summary.json". A bare ".csv" has no stem to keep and is left whole.
  const std::string stem = csv.size() > 4 && csv.compare(csv.size() - 4, 4, ".csv") == 0
                               ? csv.substr(0, csv.size() - 4)
                               : csv;
  return stem + ".summary.json";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Tallow Beacon balance simulator: the game played headless by a player policy"};
  cli.footer(PolicyList());
  sim::SimConfig config;
  // Parsed as a double and narrowed to the config's float once the range check has passed.
  double frame = 1.0 / 60.0;
  cli.add_option("--policy", config.policy, "Player policy (see below)")->required();
  cli.add_option("--hours", config.hours, "Hours on the player's timeline (play plus away)")
      ->check(CLI::Range(0.001, 1000.0));
  cli.add_option("--seed", config.seed, "Seed of every random choice");
  cli.add_option("--out", config.csvPath, "CSV file, one row per game minute; the summary goes "
                                          "beside it as FILE.summary.json")
      ->required();
  cli.add_option("--frame", frame, "Frame length in seconds while the player waits (default "
                                   "1/60; see README for the coarse step)")
      ->check(CLI::Range(1.0 / 240.0, 0.5));
  cli.add_option("--now", config.now, "Wall clock at the first launch (ISO-8601)");
  cli.add_option("--resources", config.resourceDir, "Where the game's data resources are");
  cli.add_option("--advert-seconds", config.advertSeconds, "How long an advert plays")
      ->check(CLI::Range(0.1, 600.0));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help arrives as a ParseError too; exit prints the fitting text and gives the
    // exit code, which is 0 for help.
    return cli.exit(e);
  }
  // Built with an empty catalog and dropped at once, just to test the name before the game is
  // started. RunSimulation makes the policy that plays, with the loaded catalog. A bad name exits
  // with 2, a failed run with 1.
  if (!sim::MakePolicy(config.policy, sim::Catalog{})) {
    std::cerr << "unknown policy '" << config.policy << "'\n" << PolicyList();
    return 2;
  }
  config.frameSeconds = static_cast<float>(frame);
  config.summaryPath = SummaryPathFor(config.csvPath);
  // The steady clock is not moved by changes to the system time, so the measured duration holds.
  const auto start = std::chrono::steady_clock::now();
  nlohmann::json summary;
  std::string error;
  const bool ok = sim::RunSimulation(config, summary, error);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!ok) {
    std::cerr << "tallowbeacon-sim: " << error << "\n";
    return 1;
  }
  std::cout << sim::Recorder::SummaryText(summary);
  // Speed is measured on time played, without the time away: 7200 s played in 60 s of wall time
  // prints 2 h and 120 x real time.
  std::cout << "simulated " << summary["played_s"].get<double>() / 3600.0 << " h of play in "
            << wall << " s of wall time (" << summary["played_s"].get<double>() / wall
            << " x real time)\n";
  return 0;
}
