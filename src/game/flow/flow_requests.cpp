/*
 * Decides, for a state that has been asked for, whether the machine records it now, it joins the
 * waiting line, or it is dropped with a log entry. Request weighs the kind of the new state
 * against the current and the pending one. The line is emptied from the front by TakeNextWaiting,
 * reached either from a play request or from Pump, and what it takes goes through Record just as a
 * direct request does. Record must see the tutorial step before the change, because it may put
 * that step back in the line.
 */
#include "game/flow/flow_requests.h"

#include <algorithm>
#include <string_view>

#include "engine/log.h"
#include "game/core/game_controller.h"
#include "game/flow/flow_log_ids.h"
#include "game/flow/game_states.h"

namespace game {

namespace {

constexpr const char* kTag = "GAME FLOW: ";

// Compares the text of the names; comparing the two const char pointers directly would compare
// addresses.
bool Is(const eng::State& state, const char* name) {
  return std::string_view(state.Name()) == name;
}

// Announcements whose screen may come again while it is up, with fresh numbers.
bool ComesAgain(const eng::State& state) {
  return Is(state, ShowOfflineEarningsState::kName) || Is(state, ShowNewRocketState::kName);
}

}  // namespace

FlowRequests::Kind FlowRequests::KindOf(const eng::State& state) {
  // Tutorial steps are known by type, the other kinds by name. A state that matches nothing here
  // counts as a screen, so a new announcement must be added to the list below or it is dropped
  // whenever something is pending.
  if (dynamic_cast<const TutorialState*>(&state)) return Kind::Tutorial;
  if (Is(state, GamePlayState::kName)) return Kind::Play;
  for (const char* name : {LevelCompleteState::kName, ShowNewRocketState::kName,
                           ShowOfflineEarningsState::kName, InAppPurchaseResultState::kName})
    if (Is(state, name)) return Kind::Announcement;
  return Kind::Screen;
}

bool FlowRequests::Unanswered(const eng::State* current) const {
  // A pending change counts as the answer, so the announcement stops holding back others as soon
  // as its way out is recorded.
  return current && KindOf(*current) == Kind::Announcement && !m_machine.GetPendingState();
}

bool FlowRequests::Applies(const eng::State& state) const {
  if (Is(state, ShowOfflineEarningsState::kName))
    return !m_machine.TutorialIsActive() && !m_machine.IsCurrent<CrystalsShopState>();
  return true;
}

bool FlowRequests::IsShownOrComing(const eng::State& state) const {
  // Compares addresses, so only the very same state object matches, not another of the same name.
  return m_machine.GetCurrentState() == &state || m_machine.GetPendingState() == &state ||
         std::find(m_waiting.begin(), m_waiting.end(), &state) != m_waiting.end();
}

void FlowRequests::Drop(const eng::State& state, const std::string& why) const {
  eng::Log::Info(FlowLog::ChangeDropped,
                 std::string(kTag) + "the change to " + state.Name() + " is dropped: " + why);
}

void FlowRequests::Wait(eng::State& state, const std::string& why) {
  eng::Log::Info(FlowLog::ChangeWaits,
                 std::string(kTag) + "the change to " + state.Name() + " waits " + why);
  // The line holds bare pointers and owns nothing; a waiting state must outlive its place here.
  m_waiting.push_back(&state);
}

bool FlowRequests::Record(eng::State& state) {
  // Rule 7: an announcement over an unfinished tutorial step takes the step up again later.
  auto* step = dynamic_cast<TutorialState*>(m_machine.GetCurrentState());
  // Worked out before RecordState, while the interrupted step is still the one to judge. If the
  // record is refused, the line stays untouched.
  const bool resume = step && KindOf(state) == Kind::Announcement && !step->LeftByItsOwnWay() &&
                      !step->LeadsTo(state) && !m_machine.IsLeavingState();
  if (!m_machine.RecordState(&state)) return false;
  if (resume) Wait(*step, "to be taken up again after " + std::string(state.Name()));
  return true;
}

bool FlowRequests::TakeNextWaiting() {
  while (!m_waiting.empty()) {
    eng::State* next = m_waiting.front();
    // Taken off before it is judged, so a head that no longer applies cannot block those behind
    // it.
    m_waiting.pop_front();
    const bool staleStep = KindOf(*next) == Kind::Tutorial && m_machine.TutorialIsActive();
    if (staleStep || !Applies(*next)) {
      Drop(*next, "it no longer applies");
      continue;
    }
    return Record(*next);
  }
  return false;
}

bool FlowRequests::Request(eng::State& state) {
  if (!Applies(state)) {
    Drop(state, "it does not apply here");
    return false;
  }
  eng::State* current = m_machine.GetCurrentState();
  eng::State* pending = m_machine.GetPendingState();
  const Kind kind = KindOf(state);
  // Once the machine is leaving its state, even a pending screen or play request stays, and the
  // newcomer waits behind it.
  const bool canWithdraw = pending && !m_machine.IsLeavingState() &&
                           (KindOf(*pending) == Kind::Screen || KindOf(*pending) == Kind::Play);

  switch (kind) {
    case Kind::Announcement:
      if (pending == &state ||
          std::find(m_waiting.begin(), m_waiting.end(), &state) != m_waiting.end()) {
        Drop(state, "it is already asked for");
        return false;
      }
      // Skipped when a change is pending, since the current visit is then already ending. Example:
      // level complete is up, play is pending and level complete is asked for again; play is
      // withdrawn and level complete is recorded afresh.
      if (current == &state && !pending) {
        if (ComesAgain(state)) return Record(state);
        Drop(state, "it is up");
        return false;
      }
      if (canWithdraw) {
        eng::Log::Info(FlowLog::ChangeGivesWay, std::string(kTag) + "the change to " +
                                                    pending->Name() + " gives way to " +
                                                    state.Name());
        m_machine.WithdrawPending();
        return Record(state);
      }
      if (pending) {
        Wait(state, std::string("behind ") + pending->Name());
        return true;
      }
      if (Unanswered(current)) {
        Wait(state, std::string("until ") + current->Name() + " is answered");
        return true;
      }
      return Record(state);

    case Kind::Tutorial:
      if (canWithdraw) {
        eng::Log::Info(FlowLog::ChangeGivesWay, std::string(kTag) + "the change to " +
                                                    pending->Name() + " gives way to " +
                                                    state.Name());
        m_machine.WithdrawPending();
        return Record(state);
      }
      // What is still pending here is an announcement, another step, or a screen or play change
      // already under way. Only another step makes the new one drop.
      if (pending && pending != &state && KindOf(*pending) != Kind::Tutorial) {
        Wait(state, std::string("behind ") + pending->Name());
        return true;
      }
      if (pending) {
        Drop(state, std::string("the change to ") + pending->Name() + " is already pending");
        return false;
      }
      return Record(state);

    case Kind::Screen:
    case Kind::Play:
      if (pending) {
        Drop(state, std::string("the change to ") + pending->Name() + " is already pending");
        return false;
      }
      // Rule 4: leaving a screen leads to what waited for it.
      if (kind == Kind::Play && TakeNextWaiting()) return true;
      // A screen request is recorded even while others wait; they stay in the line. Play gets here
      // only when the line yielded nothing, and when it did yield, true means the waiting state
      // was recorded, not play.
      return Record(state);
  }
  return false;
}

void FlowRequests::Pump() {
  if (m_waiting.empty() || m_machine.GetPendingState()) return;
  if (Unanswered(m_machine.GetCurrentState())) return;
  TakeNextWaiting();
}

}  // namespace game
