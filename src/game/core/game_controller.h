// GameController: the centre of the game scene.
//
// Owns the economy (coins, crystals), the player's rocket level and the unlocks that follow it,
// the damage-per-second figures, the two advert boosts with their timers and the free-rocket
// cooldown; it is the root of the screen state machine and the owner of persistence (Save/Load).
// Every other component reaches it through `Instance()`. Observable values announce a change on
// the event bus only when the value really changes; code that must stay quiet writes the field.
//
// Start-up (first frame): states registered, save loaded or a first-launch record made, the first
// state requested, the castle manager started from the saved level, DATA_LOADED triggered, unlocks
// applied. Nothing is saved until the first castle has loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/state_machine.h"
#include "game/core/game_settings.h"
#include "game/core/save_game.h"
#include "game/flow/flow_requests.h"

namespace game {

class AudioManager;
class BoosterManager;
class CastleManager;
class CellPlace;
class InAppManager;
class Launcher;
class LaserStrike;
class RocketManager;

class GameController : public eng::StateMachine {
 public:
  enum class eVibroType { Light = 0, Medium = 1, Heavy = 2 };

  // The one controller of the current engine; absent (null) when none exists or it was
  // destroyed.
  static GameController* Instance();
  // Base period between two launches of one pad, seconds (2 when an engine starts; one value per
  // engine).
  static float TimeBetweenLaunches();
  static void SetTimeBetweenLaunches(float seconds);
  // Crystals a beaten castle pays.
  static constexpr int kLevelRewardCrystals = 5;

  // ---- scene-set references ----
  std::vector<CellPlace*> cells;
  std::vector<Launcher*> launchers;
  LaserStrike* laserStrike = nullptr;

  // ---- state ----
  float offlineReward = 0.0f;
  bool allowCameraDrag = false;
  bool allowRocketDrag = false;
  bool allowMove = false;
  bool allowLaunch = false;
  int cellsUnlocked = 0;
  int launchersUnlocked = 0;
  AudioManager* am = nullptr;
  SaveGame loadedData;
  float DamageMultiplier = 1.0f;
  float DpsBoostTimer = 0.0f;
  float LaunchTimeBoost = 1.0f;
  float LaunchTimeBoostTimer = 0.0f;
  float RocketForAdCooldownTimer = 0.0f;
  int RocketToUpgradeLevel = 0;
  std::string InAppPurchasedId;
  bool IsSoundEnabled = false;
  bool IsVibroEnabled = false;
  int TutorialStep = 0;
  int TutorialMaxStep = 6;
  std::int64_t LastTimeSaved = 0;
  // The newest moment whose time away has been paid for (packed like LastTimeSaved; 0 = none).
  std::int64_t OfflinePaidThrough = 0;

  // ---- observable properties ----
  float Coins() const { return coins; }
  void SetCoins(float value);
  int Crystals() const { return crystals; }
  void SetCrystals(int value);
  int Level() const { return level; }
  void SetLevel(int value);
  // Set from the fall of a castle's last phase until its reward is paid; writing saves. A record
  // loaded with it set pays the reward at once (the window that would have paid it is gone).
  bool NeedLevelRewarded() const { return needLevelRewarded; }
  void SetNeedLevelRewarded(bool value);

  float BaseDPS();
  float DPS();
  float RocketDamageBoost();
  float LaserDamageBoost();
  float IncomingEarningsBoost();
  bool DamageBoostEnabled() const { return DamageMultiplier > 1.0f; }
  bool LaunchTimeBoostEnabled() const { return LaunchTimeBoost > 1.0f; }
  bool CanGetRocketForAd() const { return RocketForAdCooldownTimer <= 0.0f; }
  // True when the current state is one of the six tutorial steps.
  bool TutorialIsActive() const;

  const GameSettings& GetGameSettings();
  BoosterManager* GetBoosterManager();
  RocketManager* GetRocketManager();
  CastleManager* GetCastleManager();
  InAppManager* GetInAppManager();

