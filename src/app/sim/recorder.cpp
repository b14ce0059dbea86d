/*
 * Turns the state of the running game and the ledger's totals into written output. During a run
 * Observe is handed one state after another and uses game time to decide when Row adds a line to
 * the CSV stream. At the end Summary gathers the whole run into one JSON object, and SummaryText
 * makes the terminal text from that object alone. Header and Row build their columns separately,
 * so both must change together and in the same order, or values land under the wrong names.
 */
#include "app/sim/recorder.h"

#include <fmt/format.h>

namespace sim {

using nlohmann::json;

// The column names go out at construction, ahead of the first row. The stream is held by reference
// and must outlive the recorder.
Recorder::Recorder(std::ostream& csv) : csv_(csv) { csv_ << Header() << "\n"; }

std::string Recorder::Header() {
  std::string h =
      "minute,time_s,timeline_s,coins,crystals,base_dps,dps,level,castles_beaten,castle_scene,"
      "castle_phase,castle_hp_left";
  // Way and source columns follow the enum order, and Row loops over the same counts, so a new
  // enum value gains its name and its figure together.
  for (int w = 0; w < kWayCount; ++w) h += std::string(",rockets_") + WayName(static_cast<Way>(w));
  h += ",adverts,interstitials,offline_taken";
  for (int k = 0; k < kSourceCount; ++k)
    h += std::string(",income_") + SourceName(static_cast<Source>(k));
  h += ",spent_rockets,spent_boosters,booster_rocket";
  return h;
}

void Recorder::Observe(const json& s, const Ledger& ledger, double timeline, int castlesBeaten) {
  // The first row is due at 0, so the first state seen gives minute 0. When one look jumps from 59
  // s to 185 s, the loop writes minutes 1, 2 and 3 from that same state: the minute column differs
  // while time_s reads 185.00 in all three.
  while (s["time"].get<double>() >= nextRowAt_) {
    Row(s, ledger, timeline, castlesBeaten);
    nextRowAt_ += 60.0;
  }
}

void Recorder::Row(const json& s, const Ledger& ledger, double timeline, int castlesBeaten) {
  const json& castle = s["castle"];
  // Without a castle the row still needs its three castle values; -1 for scene and phase cannot be
  // mistaken for index or phase 0.
  const bool hasCastle = castle.is_object();
  // The minute comes from nextRowAt_, not from the state's time, so Observe must advance
  // nextRowAt_ only after this row is written.
  std::string line = fmt::format(
      "{},{:.2f},{:.2f},{:.1f},{},{:.2f},{:.2f},{},{},{},{},{:.1f}",
      static_cast<long>(nextRowAt_ / 60.0), s["time"].get<double>(), timeline,
      s["coins"].get<double>(), s["crystals"].get<int>(), s["baseDps"].get<double>(),
      s["dps"].get<double>(), s["level"].get<int>(), castlesBeaten,
      hasCastle ? castle["index"].get<int>() : -1, hasCastle ? castle["phase"].get<int>() : -1,
      hasCastle ? castle["hp"].get<double>() : 0.0);
  for (int w = 0; w < kWayCount; ++w) line += fmt::format(",{}", ledger.rockets(static_cast<Way>(w)));
  line += fmt::format(",{},{},{}", ledger.adverts(), ledger.interstitials(), ledger.offlineTaken());
  for (int k = 0; k < kSourceCount; ++k)
    line += fmt::format(",{:.1f}", ledger.income(static_cast<Source>(k)));
  line += fmt::format(",{:.1f},{:.1f},{}", ledger.rocketSpending(), ledger.boosterSpending(),
                      s["boosters"]["Rocket"].get<int>());
  csv_ << line << "\n";
}

json Recorder::Summary(const RunInfo& run, const Ledger& ledger, double played, double timeline,
                       const json& last) {
  json levels = json::array(), castles = json::array();
  for (const auto& [level, m] : ledger.levels())
    levels.push_back({{"level", level}, {"timeline_s", m.timeline}, {"played_s", m.played}});
  // Castles are numbered from 1 in the summary: entry 0 of the ledger becomes castle 1.
  for (std::size_t i = 0; i < ledger.castles().size(); ++i)
    castles.push_back({{"castle", i + 1},
                       {"timeline_s", ledger.castles()[i].timeline},
                       {"played_s", ledger.castles()[i].played}});
  json income = json::object(), ways = json::object(), offline = json::object();
  for (int k = 0; k < kSourceCount; ++k)
    income[SourceName(static_cast<Source>(k))] = ledger.income(static_cast<Source>(k));
  for (int w = 0; w < kWayCount; ++w)
    ways[WayName(static_cast<Way>(w))] = ledger.rockets(static_cast<Way>(w));
  // JSON object keys must be strings, so a multiplier of 2 is stored under "x2".
  for (const auto& [m, n] : ledger.offlineByMultiplier()) offline["x" + std::to_string(m)] = n;
  return json{{"policy", run.policy},
              {"hours", run.hours},
              {"seed", run.seed},
              {"frame_s", run.frameSeconds},
              {"played_s", played},
              {"max_level", run.maxLevel},
              {"timeline_s", timeline},
              {"levels", levels},
              {"castles", castles},
              {"income", income},
              {"spent", {{"rockets", ledger.rocketSpending()}, {"boosters", ledger.boosterSpending()}}},
              {"rockets", ways},
              {"adverts", ledger.adverts()},
              {"interstitials", ledger.interstitials()},
              {"offline", offline},
              {"crystals_spent", ledger.crystalsSpent()},
              {"final", {{"coins", last["coins"]}, {"crystals", last["crystals"]},
                         {"level", last["level"]}, {"base_dps", last["baseDps"]},
                         {"boosters", last["boosters"]}}}};
}

namespace {

// Rounds to whole seconds before splitting, so 59.6 gives 0:01:00 and not 0:00:60. 3725.6 becomes
// 3726 and prints as 1:02:06. Hours are not wrapped into days: 90000 gives 25:00:00. Expects a
// time that is not negative.
std::string Clock(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

}  // namespace

// Takes its figures by key without checking that they exist, so a key renamed in Summary must be
// renamed here too.
std::string Recorder::SummaryText(const json& sum) {
  std::string out = fmt::format("policy {}, seed {}, {} h on the timeline, {} played\n",
                                sum["policy"].get<std::string>(), sum["seed"].get<std::uint64_t>(),
                                sum["hours"].get<double>(), Clock(sum["played_s"].get<double>()));
  out += "new levels:";
  for (const json& l : sum["levels"])
    out += fmt::format(" {}@{}", l["level"].get<int>(), Clock(l["timeline_s"].get<double>()));
  out += "\ncastles:";
  constexpr std::size_t kCastlesShown = 16;  // the later ones are in the summary file
  for (std::size_t i = 0; i < sum["castles"].size() && i < kCastlesShown; ++i) {
    const json& c = sum["castles"][i];
    out += fmt::format(" {}@{}", c["castle"].get<int>(), Clock(c["timeline_s"].get<double>()));
  }
  // With 20 castles the line lists 16 and ends in "... 20 in all".
  if (sum["castles"].size() > kCastlesShown)
    out += fmt::format(" ... {} in all", sum["castles"].size());
  out += "\nincome:";
  // The JSON object keeps its keys sorted, so sources appear by name and not in enum order. Four
  // significant digits turn 1234567 into 1.235e+06.
  for (const auto& [k, v] : sum["income"].items()) out += fmt::format(" {} {:.4g}", k, v.get<double>());
  out += "\nrockets:";
  for (const auto& [k, v] : sum["rockets"].items()) out += fmt::format(" {} {}", k, v.get<int>());
  out += fmt::format("\nadverts {}, interstitials {}, offline rewards {}\n",
                     sum["adverts"].get<int>(), sum["interstitials"].get<int>(),
                     sum["offline"].dump());
  return out;
}

}  // namespace sim
