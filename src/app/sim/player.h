// Player: the hands and eyes of a simulated player, on the game's automation interface.
//
// Everything a policy does goes through here, as the commands of docs/automation.md run
// in-process: clicks on buttons, drags between board places, taps, waiting, going to the
// background. What it sees is the automation state snapshot. The player keeps the timeline
// (game time plus the time spent away) and tells the ledger what each action achieved.
#pragma once

#include <nlohmann/json.hpp>
#include <map>
#include <string>

#include "app/automation_driver.h"
#include "app/game_app.h"

namespace sim {

class Ledger;

class Player {
 public:
  // `frameSeconds`: the length of the frames the game runs while the player waits.
  Player(app::GameApp& game, Ledger& ledger, float frameSeconds);

  // The state snapshot, with "advertShowing" (an advert covers the screen) added.
  const nlohmann::json& Look();
  // Castles seen beaten so far: counted when one is seen fallen, or gone without being seen
  // fallen (it fell during an advert the player sat through).
  int castlesBeaten() const { return castlesBeaten_; }
  const nlohmann::json& seen() const { return seen_; }

  // Presses a button by name or path; true when its click fired.
  bool Click(const std::string& target);
  // Presses a button on row `row` of a scrolling list, scrolling the list with the finger
  // until the button is in view; true when its click fired.
  bool ClickInList(const std::string& target, int row);
  // Drags the rocket of board cell `cell` to another place ("cell:N", "pad:N"). False when the
  // finger picked up something else (the rocket is hidden behind a taller one in front); the
  // cell then counts as out of reach until the board changes.
  bool Drag(int cell, const std::string& to);
  bool CanReach(int cell, const nlohmann::json& state) const;
  // Taps board cell `cell` (taking its rocket back from its pad); false, and the cell out of
  // reach, when the finger landed on another.
  bool TapCell(int cell);
  // The cell whose rocket took the press meant for `cell`'s on this board, or -1.
  int HiderOf(int cell, const nlohmann::json& state) const;
  // A drag between any two places, as the tutorial's finger shows it.
  void DragFinger(const std::string& from, const std::string& to);
  // Taps a place of the scene ("castle", "cell:N").
  void Tap(const std::string& target);
  // Lets the game run for `seconds` without touching it.
  void Wait(double seconds);
  // Puts the game in the background, lets the wall clock move on by `seconds`, brings it back.
  void LeaveFor(double seconds);

  // Adverts play this long before they end as watched.
  void SetAdvertLength(double seconds);

  // Game seconds run so far, and the same plus the time spent away.
  double GameTime() const;
  double Timeline() const { return GameTime() + away_; }
  double awaySeconds() const { return away_; }

  Ledger& ledger() { return ledger_; }
  app::GameApp& game() { return game_; }

 private:
  nlohmann::json Send(const nlohmann::json& command);
  bool Touched(int cell, const nlohmann::json& answer);
  // A finger stroke on the screen from (x, y0) to (x, y1), pixels from the bottom-left.
  void Stroke(float x, float y0, float y1);

  app::GameApp& game_;
  app::AutomationDriver driver_;
  Ledger& ledger_;
  float frameSeconds_;
  double away_ = 0.0;
  int lastListRow_ = 0;
  std::map<int, int> hidden_;  // cells whose rocket the finger could not pick up: what hid it
  std::string hiddenOnBoard_;  // the board they were hidden on
  nlohmann::json seen_;
  int castlesBeaten_ = 0;
  double castleSeen_ = -1.0;  // the castle looked at last, told apart by its hit points
  bool castleCounted_ = false;
};

}  // namespace sim
