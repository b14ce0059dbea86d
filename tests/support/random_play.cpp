/*
 * Plays the game with seeded random commands, checks invariants on its state snapshots, and cuts a
 * failing run down to a short list. PlayRandomly and Replay fork a child in which a Session owns
 * the game and its directory, and the outcome returns to the parent as JSON. While playing, the
 * Chooser picks each action from the Session's latest snapshot, so a run depends on the seed and
 * on what the game did; a replay feeds recorded actions instead. Check reports a lapse with a time
 * bound only once it has lasted, using times that a restart must clear.
 */
#include "support/random_play.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "app/game_app.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/ui_widgets.h"
#include "game/battlefield/launcher.h"
#include "game/battlefield/rocket_data.h"
#include "game/core/game_controller.h"
#include "game/services/services_log_ids.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/ui_bar.h"
#include "game/ui/ui_bar_anim.h"
#include "game/ui/ui_controller.h"
#include "support/automation_client.h"
#include "support/scenario_helpers.h"

namespace tbtest {

namespace {

// Error lines a run may meet without a fault, by id, each with why it is not one. Failed
// advert loads and purchases the driver asks for are information lines, not errors.
struct AllowedError {
  eng::LogId id;
  const char* why;
};
constexpr AllowedError kAllowedErrors[] = {
    // The banner is asked for while its unit has not loaded (the driver fails loads at will);
    // the ad manager reports that as an error by design and shows nothing.
    {ToLogId(game::AdsLog::BannerNotLoaded), "a banner asked for before its unit loaded"},
};

bool Allowed(const eng::LogEntry& e) {
  for (const AllowedError& a : kAllowedErrors)
    if (e.id == a.id) return true;
  return false;
}

// Seconds of game time within which a promise must be kept again.
constexpr double kHudSettleSeconds = 3.0;
constexpr double kCoinsRiseSeconds = 8.0;
constexpr double kNextCastleSeconds = 15.0;
constexpr double kLockedSeconds = 1.0;
constexpr double kLoadSeconds = 10.0;

std::string Iso(const json& s) {
  return s.value("wallClock", std::string("2026-05-01T12:00:00Z"));
}

// The snapshot has been through text, and the JSON library writes NaN and infinity as null, so a
// NaN amount arrives here as null and fails is_number.
bool IsFiniteNonNegative(const json& v) {
  return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0.0;
}

// The screens a window may be shown under.
const std::map<std::string, std::set<std::string>>& WindowOwners() {
  static const std::map<std::string, std::set<std::string>> owners = {
      {"ShopWindow", {"ShopState"}},
      {"UpgradeRocketWindow", {"UpgradeRocketState"}},
      {"NewRocketUnlockedWindow", {"ShowNewRocketState"}},
      {"BoostersShopWindow", {"BoostersShopState", "TutorialUpgradeLaser"}},
      {"OfflineEarningsWindow", {"ShowOfflineEarningsState"}},
      {"SettingsWindow", {"SettingsState"}},
      {"RateMeDlg", {"RateMeState"}},
      {"CrystalsShopWindow", {"CrystalsShopState"}},
      {"LevelCompleteWindow", {"LevelCompleteState"}},
      {"InAppPurchaseResultWindow", {"InAppPurchaseResultState"}},
  };
  return owners;
}

// The path the automation resolver reads back to this object: names from the root, a repeated
// name among siblings as name:N.
std::string PathOf(const eng::GameObject* object) {
  std::vector<std::string> parts;
  for (const eng::Transform* t = &object->transform(); t; t = t->parent()) {
    const std::string& name = t->gameObject()->name;
    std::string part = name;
    if (const eng::Transform* p = t->parent()) {
      // The suffix is the number of siblings of the same name that come before this one. The third
      // of three "Cell" children becomes "Cell:2", while a name that occurs once gets no suffix.
      int index = 0, same = 0;
      for (const eng::Transform* c : p->children()) {
        if (c->gameObject()->name != name) continue;
        if (c == t) index = same;
        ++same;
      }
      if (same > 1) part += ":" + std::to_string(index);
    }
    parts.push_back(part);
  }
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
  return out;
}

// One game on its own data directory, relaunched when it quits.
class Session {
 public:
  // The save has to be on disk before Launch, which starts the game on this directory. A null
  // record writes no file, which makes it a first launch.
  explicit Session(const PlayStart& start) : dir_("random_play"), start_(start) {
    if (!start.record.is_null()) WriteSavedGame(dir_.path(), start.record);
    Launch(start.now);
    mark_ = eng::Log::NextSeq();
  }

  eng::Engine& engine() { return game_->game().engine(); }
  const json& state() const { return state_; }

