// FlowRequests: which screen request goes first when requests meet, so that no request the game
// needs is ever lost.
//
// Every request of the game controller's machine (ChangeState<T>, the GoTo... operations, the
// level setter, start-up, pause) comes here before the machine records it. The machine holds one
// pending request; what happens to a request that meets it, or meets a screen that must be
// answered first, depends on the kind of state asked for:
//
//   announcement  LevelCompleteState, ShowNewRocketState,   something happened that the player
//                 ShowOfflineEarningsState,                 must be told of, and whose window's
//                 InAppPurchaseResultState                  answer leads on; never lost
//   tutorial      the six tutorial steps                    the tutorial leading on; never lost
//   screen        ShopState, SettingsState, BoostersShop-   the player moving between screens,
//                 State, CrystalsShopState, RateMeState,    in answer to the screen now shown
//                 UpgradeRocketState
//   play          GamePlayState                             back to play: "leave this screen"
//
// With P the pending request, C the current state and the waiting line (oldest first):
//  1. An announcement waits its turn (joins the line) while P is an announcement or a tutorial
//     step, and while C is an announcement not answered yet (nothing pending). It supersedes a
//     pending screen or play request, which no longer applies: the screen it answered is being
//     left for the announcement anyway. One already pending or waiting is not asked for twice,
//     nor is a level-complete or purchase-result screen that is up (it would pay or celebrate
//     twice); the offline offer and the new-rocket window may come again with fresh numbers.
//  2. A tutorial step waits behind a pending announcement (joins the line) and supersedes a
//     pending screen or play request.
//  3. A screen or play request is an answer to the screen now shown; with P set it is dropped,
//     since another request already leads away from that screen.
//  4. Play with nothing pending goes on to the head of the line instead, if any: leaving a screen
//     leads to what waited for it.
//  5. At the start of every frame, with nothing pending and C not an unanswered announcement, the
//     head of the line is asked for.
//  6. A request is checked when it arrives and again when its turn comes, and dropped if it no
//     longer applies: the offline offer while a tutorial step or the crystal shop is current (the
//     pause that asked for it keeps those screens), a waiting tutorial step once another step is
//     current.
//  7. An announcement that finds a tutorial step current leaves it early — the step undoes what
//     it locked and keeps its progress — and the step joins the line, to be taken up again once
//     the announcement is answered. The merge step is the exception: its way out is the
//     new-rocket window.
// Dropped and superseded requests are written to the log at information level ("GAME FLOW: ").
// Main thread only, like the machine.
#pragma once

#include <deque>
#include <string>

namespace eng {
class State;
}

namespace game {

class GameController;

class FlowRequests {
 public:
  enum class Kind { Announcement, Tutorial, Screen, Play };

  explicit FlowRequests(GameController& machine) : m_machine(machine) {}

  static Kind KindOf(const eng::State& state);

  // Decides a request (rules 1 to 4, 6 and 7); true when it was recorded or joined the line.
  bool Request(eng::State& state);
  // Rule 5: once a frame, before the machine switches.
  void Pump();
  // True when `state` is current, pending or waiting in the line.
  bool IsShownOrComing(const eng::State& state) const;
  const std::deque<eng::State*>& Waiting() const { return m_waiting; }

 private:
  bool Applies(const eng::State& state) const;
  bool Unanswered(const eng::State* current) const;
  void Wait(eng::State& state, const std::string& why);
  bool Record(eng::State& state);
  void Drop(const eng::State& state, const std::string& why) const;
  // Asks for the head of the line (dropping heads that no longer apply); false when none is left.
  bool TakeNextWaiting();

  GameController& m_machine;
  std::deque<eng::State*> m_waiting;
};

}  // namespace game
