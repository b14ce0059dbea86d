// Player: the hands and eyes of a simulated player, on the game's automation interface.
//
// Everything a policy does goes through here, as the commands of docs/automation.md run
// in-process: clicks on buttons, drags between board places, taps, waiting, going to the
// background. What it sees is the automation state snapshot. The player keeps the timeline
// (game time plus the time spent away) and tells the ledger what each action achieved.
#pragma once

#include <nlohmann/json.hpp>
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
  const nlohmann::json& seen() const { return seen_; }

  // Presses a button by name or path; true when its click fired.
  bool Click(const std::string& target);
  // Drags from one board place to another ("cell:N", "pad:N").
  void Drag(const std::string& from, const std::string& to);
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

  app::GameApp& game_;
  app::AutomationDriver driver_;
  Ledger& ledger_;
  float frameSeconds_;
  double away_ = 0.0;
  nlohmann::json seen_;
};

}  // namespace sim