  // Runs an action; a violation seen while running it (a restart's numbers) is returned.
  std::optional<PlayViolation> Run(const PlayAction& action, std::size_t index) {
    // Only chunked waits and the comparisons after a restart or quit are judged in here. For the
    // rest the caller runs Check after the whole action, so a pause, clock jump and resume count
    // as one move.
    for (const json& command : action) {
      const bool restart =
          command.value("cmd", "") == "app" && command.value("event", "") == "restart";
      json before;
      bool owed = false, unconfirmed = false;
      if (restart) {
        // Taken before the command is sent, since afterwards the game already holds the reloaded
        // numbers.
        before = game_->State();
        owed = Owed();
        unconfirmed = Unconfirmed();
      }
      // Time passing is checked every half second of it, so a promise with a time bound is
      // judged on what happened within the wait, not only at its two ends.
      if (auto chunks = Chunks(command)) {
        for (const json& chunk : *chunks) {
          game_->Send(chunk);
          if (auto v = Check(index)) return v;
        }
        continue;
      }
      const json answer = game_->Send(command);
      if (answer.value("quit", false)) {
        // The back key quit the game: the player starts it again.
        const json saved = ReadSavedGame(dir_.path());
        // The saved file was read first, as the new game may write it again. One frame is then
        // stepped so that the controller has numbers to compare.
        Launch(Iso(state_));
        game_->Step(1);
        if (auto v = CompareWithSaved(saved, index)) return v;
        ResetTrackers();
        continue;
      }
      if (restart) {
        game_->Step(1);
        if (auto v = CompareAfterRestart(before, owed, unconfirmed, index)) return v;
        ResetTrackers();
      }
    }
    return std::nullopt;
  }

  std::optional<PlayViolation> Check(std::size_t index) {
    state_ = game_->State();
    const json& s = state_;
    const double t = s["time"].get<double>();
    if (std::getenv("TB_RANDOM_PLAY_TRACE"))
      std::fprintf(stderr, "trace #%zu t=%.2f %s coins=%s castle=%s flying=%s windows=%s\n", index,
                   t, s["state"].dump().c_str(), s["coins"].dump().c_str(),
                   s["castle"].dump().c_str(), s["rocketsInFlight"].dump().c_str(),
                   s["windows"].dump().c_str());
    auto fail = [&](const std::string& inv, const std::string& detail) {
      return PlayViolation{inv, detail, index};
    };

    if (s["state"].is_null()) {  // the controller's first frame has not run yet
      // This wait and the one for the castle below share loadSince_, which only a present castle
      // or a relaunch clears, so the 10 s cover both stages together.
      if (!loadSince_) loadSince_ = t;
      if (t - *loadSince_ > kLoadSeconds) return fail("no castle", "no game after loading");
      return std::nullopt;
    }
    if (!IsFiniteNonNegative(s["coins"]) || !IsFiniteNonNegative(s["crystals"]))
      return fail("numbers", "coins " + s["coins"].dump() + ", crystals " + s["crystals"].dump());

    // Only entries since the last look are read. The early return above leaves the mark alone, so
    // errors logged while loading are judged at the first look that gets here.
    for (const eng::LogEntry& e : eng::Log::Since(mark_)) {
      if (std::getenv("TB_RANDOM_PLAY_TRACE")) std::fprintf(stderr, "log: %s\n", e.text.c_str());
      if (e.level == eng::LogLevel::Error && !Allowed(e)) return fail("error log", e.text);
    }
    mark_ = eng::Log::NextSeq();

    const std::string screen = s["state"].is_string() ? s["state"].get<std::string>() : "";
    const bool pending = !s["pending"].is_null();
    const bool windowsShown = !s["windows"].empty();

    for (const json& w : s["windows"]) {
      auto it = WindowOwners().find(w.get<std::string>());
      if (it != WindowOwners().end() && !it->second.count(screen))
        return fail("stray window", w.get<std::string>() + " is shown under " + screen);
    }

    // The header.
    if (HudMatches(s) || RewardOnTheWay()) {
      hudSince_.reset();
    } else if (!hudSince_) {
      // A label may trail its amount briefly. A mismatch first seen at 10.0 is reported only at a
      // look later than 13.0, and one match in between starts the count afresh.
      hudSince_ = t;
    } else if (t - *hudSince_ > kHudSettleSeconds) {
      return fail("header", "hud " + s["hud"].dump() + " for coins " + s["coins"].dump() +
                                ", crystals " + s["crystals"].dump() + ", level " +
                                s["level"].dump());
    }

    // Loading.
    if (!s["castle"].is_object()) {
      if (!loadSince_) loadSince_ = t;
      if (t - *loadSince_ > kLoadSeconds) return fail("no castle", "no castle after loading");
      return std::nullopt;
    }
    loadSince_.reset();

    // Pads pay in play.
    const json& castle = s["castle"];
    bool padsArmed = false;
    for (const json& pad : s["pads"]) padsArmed |= pad["rocket"].get<int>() >= 0;
    // Each condition rules out a reason for coins to stand still that is no fault: another screen,
    // a window, empty pads, a castle that is down or changing, or a balance too large for a hit to
    // register.
    const bool playing = screen == "GamePlayState" && !pending && !windowsShown && padsArmed &&
                         !castle["destroyed"].get<bool>() && !castle["changing"].get<bool>() &&
                         HitsShowInCoins(s["coins"].get<float>());
    const double coins = s["coins"].get<double>();
    // Any rise counts (a purchase between two looks may have spent more than the pads paid).
    if (!playing || (coinsAt_ && coins > coinsAtValue_)) coinsAt_.reset();
    // Updated at each look, so a rise is measured from the previous look and not from the start of
    // the wait. Coins going 100, 40, 45 count as risen at 45.
    coinsAtValue_ = coins;
    if (playing && !coinsAt_) {
      coinsAt_ = t;
    } else if (playing && t - *coinsAt_ > kCoinsRiseSeconds) {
      return fail("coins stand still", "in play with rockets on pads, coins stayed at " +
                                           s["coins"].dump() + " for " +
                                           std::to_string(t - *coinsAt_) + " s");
    }

    // A fallen castle leads on.
    if (castle["destroyed"].get<bool>()) {
      // Adds up only time with no window shown, so lingering in a window costs nothing: 6 s before
      // it and 10 s after it make 16 s, over the bound of 15, however long it was open.
      if (lastT_ && !windowsShown) fallenFor_ += t - *lastT_;
      if (fallenFor_ > kNextCastleSeconds)
        return fail("no next castle",
                    "the castle fell and no window leads on; state " + screen +
                        (pending ? " (pending " + s["pending"].dump() + ")" : ""));
    } else {
      fallenFor_ = 0.0;
    }

    // Nothing stays locked in play.
    const bool locked = screen == "GamePlayState" && !pending && !s["tutorial"]["locked"].empty();
    if (!locked) {
      lockedSince_.reset();
    } else if (!lockedSince_) {
      lockedSince_ = t;
    } else if (t - *lockedSince_ > kLockedSeconds) {
      return fail("locked in play", "locked " + s["tutorial"]["locked"].dump());
    }
    lastT_ = t;
    return std::nullopt;
  }

