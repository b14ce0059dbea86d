// Board moves every policy makes the same way: merge, keep the best rockets on the pads.
#pragma once

#include <nlohmann/json.hpp>

namespace sim {

class Player;

// One board move as a player who wants damage makes it, read from the state snapshot: merge
// two rockets of one level (dragging one cell onto the other, after taking a twin back from its
// pad), put the best idle rocket on a free pad, take a pad's rocket back when an idle rocket
// beats it. False when the board needs nothing.
bool BoardMove(Player& player, const nlohmann::json& state);

// The first open cell without a rocket, or -1.
int FreeCell(const nlohmann::json& state);
// Open cells without a rocket.
int FreeCells(const nlohmann::json& state);
// Rockets on the board, on pads or not.
int RocketsOnBoard(const nlohmann::json& state);
// Whether a rocket of `level` stands idle on the board (it would merge with a new one).
bool HasIdle(const nlohmann::json& state, int level);

}  // namespace sim
