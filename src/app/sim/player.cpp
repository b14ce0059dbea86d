#include "app/sim/player.h"

#include <cmath>
#include <stdexcept>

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
  seen_ = Send({{"cmd", "state"}})["state"];
  seen_["advertShowing"] = !Send({{"cmd", "ads"}, {"action", "status"}})["showing"].is_null();
  return seen_;
}

bool Player::Click(const std::string& target) {
  return Send({{"cmd", "click"}, {"target", target}}).value("clicked", false);
}

void Player::Drag(const std::string& from, const std::string& to) {
  // About a fifth of a second of finger movement, as a quick player drags.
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
