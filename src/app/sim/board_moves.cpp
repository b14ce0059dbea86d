#include "app/sim/board_moves.h"

#include <algorithm>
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

bool BoardMove(Player& player, const json& s) {
  const std::vector<int> cells = Ints(s["cells"]), cellPads = Ints(s["cellPads"]);
  const int openCells = OpenCells(s);
  const int openPads =
      std::min<int>(s["launchersUnlocked"].get<int>(), static_cast<int>(s["pads"].size()));
  const int maxLevel = static_cast<int>(s["prices"]["rockets"].size()) - 1;

  std::vector<int> idle;  // idle rockets, best first
  for (int i = 0; i < openCells; ++i)
    if (cells[i] >= 0 && cellPads[i] < 0) idle.push_back(i);
  std::stable_sort(idle.begin(), idle.end(), [&](int a, int b) { return cells[a] > cells[b]; });

  // Two rockets of one level always gain by merging: the next level hits harder than both and
  // frees a pad. A twin standing on a pad is taken back first.
  std::vector<int> all;
  for (int i = 0; i < openCells; ++i)
    if (cells[i] >= 0) all.push_back(i);
  std::stable_sort(all.begin(), all.end(), [&](int a, int b) { return cells[a] > cells[b]; });
  for (std::size_t a = 0; a + 1 < all.size(); ++a) {
    const int x = all[a], y = all[a + 1];
    if (cells[x] != cells[y] || cells[x] >= maxLevel) continue;
    if (cellPads[y] >= 0) {
      player.Tap(Cell(y));
    } else if (cellPads[x] >= 0) {
      player.Tap(Cell(x));
    } else {
      player.Drag(Cell(y), Cell(x));
    }
    return true;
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
  if (!idle.empty() && freePad >= 0) {
    player.Drag(Cell(idle.front()), "pad:" + std::to_string(freePad));
    return true;
  }
  if (!idle.empty() && worstCell >= 0 && cells[idle.front()] > cells[worstCell]) {
    player.Tap(Cell(worstCell));
    return true;
  }
  return false;
}

}  // namespace sim