  // Buttons a finger could press now.
  std::vector<std::string> Buttons() {
    // Read from the live objects, not from the snapshot. Paths are returned because the choice
    // ends up in a command, which has to find its button again in a replay.
    std::vector<std::string> out;
    for (eng::Button* b : engine().FindObjectsOfType<eng::Button>())
      if (b->IsInteractable()) out.push_back(PathOf(b->gameObject()));
    std::sort(out.begin(), out.end());  // creation order is stable, but sorted reads better
    return out;
  }

 private:
  // A long step or advance as steps of at most kChunkFrames frames of the same length.
  static std::optional<std::vector<json>> Chunks(const json& command) {
    // Returning nothing means the command is sent as it is, being no wait or short enough already.
    // A step of 70 frames becomes 30, 30 and 10.
    constexpr int kChunkFrames = 30;
    const std::string cmd = command.value("cmd", "");
    if (cmd != "step" && cmd != "advance") return std::nullopt;
    const double dt = command.value("dt", 1.0 / 60.0);
    // Seconds are rounded up to whole frames, so the wait is not cut short: 1.01 s at 1/60 is 60.6
    // frames and becomes 61.
    const long frames = cmd == "step"
                            ? command.value("frames", 1L)
                            : static_cast<long>(std::ceil(command.value("seconds", 0.0) / dt));
    if (frames <= kChunkFrames) return std::nullopt;
    std::vector<json> out;
    for (long left = frames; left > 0; left -= kChunkFrames)
      out.push_back({{"cmd", "step"}, {"frames", std::min<long>(left, kChunkFrames)}, {"dt", dt}});
    return out;
  }

  void Launch(const std::string& now) {
    // Assigning the new game directly would build it while the old one was still alive on the same
    // directory, so the old one is dropped first.
    game_.reset();
    RunOptions o;
    o.seed = start_.gameSeed;
    o.now = now;
    game_ = std::make_unique<InProcessGame>(dir_.path(), o);
    state_ = game_->State();
  }

  void ResetTrackers() {
    // Times of the ended game mean nothing in the new one. coinsAtValue_ needs no reset, as it is
    // read only while coinsAt_ is set, and the look that sets coinsAt_ writes it too.
    hudSince_.reset();
    coinsAt_.reset();
    loadSince_.reset();
    lockedSince_.reset();
    lastT_.reset();
    fallenFor_ = 0.0;
    state_ = game_->State();
  }

