#include "app/sim/player.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "app/sim/ledger.h"

namespace sim {

using nlohmann::json;

Player::Player(app::GameApp& game, Ledger& ledger, float frameSeconds)
    : game_(game), driver_(game), ledger_(ledger), frameSeconds_(frameSeconds) {}

json Player::Send(const json& command) {
  json answer = driver_.Handle(command);
  if (!answer.value("ok", false))
    throw std::runtime_error("automation refused " + command.dump() + ": " + answer.dump());
  return answer;
}

const json& Player::Look() {
  // Moved out of the answer: a copy of the snapshot cost a third as much as making it.
  json answer = Send({{"cmd", "state"}});
  seen_ = std::move(answer["state"]);
  seen_["advertShowing"] = !Send({{"cmd", "ads"}, {"action", "status"}})["showing"].is_null();
  const json& castle = seen_.contains("castle") ? seen_["castle"] : json();
  if (castle.is_object()) {
    // The castle manager moves on to the next scene number while the fallen castle is still
    // shown, so castles are told apart by their total hit points, not their scene.
    const double id = castle["maxHp"].get<double>();
    if (id != castleSeen_) {
      if (castleSeen_ >= 0 && !castleCounted_) ++castlesBeaten_;
      castleSeen_ = id;
      castleCounted_ = false;
    }
    if (castle["destroyed"].get<bool>() && !castleCounted_) {
      ++castlesBeaten_;
      castleCounted_ = true;
    }
  }
  return seen_;
}

bool Player::Click(const std::string& target) {
  return Send({{"cmd", "click"}, {"target", target}}).value("clicked", false);
}

bool Player::ClickInList(const std::string& target, int row) {
  // The list stays where it was last left. A finger stroke upwards brings later rows into
  // view; strokes go first towards the row from the one pressed last, then all the way back.
  constexpr float kX = 540.0f, kLow = 460.0f, kHigh = 1460.0f;
  const bool laterFirst = row >= lastListRow_;
  for (int attempt = 0; attempt < 36; ++attempt) {
    const json answer = Send({{"cmd", "click"}, {"target", target}});
    if (answer.value("clicked", false)) {
      lastListRow_ = row;
      return true;
    }
    const std::string reason = answer.value("reason", "");
    if (reason == "hidden" || reason == "not interactable") return false;
    const bool later = (attempt < 12) == laterFirst;
    if (later)
      Stroke(kX, kLow, kHigh);
    else
      Stroke(kX, kHigh, kLow);
  }
  return false;
}

void Player::Stroke(float x, float y0, float y1) {
  constexpr int kMoves = 8;
  Send({{"cmd", "pointer"}, {"action", "down"}, {"x", x}, {"y", y0}});
  Send({{"cmd", "step"}});
  for (int i = 1; i <= kMoves; ++i) {
    Send({{"cmd", "pointer"}, {"action", "move"}, {"x", x}, {"y", y0 + (y1 - y0) * i / kMoves}});
    Send({{"cmd", "step"}});
  }
  Send({{"cmd", "pointer"}, {"action", "up"}, {"x", x}, {"y", y1}});
  Send({{"cmd", "step"}});
}

bool Player::Drag(int cell, const std::string& to) {
  // About a fifth of a second of finger movement, as a quick player drags.
  return Touched(cell, Send({{"cmd", "drag"},
                             {"from", "cell:" + std::to_string(cell)},
                             {"to", to},
                             {"frames", 10}}));
}

bool Player::TapCell(int cell) {
  return Touched(cell, Send({{"cmd", "tap"}, {"target", "cell:" + std::to_string(cell)}}));
}

bool Player::Touched(int cell, const json& answer) {
  // The finger lands on what is seen there: a tall rocket in front can hide one behind it.
  const json& hit = answer["hit"];
  const std::string expected = "CellPlace" + std::to_string(cell) + "/Cell";
  const bool picked = hit.is_string() && hit.get<std::string>().size() >= expected.size() &&
                      hit.get<std::string>().compare(hit.get<std::string>().size() - expected.size(),
                                                     expected.size(), expected) == 0;
  if (picked) return true;
  // What hid what holds for this board only: once rockets moved, start over.
  const std::string board = seen_["cells"].dump();
  if (board != hiddenOnBoard_) hidden_.clear();
  hiddenOnBoard_ = board;
  int hider = -1;
  if (hit.is_string()) {
    // "CellPlaceK/Cell": the rocket in front that took the press.
    const std::string& h = hit.get<std::string>();
    const auto at = h.find("CellPlace");
    if (at != std::string::npos) hider = std::atoi(h.c_str() + at + 9);
  }
  hidden_[cell] = hider;
  return false;
}

bool Player::CanReach(int cell, const json& state) const {
  // Rockets going on and off pads stay in their cells, so only moved rockets change what hides
  // what.
  if (hiddenOnBoard_ != state["cells"].dump()) return true;
  return hidden_.count(cell) == 0;
}

int Player::HiderOf(int cell, const json& state) const {
  if (hiddenOnBoard_ != state["cells"].dump()) return -1;
  const auto it = hidden_.find(cell);
  return it == hidden_.end() ? -1 : it->second;
}

void Player::DragFinger(const std::string& from, const std::string& to) {
  Send({{"cmd", "drag"}, {"from", from}, {"to", to}, {"frames", 10}});
}

void Player::Tap(const std::string& target) { Send({{"cmd", "tap"}, {"target", target}}); }

void Player::Wait(double seconds) {
  if (seconds <= 0) return;
  Send({{"cmd", "advance"}, {"seconds", seconds}, {"dt", frameSeconds_}});
}

void Player::LeaveFor(double seconds) {
  Send({{"cmd", "app"}, {"event", "pause"}});
  Send({{"cmd", "clock"}, {"advance", seconds}});
  away_ += seconds;
  Send({{"cmd", "app"}, {"event", "resume"}});
}

void Player::SetAdvertLength(double seconds) {
  Send({{"cmd", "ads"}, {"action", "autoFinish"}, {"seconds", seconds}});
}

double Player::GameTime() const { return game_.engine().time().time; }

}  // namespace sim
