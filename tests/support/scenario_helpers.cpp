/*
 * Builds saved-game records for tests and plays a running session by reading its JSON state. The
 * state readers turn one snapshot into plain lists and indexes, and the movers use them to choose
 * at most one gesture. A snapshot is not refreshed by a move, so a caller needs a new one before
 * the next. Indexes count from zero, and a negative rocket number marks an empty cell or pad.
 */
#include "support/scenario_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tbtest {

// The board starts empty: -1 fills all 15 cells and 10 launchers, of which 10 and 6 are unlocked.
// One packed moment serves both time fields, so they always agree.
json SavedGameRecord(const std::string& savedAt) {
  const std::int64_t moment = PackedMoment(savedAt);
  return json{{"Coins", 10000.0},
              {"currLevel", 0},
              {"CellRocket", std::vector<int>(15, -1)},
              {"LauncherCell", std::vector<int>(10, -1)},
              {"castleLevel", 0},
              {"castlePhase", 0},
              {"castleHP", 0.0},
              {"lastTimeSaved", moment},
              {"cellsUnlocked", 10},
              {"launchersUnlocked", 6},
              {"launchTimeBoostTimer", 0.0},
              {"dpsBoostTimer", 0.0},
              {"Crystals", 6},
              {"enableAds", true},
              {"tutorialStep", 6},
              {"lastTimeShowRateMe", moment},
              {"disableRateMe", false},
              {"needLevelRewarded", false},
              {"isSoundEnabled", true},
              {"isVibroEnabled", true}};
}

void SeedNewGame(const std::filesystem::path& dir) {
  json record = SavedGameRecord();
  record["CellRocket"][0] = 0;
  WriteSavedGame(dir, record);
}

// The castle is tested last because [] on a const object needs the key to exist; the short-circuit
// reads it only once the state matches and nothing is pending.
json WaitForPlay(GameSession& game) {
  return game.StepUntil(
      [](const json& s) {
        return s.value("state", json()) == "GamePlayState" &&
               s.value("pending", json()).is_null() && s["castle"].is_object();
      },
      10.0);
}

json WaitForFirstStep(GameSession& game) {
  return game.StepUntil(
      [](const json& s) {
        return s.value("state", json()) == "TutorialStep01State" &&
               s.value("pending", json()).is_null() && s["castle"].is_object();
      },
      10.0);
}

// Anything but an array, null included, gives an empty list.
std::vector<int> Ints(const json& array) {
  std::vector<int> out;
  if (array.is_array())
    for (const json& v : array) out.push_back(v.get<int>());
  return out;
}

// Locked cells are searched too, so an id of -1 also finds empty cells the player cannot use yet.
std::vector<int> CellsWith(const json& state, int id) {
  std::vector<int> out;
  const std::vector<int> cells = Ints(state["cells"]);
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i] == id) out.push_back(static_cast<int>(i));
  return out;
}

// With cells {0, -1, 3, -1} and two unlocked the answer is 1; with one unlocked it is -1, as the
// empty cells are still locked.
int FirstFreeOpenCell(const json& state) {
  const std::vector<int> cells = Ints(state["cells"]);
  const int open = std::min<int>(state.value("cellsUnlocked", 0), static_cast<int>(cells.size()));
  for (int i = 0; i < open; ++i)
    if (cells[static_cast<std::size_t>(i)] < 0) return i;
  return -1;
}

// The last line starting with the prefix wins. NaN means no line matched, while a match without a
// number after it gives 0.
float LoggedNumber(const std::vector<std::string>& lines, const std::string& prefix) {
  float value = std::numeric_limits<float>::quiet_NaN();
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) value = std::strtof(line.c_str() + prefix.size(), nullptr);
  return value;
}

