#include "app/sim/board_moves.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/sim/player.h"

namespace sim {
namespace {

using nlohmann::json;

std::vector<int> Ints(const json& a) {
  std::vector<int> out;
  for (const json& v : a) out.push_back(v.get<int>());
  return out;
}

std::string Cell(int i) { return "cell:" + std::to_string(i); }

int OpenCells(const json& s) {
  return std::min<int>(s["cellsUnlocked"].get<int>(), static_cast<int>(s["cells"].size()));
}

// Both rockets of a pair are hidden behind ones that took the press: move one of those out of
// the way (taking it back from its pad first), as a player rearranges: into a free cell, or on
// a full board into the hidden rocket's place, which brings that one forward.
bool MoveHiderAway(Player& player, const json& s, const std::vector<int>& cells,
                   const std::vector<int>& cellPads, int x, int y) {
  for (const int hidden : {x, y}) {
    const int k = player.HiderOf(hidden, s);
    if (k < 0 || k == x || k == y || k >= static_cast<int>(cells.size()) || cells[k] < 0 ||
        !player.CanReach(k, s))
      continue;
    if (cellPads[k] >= 0) return player.TapCell(k);
    for (int f = OpenCells(s) - 1; f >= 0; --f)
      if (cells[f] < 0) return player.Drag(k, Cell(f));
    return player.Drag(k, Cell(hidden));
  }
  return false;
}

}  // namespace

int FreeCell(const json& s) {
  const std::vector<int> cells = Ints(s["cells"]);
  for (int i = 0; i < OpenCells(s); ++i)
    if (cells[i] < 0) return i;
  return -1;
}

int FreeCells(const json& s) {
  const std::vector<int> cells = Ints(s["cells"]);
  int n = 0;
  for (int i = 0; i < OpenCells(s); ++i) n += cells[i] < 0;
  return n;
}

int RocketsOnBoard(const json& s) {
  int n = 0;
  for (const json& c : s["cells"]) n += c.get<int>() >= 0;
  return n;
}

bool HasIdle(const json& s, int level) {
  const std::vector<int> cells = Ints(s["cells"]), cellPads = Ints(s["cellPads"]);
  for (int i = 0; i < OpenCells(s); ++i)
    if (cells[i] == level && cellPads[i] < 0) return true;
  return false;
}

bool CanMergeAfterTakingBack(int cell, const std::vector<int>& twins,
                             const std::vector<int>& cellPads,
                             const std::function<bool(int)>& reachable) {
  if (!reachable(cell)) return false;
  for (int j : twins)
    if (j != cell && (cellPads[j] < 0 || reachable(j))) return true;
  return false;
}

bool BoardMove(Player& player, const json& s) {
  const std::vector<int> cells = Ints(s["cells"]), cellPads = Ints(s["cellPads"]);
  const auto reach = [&](int cell) { return player.CanReach(cell, s); };
  const int openCells = OpenCells(s);
  const int openPads =
      std::min<int>(s["launchersUnlocked"].get<int>(), static_cast<int>(s["pads"].size()));
  const int maxLevel = static_cast<int>(s["prices"]["rockets"].size()) - 1;

  std::vector<int> idle;  // idle rockets, best first
  for (int i = 0; i < openCells; ++i)
    if (cells[i] >= 0 && cellPads[i] < 0) idle.push_back(i);
  std::stable_sort(idle.begin(), idle.end(), [&](int a, int b) { return cells[a] > cells[b]; });

  // Two rockets of one level always gain by merging: the next level hits harder than both and
  // frees a pad. Best level first; of its rockets, two idle ones merge first, else a twin on a
  // pad is taken back. A rocket hidden behind a taller one cannot be picked up.
  std::vector<int> all;
  for (int i = 0; i < openCells; ++i)
    if (cells[i] >= 0) all.push_back(i);
  std::stable_sort(all.begin(), all.end(), [&](int a, int b) { return cells[a] > cells[b]; });
  for (std::size_t a = 0; a < all.size();) {
    std::size_t b = a;
    while (b < all.size() && cells[all[b]] == cells[all[a]]) ++b;
    const std::vector<int> same(all.begin() + a, all.begin() + b);
    a = b;
    if (same.size() < 2 || cells[same[0]] >= maxLevel) continue;
    std::vector<int> free, onPad;
    for (int i : same) (cellPads[i] < 0 ? free : onPad).push_back(i);
    for (std::size_t i = 0; i < free.size(); ++i)
      for (std::size_t j = 0; j < free.size(); ++j)
        if (i != j && player.CanReach(free[i], s) && player.Drag(free[i], Cell(free[j])))
          return true;
    if (free.size() >= 2 && MoveHiderAway(player, s, cells, cellPads, free[0], free[1]))
      return true;
    for (int i : onPad)
      if (CanMergeAfterTakingBack(i, same, cellPads, reach) && player.TapCell(i)) return true;
  }

  int freePad = -1, worstCell = -1;
  for (int j = 0; j < openPads; ++j) {
    if (s["pads"][j]["rocket"].get<int>() < 0) {
      if (freePad < 0) freePad = j;
      continue;
    }
    for (std::size_t i = 0; i < cellPads.size(); ++i)
      if (cellPads[i] == j && (worstCell < 0 || cells[i] < cells[worstCell]))
        worstCell = static_cast<int>(i);
  }
  if (freePad >= 0)
    for (int i : idle)
      if (player.CanReach(i, s) && player.Drag(i, "pad:" + std::to_string(freePad))) return true;
  if (!idle.empty() && worstCell >= 0 && cells[idle.front()] > cells[worstCell] &&
      player.CanReach(idle.front(), s) && player.CanReach(worstCell, s) &&
      player.TapCell(worstCell))
    return true;
  return false;
}

}  // namespace sim