  bool Owed() {
    game::GameController* gc = game::GameController::Instance();
    return gc && gc->NeedLevelRewarded();
  }
  bool Unconfirmed() {
    // While purchases are unconfirmed a restart may add crystals, so CompareAfterRestart then
    // takes the expected count as a minimum.
    const json store = game_->Send({{"cmd", "store"}, {"action", "state"}});
    return !store.value("unconfirmed", json::array()).empty();
  }

  bool RewardOnTheWay() {
    game::GameController* gc = game::GameController::Instance();
    if (!gc) return false;
    for (const char* name : {"LevelCompleteState", "InAppPurchaseResultState"})
      if (const eng::State* st = gc->FindStateByName(name); st && gc->Flow().IsShownOrComing(*st))
        return true;
    return false;
  }

  // Coins are single-precision: at a large balance a hit smaller than half a step between two
  // amounts changes nothing. Known and reported, not a lock: such balances are not held to rise.
  static bool HitsShowInCoins(float coins) {
    game::GameController* gc = game::GameController::Instance();
    if (!gc) return false;
    // With no rocket on a pad this stays 0 and the answer is no. At 16,777,216 coins floats are 2
    // apart: a hit of 1 rounds back to the same balance, a hit of 2 shows.
    float best = 0.0f;
    for (const game::Launcher* pad : gc->launchers)
      if (const game::RocketData* d = pad ? pad->gameData() : nullptr)
        best = std::max(best, d->damage);
    return coins + best != coins;
  }

  bool HudMatches(const json& s) {
    game::UIController* ui = game::UIController::Instance();
    game::InGameUI* hud = ui ? ui->GameUI() : nullptr;
    // A hidden header is not drawn, and its labels wait until it is shown again.
    if (!hud || !s["hud"].is_object() || !hud->HeaderPanel ||
        !hud->HeaderPanel->activeInHierarchy())
      return true;
    const json& h = s["hud"];
    // The expected text comes from the label's own Compose, so this checks that the label follows
    // the balance, not how an amount is written.
    if (hud->coinsBar && h["coins"] != hud->coinsBar->Compose(s["coins"].get<float>()))
      return false;
    if (game::UIBarAnim* bar = hud->CrystalBar();
        bar && h["crystals"] != bar->Compose(s["crystals"].get<float>()))
      return false;
    // Levels count from 0 in the snapshot and from 1 on the label: level 4 must show "5".
    if (hud->levelBar && h["level"] != std::to_string(s["level"].get<int>() + 1)) return false;
    return true;
  }

  std::optional<PlayViolation> CompareWithSaved(const json& saved, std::size_t index) {
    const json s = game_->State();
    if (saved.is_null()) return PlayViolation{"restart", "nothing was saved at quit", index};
    if (!s["crystals"].is_number()) return std::nullopt;
    // A save with a reward pending must load with it paid: 12 crystals saved then need 17 or more.
    // More is accepted, while coins, level and cells must match exactly.
    const int owed = saved.value("needLevelRewarded", false) ? 5 : 0;
    if (s["coins"].get<float>() != saved["Coins"].get<float>() ||
        s["crystals"].get<int>() < saved["Crystals"].get<int>() + owed ||
        s["level"] != saved["currLevel"] || s["cells"] != saved["CellRocket"])
      return PlayViolation{"restart",
                           "saved " +
                               json{{"Coins", saved["Coins"]},
                                    {"Crystals", saved["Crystals"]},
                                    {"currLevel", saved["currLevel"]},
                                    {"CellRocket", saved["CellRocket"]}}
                                   .dump() +
                               ", loaded coins " + s["coins"].dump() + ", crystals " +
                               s["crystals"].dump() + ", level " + s["level"].dump() + ", cells " +
                               s["cells"].dump(),
                           index};
    return std::nullopt;
  }

  std::optional<PlayViolation> CompareAfterRestart(const json& before, bool owed, bool unconfirmed,
                                                   std::size_t index) {
    const json s = game_->State();
    // A restart before the game's first frame has no numbers to compare.
    if (!before["crystals"].is_number() || !s["crystals"].is_number()) return std::nullopt;
    const int crystals = before["crystals"].get<int>() + (owed ? 5 : 0);
    // 12 crystals with a reward owed must be exactly 17 after the restart, or at least 17 with an
    // unconfirmed purchase. The comparison is with the live numbers from before, so a change that
    // was not saved shows as well.
    const bool crystalsOk =
        unconfirmed ? s["crystals"].get<int>() >= crystals : s["crystals"].get<int>() == crystals;
    if (s["coins"].get<float>() != before["coins"].get<float>() || !crystalsOk ||
        s["level"] != before["level"] || s["cells"] != before["cells"])
      return PlayViolation{"restart",
                           "before coins " + before["coins"].dump() + ", crystals " +
                               before["crystals"].dump() + (owed ? " (+5 owed)" : "") + ", level " +
                               before["level"].dump() + ", cells " + before["cells"].dump() +
                               "; after coins " + s["coins"].dump() + ", crystals " +
                               s["crystals"].dump() + ", level " + s["level"].dump() + ", cells " +
                               s["cells"].dump(),
                           index};
    return std::nullopt;
  }

