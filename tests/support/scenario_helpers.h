// Helpers of the scenario tests: saved games to start from, readings of the state snapshot, and
// a player that plays the board greedily through the automation interface.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/automation_client.h"

namespace tbtest {

// The wall clock every scenario starts at unless it says otherwise.
inline constexpr const char* kStartTime = "2026-05-01T12:00:00Z";

// A saved game as the game itself writes one: the defaults of a new record, saved at `savedAt`,
// with the tutorial done and an empty board of 15 cells and 10 pads. Tests change what they need.
json SavedGameRecord(const std::string& savedAt = kStartTime);

// A game saved just after a first launch: 10000 coins, 6 crystals, a level-0 rocket in the first
// cell, the tutorial done. Scenarios that are not about the first launch itself start from it.
void SeedNewGame(const std::filesystem::path& dir);

// A fresh data directory holding such a game.
struct NewGameDir : TempDir {
  explicit NewGameDir(const std::string& tag) : TempDir(tag) { SeedNewGame(path()); }
};

// Steps until the first castle stands (the game can be saved from then on) and play is current.
json WaitForPlay(GameSession& game);
// Steps until the first castle stands and the tutorial's first step is current, where a first
// launch begins.
json WaitForFirstStep(GameSession& game);

// A `store` command (its "cmd" filled in) that must succeed; answers its reply.
json StoreOk(GameSession& game, json command);
// WaitForPlay, then steps until the in-app store has answered its start-up (prices are known
// from then on).
void WaitForPlayAndStore(GameSession& game);

std::vector<int> Ints(const json& array);
// Board slots holding rocket `id`.
std::vector<int> CellsWith(const json& state, int id);
// The first open board slot without a rocket, or -1.
int FirstFreeOpenCell(const json& state);

// The log line `prefix` + number, read back as the float it was written from; NaN when absent.
// The last such line of `lines` counts.
float LoggedNumber(const std::vector<std::string>& lines, const std::string& prefix);

// One greedy move on the board, as a player who wants damage would make it: merge two idle
// rockets of one level, fill a free pad with the best idle rocket, bring a pad's rocket back
// when an idle one could merge with it or beats the worst one on a pad, else buy the default
// rocket when it is affordable and an open cell is free. Returns false when no move was made.
bool GreedyMove(GameSession& game, const json& state);

// When a tutorial step is current, does what its finger shows (the snapshot's "tutorial"
// field): presses the button it pushes, taps the castle, or drags between its two places. False
// when no step is current or the finger shows nothing to do yet.
bool TutorialMove(GameSession& game, const json& state);

}  // namespace tbtest
