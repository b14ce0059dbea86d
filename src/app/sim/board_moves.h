// Board moves every policy makes the same way: merge, keep the best rockets on the pads.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

namespace sim {

class Player;

// One board move as a player who wants damage makes it, read from the state snapshot: merge
// two rockets of one level (dragging one cell onto the other, after taking a twin back from its
// pad), put the best idle rocket on a free pad, take a pad's rocket back when an idle rocket
// beats it. False when the board needs nothing.
bool BoardMove(Player& player, const nlohmann::json& state);

// Whether taking `cell`'s rocket back from its pad lets it merge with one of `twins` (the cells
// holding its level): it must be within reach, and a twin must stand idle or be within reach
// to come back too. A twin capped on its pad behind a taller rocket cannot, and taking `cell`
// back for it would only send it to the pad again.
bool CanMergeAfterTakingBack(int cell, const std::vector<int>& twins,
                             const std::vector<int>& cellPads,
                             const std::function<bool(int)>& reachable);

// The first open cell without a rocket, or -1.
int FreeCell(const nlohmann::json& state);
// Open cells without a rocket.
int FreeCells(const nlohmann::json& state);
// Rockets on the board, on pads or not.
int RocketsOnBoard(const nlohmann::json& state);
// Whether a rocket of `level` stands idle on the board (it would merge with a new one).
bool HasIdle(const nlohmann::json& state, int level);

}  // namespace sim