  // Declared before game_ and so destroyed after it: the game ends while its directory still
  // exists.
  TempDir dir_;
  PlayStart start_;
  std::unique_ptr<InProcessGame> game_;
  json state_;
  std::uint64_t mark_ = 0;
  // These hold the game time at which a condition began and are empty while it does not apply;
  // lastT_ is instead the time of the last look that ran to its end.
  std::optional<double> hudSince_, coinsAt_, loadSince_, lockedSince_, lastT_;
  double coinsAtValue_ = 0.0;
  double fallenFor_ = 0.0;
};

// ---- choosing actions ----

class Chooser {
 public:
  explicit Chooser(std::uint64_t seed) : rng_(seed) {}

  PlayAction Next(Session& session) {
    const json& s = session.state();
    // The bounds below are running totals in thousandths: 340 for clicks, then 540 - 340 = 200 for
    // drags, and so on down to the 65 left for Store from 935 up.
    const int roll = Int(0, 999);
    if (roll < 340) return Click(session);
    if (roll < 540) return Drag(s);
    if (roll < 600) return Tap(s);
    if (roll < 740) return Wait();
    // The back key quits from play, which ends an automation session; a player's return to the
    // game is the restart action, so the key is pressed on the other screens.
    if (roll < 770)
      return s.value("state", json()) == "GamePlayState"
                 ? Wait()
                 : PlayAction{{{"cmd", "key"}, {"key", "back"}}};
    if (roll < 820) return Background();
    if (roll < 840) return {{{"cmd", "clock"}, {"advance", ClockJump()}}};
    if (roll < 855) return {{{"cmd", "app"}, {"event", "restart"}}};
    if (roll < 935) return Ads();
    return Store();
  }

 private:
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    // The list must not be empty, as the upper bound would then be -1; Click and Spot test for
    // that before they call.
    return v[static_cast<std::size_t>(Int(0, static_cast<int>(v.size()) - 1))];
  }

  PlayAction Click(Session& session) {
    const std::vector<std::string> buttons = session.Buttons();
    if (buttons.empty()) return Wait();
    return {{{"cmd", "click"}, {"target", Pick(buttons)}}};
  }

  // Before the controller's first frame the snapshot has no board: aims then fall on cell 0.
  std::string Spot(const json& s, bool preferRocket) {
    const std::vector<int> cells = Ints(s.value("cells", json::array()));
    const int openCells = s.value("cellsUnlocked", 0);
    const int openPads = s.value("launchersUnlocked", 0);
    std::vector<std::string> full;
    for (int i = 0; i < static_cast<int>(cells.size()) && i < openCells; ++i)
      if (cells[i] >= 0) full.push_back("cell:" + std::to_string(i));
    // With rockets present, pads open and preferRocket set, 70% of aims go to a rocket, 7.5% to a
    // pad and 22.5% to any open cell, filled or not.
    if (preferRocket && !full.empty() && Int(0, 9) < 7) return Pick(full);
    if (Int(0, 3) == 0 && openPads > 0) return "pad:" + std::to_string(Int(0, openPads - 1));
    return "cell:" + std::to_string(Int(0, std::max(0, openCells - 1)));
  }

  PlayAction Drag(const json& s) {
    // Rockets of one level side by side make merges likely.
    std::string from = Spot(s, true), to = Spot(s, false);
    const std::vector<int> cells = Ints(s.value("cells", json::array()));
    // Half the drags that start on a cell are turned toward another cell of equal value. The last
    // match wins: with cells 3, -1, 3, 3 a drag from cell 0 goes to cell 3. An empty start cell
    // matches none and keeps the first aim.
    if (Int(0, 1) == 0 && from.rfind("cell:", 0) == 0) {
      const int a = std::stoi(from.substr(5));
      for (int i = 0; i < static_cast<int>(cells.size()); ++i)
        if (i != a && a < static_cast<int>(cells.size()) && cells[i] == cells[a] && cells[i] >= 0)
          to = "cell:" + std::to_string(i);
    }
    return {{{"cmd", "drag"}, {"from", from}, {"to", to}, {"frames", Int(2, 20)}}};
  }

  PlayAction Tap(const json& s) {
    if (Int(0, 2) > 0) return {{{"cmd", "tap"}, {"target", "castle"}}};
    // At least one, so the draw below has a valid range even with no pad open.
    const int pads = std::max(1, s.value("launchersUnlocked", 1));
    return {{{"cmd", "tap"}, {"target", "pad:" + std::to_string(Int(0, pads - 1))}}};
  }

