// Random play: thousands of seeded player actions through the automation interface, with the
// game's promises checked after every one, and a failing run shrunk to a short reproduction.
//
// A run starts from a first launch or from a saved game deep in play (both chosen by the seed),
// and each action is one or a few automation commands (docs/automation.md): a click on a visible
// interactable button, a drag between cells and pads, a tap on the castle or a pad, the back key,
// going to the background and back, a restart, a clock jump (minutes to days, sometimes
// backwards), an advert or store outcome, or time passing. Actions are plain commands, so a
// reproduction is a list of lines to paste into `tallowbeacon --headless --automation`.
//
// Promises checked after every action (Invariant names the one broken):
//  - coins and crystals are finite and never negative;
//  - the header's coin, crystal and level texts equal the game's numbers (a reward window may
//    fly crystals in, and a fall counts down, for a few seconds);
//  - no error-level log line outside the allow-list (kAllowedErrors, each with its reason);
//  - in play, with no window open, the castle standing and rockets on pads, coins rise within a
//    few seconds;
//  - a fallen castle is followed by the next one within a bounded time unless a window the
//    player must answer is open;
//  - every window shown belongs to the screen that is current (none is left over);
//  - in play no heads-up display button stays locked;
//  - after a restart (or a relaunch after the back key quit) the numbers equal those saved.
// A back key that quits the game is followed by a relaunch on the same data, as a player would.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tbtest {

using nlohmann::json;

// One player action: the automation commands it is made of.
using PlayAction = std::vector<json>;

// Where a run begins: a saved game (null for a first launch), the wall clock and the game's seed.
struct PlayStart {
  json record;
  std::string now = "2026-05-01T12:00:00Z";
  std::uint64_t gameSeed = 1;
};

struct PlayViolation {
  std::string invariant;  // which promise broke
  std::string detail;
  std::size_t index = 0;  // the action after which it was seen
};

// The start a seed plays from: one seed in four a first launch, the others a saved game deep in
// play (high levels, a full board, pads firing, a castle near its fall, time away).
PlayStart StartForSeed(std::uint64_t seed);

struct PlayResult {
  std::vector<PlayAction> actions;  // as played, up to the violation
  std::optional<PlayViolation> violation;
};

// Plays `count` random actions chosen by `seed` from `start`, checking after each.
PlayResult PlayRandomly(std::uint64_t seed, const PlayStart& start, int count);
// Plays a fixed list of actions from `start`; the first violation, if any.
std::optional<PlayViolation> Replay(const PlayStart& start, const std::vector<PlayAction>& actions);
// Removes actions while the same invariant still breaks, trying at most `maxReplays` runs.
std::vector<PlayAction> Shrink(const PlayStart& start, std::vector<PlayAction> actions,
                               const std::string& invariant, int maxReplays);
// Text for a report: the start record and one command per line.
std::string Reproduction(const PlayStart& start, const std::vector<PlayAction>& actions);
// Reads back what Reproduction wrote (each command becomes one action); false on a malformed text.
bool ParseReproduction(const std::string& text, PlayStart& start, std::vector<PlayAction>& actions);
// The last `n` actions before and including `index`, one per line.
std::string LastActions(const std::vector<PlayAction>& actions, std::size_t index, int n);

}  // namespace tbtest