  // ---- economy operations ----
  void LevelUp(int idx);
  void ActivateDPSBoost();
  void DeactivateDamageBoost();
  void ActivateLaunchTimeBoost();
  void DeactivateLaunchTimeBoost();
  void StartRocketForAdCooldown();
  void NewRocket(int index);
  void NewRocketCheat(int index);
  void PayReward(float reward);
  // The level-complete reward: kLevelRewardCrystals crystals, and the reward is no longer owed
  // (which saves).
  void PayLevelReward();
  void TakeOfflineReward(float multiplier);
  void TakeOfflineRewardOnly(float multiplier);
  void GiveMoneyCheat();
  void UpdateUnlocks();
  int GetDefaultRocketIndex() const;
  void ClearLaunchers();
  void ToggleSound();
  void ToggleVibration();
  void PlayVibration(eVibroType vtype);

  // ---- navigation (requests under the state machine's deferred rules, ordered by the flow's
  // rules when they meet: game/flow/flow_requests.h) ----
  void GoToShop();
  void GoToSettings();
  void GoToLevelComplete();
  void GoToCrystalsShop();
  void GoToBoostersShop();
  void GoToInAppPurchaseResult(const std::string& inAppId);
  void ShowInAppPurchaseResult(const std::string& inAppId);
  void GoToGame();
  void GoToRateMe();
  const FlowRequests& Flow() const { return m_flow; }

  // ---- persistence ----
  // Makes the record and hands its text to the preference store's writer thread: the frame does
  // not wait for the disk. Pause, quit and a purchase's confirmation call WaitForSaves after it.
  void Save();
  // Returns once every save made so far is on disk.
  void WaitForSaves();
  bool Load();
  void LoadRocketData();
  void LoadBoosterData();
  int SecondsSinceLastSave();
  // Whole seconds from the later of LastTimeSaved and OfflinePaidThrough to now (rounded as
  // SecondsSinceLastSave): the time away that nothing has paid for yet. Negative when the clock
  // stands before both.
  int UnpaidSecondsAway();
  // Records that `paidSeconds` of the unpaid time away, counted from where it starts, are paid.
  void SettleTimeAway(int paidSeconds);
  int currentTime();
  const std::string& Version();
  void Reset();

  // ---- purchases credited (kept in the save record with what they paid) ----
  // A store transaction id is usable for this when it is 1 to 256 printable ASCII characters.
  static bool IsUsableTransactionId(const std::string& transactionId);
  // True when the purchase was credited: since the record was loaded or in the record itself.
  bool IsTransactionPaid(const std::string& transactionId) const;
  // Records a credited purchase; the next Save writes it together with what it paid, so the
  // credit and the record that it was made reach the disk as one step. Unusable ids are refused
  // (false, with a warning).
  bool RecordTransactionPaid(const std::string& transactionId);
  // True once a save that records the purchase as paid is on disk: only then may the store
  // forget it.
  bool IsTransactionPaidOnDisk(const std::string& transactionId) const;

  // ---- engine hooks ----
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void AddStates() override;
  // The flow's waiting requests get their turn before the machine switches.
  void Update() override;

 protected:
  bool RequestState(eng::State* state) override;

 private:
  friend class FlowRequests;
  // The machine's own recording of a request and withdrawal of the pending one, for the flow.
  bool RecordState(eng::State* state) { return eng::StateMachine::RequestState(state); }
  void WithdrawPending() { CancelPending(); }

  void CheckBackKey();
  void RequestFirstState(bool loaded);

  std::string m_version;
  bool m_haveGameSettings = false;
  GameSettings m_gameSettings;
  int level = 0;
  eng::Ref<BoosterManager> m_boosterManager;
  eng::Ref<RocketManager> m_rocketManager;
  eng::Ref<CastleManager> m_castleManager;
  eng::Ref<InAppManager> m_inAppManager;
  float coins = 100.0f;
  int crystals = 6;
  bool needLevelRewarded = false;
  float dps = 0.0f;
  FlowRequests m_flow{*this};
  std::vector<std::string> m_paidTransactions;        // oldest first, as saved
  std::vector<std::string> m_paidTransactionsOnDisk;  // as the last save that reached the disk
};

}  // namespace game