  PlayAction Wait() {
    // One wait in 25 is long and uses frames of 0.05 s; the others last 1 to 240 frames, and Run
    // cuts those above 30 into chunks.
    if (Int(0, 24) == 0) return {{{"cmd", "advance"}, {"seconds", Real(10.0, 60.0)}, {"dt", 0.05}}};
    return {{{"cmd", "step"}, {"frames", Int(1, 240)}}};
  }

  // The exponent is drawn evenly, so short and long jumps both get their share: from about 63 s
  // (10^1.8) to about 316,000 s (10^5.5), some 3.7 days. One jump in seven goes backwards.
  double ClockJump() {
    // Minutes to days, now and then backwards.
    const double seconds = std::pow(10.0, Real(1.8, 5.5));
    return Int(0, 6) == 0 ? -seconds : seconds;
  }

  PlayAction Background() {
    const json pause = {{"cmd", "app"}, {"event", "pause"}};
    const json resume = {{"cmd", "app"}, {"event", "resume"}};
    switch (Int(0, 4)) {
      case 0:
        return {pause, {{"cmd", "clock"}, {"advance", ClockJump()}}, resume};
      case 1:
        return {pause, {{"cmd", "step"}, {"frames", Int(1, 30)}}, resume};
      case 2:
        // Nothing here resumes the game, so the actions that follow meet it paused until something
        // does.
        return {pause};
      case 3:
        return {resume};
      default:
        return {pause, resume};
    }
  }

  PlayAction Ads() {
    static const std::vector<std::string> units = {"rewarded", "interstitial", "banner"};
    static const std::vector<std::string> outcomes = {"watchedToEnd", "closedEarly",
                                                      "failedToDisplay"};
    // Two of the five draws fall to the default, so ending an advert is twice as likely as each of
    // the other moves.
    switch (Int(0, 4)) {
      case 0:
        return {{{"cmd", "ads"}, {"action", "ready"}, {"unit", Pick(units)}}};
      case 1:
        return {{{"cmd", "ads"}, {"action", "fail"}, {"unit", Pick(units)}}};
      case 2:
        return {{{"cmd", "ads"},
                 {"action", "autoFinish"},
                 {"seconds", Int(0, 3) == 0 ? 0 : Int(1, 20)}}};
      default:
        return {{{"cmd", "ads"}, {"action", "end"}, {"outcome", Pick(outcomes)}}};
    }
  }

  PlayAction Store() {
    static const std::vector<std::string> products = {"crystals_150", "crystals_500",
                                                      "crystals_1200", "crystals_3000", "no_ads"};
    static const std::vector<std::string> failures = {
        "PurchasingUnavailable", "ExistingPurchasePending",
        "ProductUnavailable",    "SignatureInvalid",
        "UserCancelled",         "PaymentDeclined",
        "DuplicateTransaction",  "Unknown"};
    // One draw in six delivers a product outright, two complete with a failure and three with
    // success.
    switch (Int(0, 5)) {
      case 0:
        return {{{"cmd", "store"}, {"action", "deliver"}, {"product", Pick(products)}}};
      case 1:
      case 2:
        return {{{"cmd", "store"}, {"action", "complete"}, {"outcome", Pick(failures)}}};
      default:
        return {{{"cmd", "store"}, {"action", "complete"}, {"outcome", "Success"}}};
    }
  }

  std::mt19937_64 rng_;
};

}  // namespace

PlayStart StartForSeed(std::uint64_t seed) {
  PlayStart start;
  start.gameSeed = seed;
  // The start has a generator of its own, apart from the Chooser's, so adding a draw here does not
  // shift the actions chosen later.
  std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 1);
  auto Int = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  if (seed % 4 == 0) return start;  // a first launch: no save at all

  json r = SavedGameRecord(start.now);
  const int level = Int(0, 5) == 0 ? 2 : Int(4, 24);
  r["currLevel"] = level;
  r["cellsUnlocked"] = 15;
  r["launchersUnlocked"] = 10;
  r["Coins"] = std::pow(10.0, Int(3, 9));
  r["Crystals"] = Int(0, 60);
  std::vector<int> cells(15, -1), pads(10, -1);
  // About 7 cells in 10 are filled, with values up to six below the level but not under 0: level 2
  // less 6 gives 0. The others stay at -1, which is empty.
  for (int i = 0; i < 15; ++i)
    if (Int(0, 9) < 7) cells[i] = std::max(0, level - Int(0, 6));
  int pad = 0;
  // Pads hold cell indexes and fill from pad 0 without gaps, each filled cell having one chance in
  // three. If cells 0 and 4 are drawn, LauncherCell starts 0, 4, -1.
  for (int i = 0; i < 15 && pad < 10; ++i)
    if (cells[i] >= 0 && Int(0, 2) == 0) pads[pad++] = i;
  r["CellRocket"] = cells;
  r["LauncherCell"] = pads;
  r["castleLevel"] = Int(0, 7);
  r["castlePhase"] = Int(0, 2);
  r["castleHP"] = static_cast<double>(Int(1, 3000));
  if (level == 2 && Int(0, 1) == 0) r["tutorialStep"] = Int(3, 5);
  // Away for a while, now and then: the offline offer opens.
  if (Int(0, 1) == 0) r["lastTimeSaved"] = PackedMoment("2026-05-01T09:30:00Z");
  r["launchTimeBoostTimer"] = Int(0, 3) == 0 ? 30.0 : 0.0;
  r["dpsBoostTimer"] = Int(0, 3) == 0 ? 45.0 : 0.0;
  start.record = r;
  return start;
}