// Tries in order: merge, fill a free pad, recall a twin, recall the weakest rocket, buy. The first
// that applies is the only gesture made; false means none did.
bool GreedyMove(GameSession& game, const json& s) {
  const std::vector<int> cells = Ints(s["cells"]);
  const std::vector<int> cellPads = Ints(s["cellPads"]);
  const int openCells = std::min<int>(s.value("cellsUnlocked", 0), static_cast<int>(cells.size()));
  const int openPads =
      std::min<int>(s.value("launchersUnlocked", 0), static_cast<int>(s["pads"].size()));
  auto cell = [&](std::size_t i) { return "cell:" + std::to_string(i); };

  // Idle rockets (on the board, not on a pad), best first.
  std::vector<int> idle;
  for (int i = 0; i < openCells; ++i)
    if (cells[static_cast<std::size_t>(i)] >= 0 && cellPads[static_cast<std::size_t>(i)] < 0)
      idle.push_back(i);
  // Sorting puts equal levels side by side, so the merge loop need only compare neighbours. Idle
  // cells 0 to 3 holding {2, 5, 2, 5} become {1, 3, 0, 2}, and cell 3 is dragged onto cell 1.
  std::stable_sort(idle.begin(), idle.end(), [&](int a, int b) {
    return cells[static_cast<std::size_t>(a)] > cells[static_cast<std::size_t>(b)];
  });

  // Merge the best pair of one level (the catalog's last level cannot merge).
  const int maxLevel = static_cast<int>(s["prices"]["rockets"].size()) - 1;
  // Written as a + 1 < size because size - 1 would wrap around on an empty list.
  for (std::size_t a = 0; a + 1 < idle.size(); ++a) {
    const int id = cells[static_cast<std::size_t>(idle[a])];
    if (id == cells[static_cast<std::size_t>(idle[a + 1])] && id < maxLevel) {
      game.Drag(cell(static_cast<std::size_t>(idle[a + 1])),
                cell(static_cast<std::size_t>(idle[a])));
      return true;
    }
  }

  // Pads: the cell standing on each open pad, and the worst of them.
  int freePad = -1, worstCell = -1;
  for (int j = 0; j < openPads; ++j) {
    const int rocket = s["pads"][static_cast<std::size_t>(j)]["rocket"].get<int>();
    if (rocket < 0) {
      if (freePad < 0) freePad = j;
      continue;
    }
    for (std::size_t i = 0; i < cellPads.size(); ++i)
      if (cellPads[i] == j &&
          (worstCell < 0 || cells[i] < cells[static_cast<std::size_t>(worstCell)]))
        worstCell = static_cast<int>(i);
  }
  if (!idle.empty() && freePad >= 0) {
    game.Drag(cell(static_cast<std::size_t>(idle.front())), "pad:" + std::to_string(freePad));
    return true;
  }
  // An idle rocket with a twin on a pad: bring the twin back so the two can merge.
  for (int i : idle)
    for (std::size_t k = 0; k < cellPads.size(); ++k)
      if (cellPads[k] >= 0 && cells[k] == cells[static_cast<std::size_t>(i)] &&
          cells[k] < maxLevel) {
        game.Tap(cell(k));
        return true;
      }
  // No pad is free here if a rocket is idle, so the weakest one makes room for a strictly better
  // one. Equal levels must not swap, or calls could trade them endlessly.
  if (!idle.empty() && worstCell >= 0 &&
      cells[static_cast<std::size_t>(idle.front())] > cells[static_cast<std::size_t>(worstCell)]) {
    game.Tap(cell(static_cast<std::size_t>(worstCell)));
    return true;
  }
  // A missing default price reads as 1e30, which keeps the purchase out of reach.
  if (FirstFreeOpenCell(s) >= 0 && s.value("coins", 0.0) >= s["prices"].value("default", 1e30)) {
    game.ClickOk("btnBuyRocket");
    return true;
  }
  return false;
}

// Follows the finger the tutorial shows. False means there was no usable hint or the button did
// not take the click; the game is then not stepped, so a caller that retries must advance it.
bool TutorialMove(GameSession& game, const json& s) {
  const json t = s.value("tutorial", json());
  if (!t.is_object() || t.value("state", json()).is_null()) return false;
  const json finger = t.value("finger", json());
  const json target = finger.value("target", json());
  if (!target.is_string()) return false;
  const std::string mode = finger.value("mode", "");
  if (mode == "drag" && finger.value("from", json()).is_string()) {
    game.Drag(finger["from"].get<std::string>(), target.get<std::string>(), 20);
  } else if (mode == "push" && target == "castle") {
    game.Tap("castle");
  } else if (mode == "push") {
    if (!game.Click(target.get<std::string>()).value("clicked", false)) return false;
  } else {
    return false;
  }
  game.Step(2);
  return true;
}

// The command is taken by value, so adding "cmd" leaves the caller's object unchanged.
json StoreOk(GameSession& game, json command) {
  command["cmd"] = "store";
  return game.Ok(command);
}

// Polls at most 300 times with Step(6) between. Running out records a non-fatal failure, so the
// calling test carries on.
void WaitForPlayAndStore(GameSession& game) {
  WaitForPlay(game);
  for (int i = 0; i < 300; ++i) {
    if (!StoreOk(game, {{"action", "state"}})["initializing"]) return;
    game.Step(6);
  }
  ADD_FAILURE() << "the store did not answer its start-up";
}

}  // namespace tbtest