namespace {

// Every run plays in a child process forked from the untouched test process, so no run sees
// what an earlier one left in the process (a shrink replays many times), exactly as a fresh
// `tallowbeacon` process would play a pasted reproduction. The child answers in JSON.
json InChild(const std::function<json()>& run) {
  int fds[2];
  if (pipe(fds) != 0) return json{{"error", "no pipe"}};
  // Text still in the stdio buffers would be copied into the child and could be printed by both.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string out = run().dump(-1, ' ', false, json::error_handler_t::replace);
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(fds[1]);
    // _exit skips the test runner's exit handlers. The JSON alone reaches the parent; a GoogleTest
    // failure raised in the run stays in the child.
    _exit(0);
  }
  // While the parent held this end open, its read loop would never meet the end of the data.
  close(fds[1]);
  std::string text;
  char buf[65536];
  // Reading comes before waiting: a child with more to write than the pipe holds would block, and
  // a parent already in waitpid would never return.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that crashed leaves empty or cut text, which does not parse. The status reported is
  // the raw word from waitpid, not an exit code.
  json answer = json::parse(text, nullptr, false);
  if (answer.is_discarded())
    return json{
        {"error", "the run ended without an answer (status " + std::to_string(status) + ")"}};
  return answer;
}

json ToJson(const std::optional<PlayViolation>& v) {
  if (!v) return nullptr;
  return json{{"invariant", v->invariant}, {"detail", v->detail}, {"index", v->index}};
}
std::optional<PlayViolation> ViolationOf(const json& j) {
  // A child that gave no answer is reported as a violation named "run", in the same form as a
  // broken invariant.
  if (j.contains("error")) return PlayViolation{"run", j["error"].get<std::string>(), 0};
  const json& v = j["violation"];
  if (v.is_null()) return std::nullopt;
  return PlayViolation{v["invariant"], v["detail"], v["index"].get<std::size_t>()};
}

PlayResult PlayHere(std::uint64_t seed, const PlayStart& start, int count);
std::optional<PlayViolation> ReplayHere(const PlayStart& start,
                                        const std::vector<PlayAction>& actions);

}  // namespace

PlayResult PlayRandomly(std::uint64_t seed, const PlayStart& start, int count) {
  const json j = InChild([&] {
    const PlayResult r = PlayHere(seed, start, count);
    return json{{"actions", r.actions}, {"violation", ToJson(r.violation)}};
  });
  PlayResult result;
  if (j.contains("actions"))
    for (const json& a : j["actions"]) result.actions.push_back(a.get<PlayAction>());
  result.violation = ViolationOf(j);
  return result;
}

std::optional<PlayViolation> Replay(const PlayStart& start,
                                    const std::vector<PlayAction>& actions) {
  return ViolationOf(InChild([&] {
    return json{{"violation", ToJson(ReplayHere(start, actions))}};
  }));
}

namespace {

PlayResult PlayHere(std::uint64_t seed, const PlayStart& start, int count) {
  PlayResult result;
  Session session(start);
  Chooser chooser(seed);
  if (auto v = session.Check(0)) {
    result.violation = v;
    return result;
  }
  for (int i = 0; i < count; ++i) {
    // Recorded before it runs, so the list includes the action that fails.
    result.actions.push_back(chooser.Next(session));
    const std::size_t index = result.actions.size() - 1;
    std::optional<PlayViolation> v = session.Run(result.actions.back(), index);
    if (!v) v = session.Check(index);
    if (v) {
      result.violation = v;
      return result;
    }
  }
  return result;
}

std::optional<PlayViolation> ReplayHere(const PlayStart& start,
                                        const std::vector<PlayAction>& actions) {
  Session session(start);
  if (auto v = session.Check(0)) return v;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    std::optional<PlayViolation> v = session.Run(actions[i], i);
    if (!v) v = session.Check(i);
    if (v) return v;
  }
  // Promises with a time bound get their time.
  for (int i = 0; i < 20; ++i) {
    // Twenty waits of 60 frames make 20 s at 1/60 s a frame, more than the longest bound of 15 s.
    // Their index is the size of the list, which marks a failure after the last action.
    const PlayAction wait = {{{"cmd", "step"}, {"frames", 60}}};
    std::optional<PlayViolation> v = session.Run(wait, actions.size());
    if (!v) v = session.Check(actions.size());
    if (v) return v;
  }
  return std::nullopt;
}

}  // namespace

std::vector<PlayAction> Shrink(const PlayStart& start, std::vector<PlayAction> actions,
                               const std::string& invariant, int maxReplays) {
  int runs = 0;
  // The search leaves out one stretch at a time, first halves and then finer parts. The list given
  // is taken to fail already and is not replayed itself; maxReplays limits the replays, each of
  // which forks a child.
  std::size_t parts = 2;
  while (actions.size() > 1 && runs < maxReplays) {
    // Rounded up, so the parts cover the whole list: 10 actions in 4 parts give stretches of 3, 3,
    // 3 and 1.
    const std::size_t chunk = (actions.size() + parts - 1) / parts;
    bool removed = false;
    for (std::size_t at = 0; at < actions.size() && runs < maxReplays; at += chunk) {
      std::vector<PlayAction> candidate = actions;
      candidate.erase(
          candidate.begin() + static_cast<std::ptrdiff_t>(at),
          candidate.begin() + static_cast<std::ptrdiff_t>(std::min(actions.size(), at + chunk)));
      ++runs;
      const std::optional<PlayViolation> v = Replay(start, candidate);
      // Another invariant breaking does not count, or the search could slide from one fault to a
      // different one.
      if (v && v->invariant == invariant) {
        // A violation at index 3 keeps four actions. In the closing wait the index equals the
        // list's size, and min keeps the list whole.
        candidate.resize(std::min(candidate.size(), v->index + 1));
        actions = std::move(candidate);
        // One part fewer keeps the stretch about as long as before: 8 actions in 4 parts lose 2,
        // and the 6 left in 3 parts again give 2. The search then starts over from the front.
        parts = std::max<std::size_t>(2, parts - 1);
        removed = true;
        break;
      }
    }
    if (!removed) {
      // Stretches are single actions by now, so there is nothing finer to try.
      if (parts >= actions.size()) break;
      parts = std::min(actions.size(), parts * 2);
    }
  }
  return actions;
}

std::string Reproduction(const PlayStart& start, const std::vector<PlayAction>& actions) {
  std::ostringstream out;
  out << "# start: --seed " << start.gameSeed << " --now " << start.now << "\n";
  // A null record is written as words beginning with "none", which ParseReproduction looks for to
  // get null back.
  out << "# saved game (MySettings): "
      << (start.record.is_null() ? "none, a first launch" : start.record.dump()) << "\n";
  for (const PlayAction& a : actions)
    for (const json& c : a) out << c.dump() << "\n";
  return out.str();
}

bool ParseReproduction(const std::string& text, PlayStart& start,
                       std::vector<PlayAction>& actions) {
  std::istringstream in(text);
  std::string line;
  const std::string seedTag = "# start: --seed ", savedTag = "# saved game (MySettings): ";
  while (std::getline(in, line)) {
    if (line.rfind(seedTag, 0) == 0) {
      std::istringstream words(line.substr(seedTag.size()));
      std::string nowFlag;
      words >> start.gameSeed >> nowFlag >> start.now;
    } else if (line.rfind(savedTag, 0) == 0) {
      const std::string rest = line.substr(savedTag.size());
      start.record = rest.rfind("none", 0) == 0 ? json() : json::parse(rest, nullptr, false);
      if (start.record.is_discarded()) return false;
    } else if (!line.empty() && line[0] == '{') {
      json command = json::parse(line, nullptr, false);
      if (command.is_discarded()) return false;
      // Each line becomes an action of its own. A pause, clock jump and resume that were one
      // action come back as three, and a replay runs Check between them.
      actions.push_back({command});
    }
  }
  // Lines of other kinds are skipped. Without a start line `start` keeps what the caller put in,
  // and commands are added to the actions already there.
  return true;
}

std::string LastActions(const std::vector<PlayAction>& actions, std::size_t index, int n) {
  std::ostringstream out;
  // Tested as index + 1 > n because the difference is unsigned and would wrap below zero. Index 10
  // with n 4 begins at 7; index 2 begins at 0.
  const std::size_t first = index + 1 > static_cast<std::size_t>(n) ? index + 1 - n : 0;
  // The second bound matters when index equals the size, as it does for a failure in the closing
  // wait.
  for (std::size_t i = first; i <= index && i < actions.size(); ++i) {
    out << "  #" << i << ":";
    for (const json& c : actions[i]) out << " " << c.dump();
    out << "\n";
  }
  return out.str();
}

}  // namespace tbtest
