// GameController: start-up, the economy (currencies, level and unlocks, damage per second,
// advert boosts and the free-rocket cooldown) and the fixed-step timers. Persistence lives in
// game_controller_save.cpp, navigation and the back key in game_controller_navigation.cpp.
#include "game/core/game_controller.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "game/battlefield/booster_manager.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/launcher.h"
#include "game/battlefield/rocket_manager.h"
#include "game/battlefield/rocket_pool.h"
#include "game/core/constants.h"
#include "game/core/core_log_ids.h"
#include "game/core/currency.h"
#include "game/core/event_manager.h"
#include "game/flow/game_states.h"
#include "game/services/ad_manager.h"
#include "game/services/audio_manager.h"
#include "game/services/haptics_port.h"
#include "game/services/in_app_manager.h"
#include "game/ui/shop_window.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

// What the controller's statics read, one per engine.
struct ControllerSlot {
  eng::Ref<GameController> instance;
  float timeBetweenLaunches = 2.0f;
};

ControllerSlot& Slot() {
  return eng::CurrentRegistry().Get<ControllerSlot>();
}

// A float as the log shows amounts: the shortest text that reads back the same value.
std::string FloatText(float v) {
  char buf[32];
  // to_chars writes no terminating zero, so the string is built from the range up to res.ptr.
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Counts of cells and launch pads that reaching a level opens (only the level reached counts).
struct Unlock {
  int level;
  int cells;
  int launchers;
};
// Rows are matched by exact level in SetLevel and their counts are added to the totals: reaching
// level 4 opens 2 more cells and 2 more pads.
constexpr Unlock kUnlocks[] = {{2, 1, 0}, {4, 2, 2}, {6, 2, 0}, {7, 0, 2}};

// One boost timer on the fixed step: false when the boost has run out.
bool RunBoostTimer(float& timer, float step, float maxTime) {
  // With 0.01 s left and a step of 0.02 s, t is -0.01, so the timer is stored as 0 and the boost
  // ends. Landing exactly on 0 ends it as well, through the last return.
  const float t = timer - step;
  if (t < 0.0f) {
    timer = 0.0f;
    return false;
  }
  // The upper limit also cuts down a timer restored from a save that is longer than the settings
  // now allow.
  timer = std::min(t, maxTime);
  return timer > 0.0f;
}

}  // namespace

GameController* GameController::Instance() {
  return Slot().instance.get();
}

float GameController::TimeBetweenLaunches() {
  return Slot().timeBetweenLaunches;
}

void GameController::SetTimeBetweenLaunches(float seconds) {
  Slot().timeBetweenLaunches = seconds;
}

// ---- engine hooks ----

void GameController::Awake() {
  GameController* current = Instance();
  if (!current) {
    Slot().instance = this;
  } else if (current != this) {
    eng::Log::Warning(ControllerLog::SecondController,
                      "GAME CONTROLLER: a second controller in the scene; its object '" +
                          gameObject()->name + "' is destroyed");
    engine().Destroy(gameObject());
  }
  engine().time().targetFrameRate = 60;
  engine().time().neverSleep = true;
}

void GameController::OnDestroy() {
  if (Slot().instance.get() == this) Slot().instance.reset();
}

void GameController::Start() {
  // A second controller waits for its end-of-frame destruction without touching the game.
  if (Instance() != this) return;
  // The order matters. The states must exist before one is requested, and Load restores
  // TutorialStep, from which RequestFirstState chooses. The castle manager, the DATA_LOADED
  // listeners and UpdateUnlocks then all work on loaded values.
  InitStateMachine();
  const bool loaded = Load();
  RequestFirstState(loaded);
  if (CastleManager* castles = GetCastleManager()) castles->Init();
  EventManager::TriggerEvent(GameEvent::DATA_LOADED);
  UpdateUnlocks();
  am = AudioManager::Instance();
  if (UIController* ui = UIController::Instance()) ui->Enable3DFooter(false);
}

void GameController::FixedUpdate() {
  // Replaces the machine's own fixed step: no state gets a fixed-step call.
  if (Instance() != this || !IsInitialized()) return;
  CheckBackKey();
  const float step = engine().time().fixedDeltaTime;
  const GameSettings& settings = GetGameSettings();
  // The timer runs only while its multiplier is above 1. When it runs out, the deactivation call
  // resets the multiplier and announces the end, so the expiry is reported once.
  if (DamageMultiplier > 1.0f && !RunBoostTimer(DpsBoostTimer, step, settings.damageBoostMaxTime))
    DeactivateDamageBoost();
  if (LaunchTimeBoost > 1.0f &&
      !RunBoostTimer(LaunchTimeBoostTimer, step, settings.launchTimeBoostMaxTime))
    DeactivateLaunchTimeBoost();
  if (RocketForAdCooldownTimer > 0.0f) {
    const float t = RocketForAdCooldownTimer - step;
    // Stops at exactly 0, the value at which CanGetRocketForAd becomes true again, and never
    // exceeds the configured cooldown.
    RocketForAdCooldownTimer = t < 0.0f ? 0.0f : std::min(t, settings.rocketForAdCooldownTime);
  }
}

void GameController::AddStates() {
  eng::Log::Info(ControllerLog::AddStates, "AddStates");
  // The order of registration is the order of the game's screen list.
  AddState<ShowOfflineEarningsState>();
  AddState<GamePlayState>();
  AddState<ShopState>();
  AddState<ShowNewRocketState>();
  AddState<TutorialStep01State>();
  AddState<TutorialStep02State>();
  AddState<TutorialStep03State>();
  AddState<TutorialTapToLaserShotState>();
  AddState<TutorialTapToUpgradeShopState>();
  AddState<TutorialUpgradeLaser>();
  AddState<CrystalsShopState>();
  AddState<UpgradeRocketState>();
  AddState<InAppPurchaseResultState>();
  AddState<BoostersShopState>();
  AddState<RateMeState>();
  AddState<SettingsState>();
  AddState<LevelCompleteState>();
  SetInitialState<GamePlayState>();
}

// ---- observable properties ----

void GameController::SetCoins(float value) {
  const float previous = coins;
  // Stored before the event is triggered, because delivery is synchronous and listeners may read
  // Coins() at once.
  coins = value;
  if (value != previous) EventManager::TriggerEvent(GameEvent::COINS_CHANGED);
}

void GameController::SetCrystals(int value) {
  const int previous = crystals;
  crystals = value;
  if (value != previous) EventManager::TriggerEvent(GameEvent::CRYSTALS_CHANGED);
  // Spending triggers a second event: going from 6 to 4 sends both, while going from 6 to 11 sends
  // only CRYSTALS_CHANGED.
  if (value < previous) EventManager::TriggerEvent(GameEvent::CRYSTALS_CHANGED_VIEW);
}

void GameController::SetLevel(int value) {
  if (value <= level) return;
  level = value;
  EventManager::TriggerEvent(GameEvent::NEW_ROCKET_LEVEL, EventArgs{std::to_string(value)});
  ChangeState<ShowNewRocketState>();
  // Never more than the board has: a record saved with everything open at a low level must not
  // open cells or pads that do not exist (and would then be saved as open).
  const int cellCount = static_cast<int>(cells.size());
  const int padCount = static_cast<int>(launchers.size());
  for (const Unlock& u : kUnlocks)
    if (u.level == value) {
      cellsUnlocked = std::min(cellsUnlocked + u.cells, std::max(cellsUnlocked, cellCount));
      launchersUnlocked =
          std::min(launchersUnlocked + u.launchers, std::max(launchersUnlocked, padCount));
    }
  UpdateUnlocks();
}

void GameController::SetNeedLevelRewarded(bool value) {
  needLevelRewarded = value;
  // Writes a record even when the value is unchanged, provided a castle exists; until then Save
  // returns without writing.
  Save();
}

void GameController::PayLevelReward() {
  SetCrystals(AddCrystals(crystals, kLevelRewardCrystals));
  SetNeedLevelRewarded(false);
}

// ---- damage per second and boosters ----

float GameController::BaseDPS() {
  dps = 0.0f;
  for (Launcher* pad : launchers) {
    if (!pad) continue;
    const RocketData* data = pad->gameData();
    if (data && data->damage > 0.0f) dps += data->damage / TimeBetweenLaunches();
  }
  return dps;
}

float GameController::DPS() {
  const float b = BaseDPS();
  const float m = DamageMultiplier;
  const float t = LaunchTimeBoost;
  const float r = RocketDamageBoost();
  // The rocket boost is a percentage on top of the boosted base: b = 10, m = 2, t = 1 and r = 50
  // give 20 + 10 = 30. The launch-time boost is a plain factor here, as BaseDPS leaves it out.
  return b * m * t + b * m * t * r / 100.0f;
}

float GameController::RocketDamageBoost() {
  BoosterManager* boosters = GetBoosterManager();
  return BoostValueOrOne(boosters ? boosters->getBoosterMultiplier(BoostersType::Rocket, -1) : 0);
}

float GameController::LaserDamageBoost() {
  BoosterManager* boosters = GetBoosterManager();
  return BoostValueOrOne(boosters ? boosters->getBoosterMultiplier(BoostersType::Laser, -1) : 0);
}

float GameController::IncomingEarningsBoost() {
  BoosterManager* boosters = GetBoosterManager();
  // Unlike the rocket and laser boosts, this value does not go through BoostValueOrOne, so a
  // missing manager yields 0 here.
  return boosters ? boosters->getBoosterMultiplier(BoostersType::Earning, -1) : 0.0f;
}

// ---- settings and siblings ----

const GameSettings& GameController::GetGameSettings() {
  if (!m_haveGameSettings) {
    if (const GameSettings* loaded =
            engine().Sys<eng::Resources>().Load<GameSettings>(GameSettings::kResourceName))
      m_gameSettings = *loaded;
    // A missing resource is logged once by the resource system; the defaults stand in for it.
    m_haveGameSettings = true;
  }
  return m_gameSettings;
}

BoosterManager* GameController::GetBoosterManager() {
  // Looked up on first use and cached; while the component is absent, each call searches again and
  // returns null. The three getters below work the same way.
  if (!m_boosterManager) m_boosterManager = gameObject()->GetComponent<BoosterManager>();
  return m_boosterManager.get();
}

RocketManager* GameController::GetRocketManager() {
  if (!m_rocketManager) m_rocketManager = gameObject()->GetComponent<RocketManager>();
  return m_rocketManager.get();
}

CastleManager* GameController::GetCastleManager() {
  if (!m_castleManager) m_castleManager = gameObject()->GetComponent<CastleManager>();
  return m_castleManager.get();
}

InAppManager* GameController::GetInAppManager() {
  if (!m_inAppManager) m_inAppManager = gameObject()->GetComponent<InAppManager>();
  return m_inAppManager.get();
}

// ---- economy operations ----

void GameController::LevelUp(int idx) {
  if (level < idx) SetLevel(idx);
}

void GameController::ActivateDPSBoost() {
  if (DamageMultiplier > 1.0f) return;  // a running boost is not extended
  // Multiplier and timer are both set before the event, so listeners see a running boost. Load
  // calls this too and then overwrites the full timer with the saved remainder.
  DamageMultiplier = 2.0f;
  DpsBoostTimer = GetGameSettings().damageBoostMaxTime;
  EventManager::TriggerEvent(GameEvent::DPS_BOOST_ACTIVATED);
}

void GameController::DeactivateDamageBoost() {
  // Returning early when no boost is running keeps the deactivation event from being sent twice.
  if (DamageMultiplier == 1.0f) return;
  DamageMultiplier = 1.0f;
  EventManager::TriggerEvent(GameEvent::DPS_BOOST_DEACTIVATED);
}

void GameController::ActivateLaunchTimeBoost() {
  // Follows the same rules as the damage boost: no extension while running, state first, event
  // last.
  if (LaunchTimeBoost > 1.0f) return;
  LaunchTimeBoost = 2.0f;
  LaunchTimeBoostTimer = GetGameSettings().launchTimeBoostMaxTime;
  EventManager::TriggerEvent(GameEvent::LAUNCH_TIME_BOOST_ACTIVATED);
}

void GameController::DeactivateLaunchTimeBoost() {
  if (LaunchTimeBoost == 1.0f) return;
  LaunchTimeBoost = 1.0f;
  EventManager::TriggerEvent(GameEvent::LAUNCH_TIME_BOOST_DEACTIVATED);
}

void GameController::StartRocketForAdCooldown() {
  RocketForAdCooldownTimer = GetGameSettings().rocketForAdCooldownTime;
}

void GameController::NewRocket(int index) {
  eng::Log::Info(ControllerLog::NewRocket,
                 "new rocket: " + std::to_string(index) + ", DPS: " + FloatText(DPS()));
  RocketManager* rockets = GetRocketManager();
  if (!rockets) {
    eng::Log::Error(ControllerLog::NoRocketManager,
                    "GAME CONTROLLER: no RocketManager on '" + gameObject()->name + "'; rocket " +
                        std::to_string(index) + " cannot be bought");
    return;
  }
  const float price = rockets->GetRocketPrice(index);
  AdManager* ads = AdManager::Instance();
  const bool canPayUpgrade =
      crystals >= GetGameSettings().CRYSTALS_PRICE || (ads && ads->IsRewardAdsAvailable());
  if (coins >= price && index < level - 4 && canPayUpgrade) {
    RocketToUpgradeLevel = index;
    ShopWindow::SetShowAdsOnExit(false);  // leaving the shop for the offer shows no interstitial
    ChangeState<UpgradeRocketState>();
    return;
  }
  rockets->NewRocket(index);
}

void GameController::NewRocketCheat(int index) {
  NewRocket(index);
}

void GameController::PayReward(float reward) {
  SetCoins(AddCoins(coins, reward));
}

void GameController::TakeOfflineReward(float multiplier) {
  TakeOfflineRewardOnly(multiplier);
  GoToGame();
}

void GameController::TakeOfflineRewardOnly(float multiplier) {
  // Through the property, so the coin counter hears of the change (the field alone would leave
  // it showing the old amount until some later change).
  SetCoins(AddCoins(coins, OfflineRewardTaken(offlineReward, multiplier, IncomingEarningsBoost())));
  offlineReward = 0.0f;
}

void GameController::GiveMoneyCheat() {
  SetCoins(AddCoins(coins, 1e6));
}

void GameController::UpdateUnlocks() {
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i]) cells[i]->gameObject()->SetActive(static_cast<int>(i) < cellsUnlocked);
  for (std::size_t i = 0; i < launchers.size(); ++i) {
    if (!launchers[i]) continue;
    eng::Transform* parent = launchers[i]->transform()->parent();
    // A pad with a parent is shown or hidden through that parent, so whatever else hangs under it
    // follows.
    eng::GameObject* shown = parent ? parent->gameObject() : launchers[i]->gameObject();
    shown->SetActive(static_cast<int>(i) < launchersUnlocked);
  }
}

int GameController::GetDefaultRocketIndex() const {
  return DefaultRocketIndex(level);
}

void GameController::ClearLaunchers() {
  for (Launcher* pad : launchers)
    if (pad && pad->pool) pad->pool->Clear();
}

void GameController::ToggleSound() {
  IsSoundEnabled = !IsSoundEnabled;
  // Set before the sound is played, so that sound already starts under the new setting.
  eng::AudioListener::SetPause(!IsSoundEnabled);
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(Constants::SOUND_10, 0.0f);
  Save();
}

void GameController::ToggleVibration() {
  IsVibroEnabled = !IsVibroEnabled;
  Save();
}

void GameController::PlayVibration(eVibroType vtype) {
  if (!IsVibroEnabled) return;
  // The cast goes through the number, so HapticsPort::Impact must keep the same values as
  // eVibroType: 0, 1 and 2 for light, medium and heavy. Without a port the call does nothing.
  if (HapticsPort* port = engine().FindSys<HapticsPort>())
    port->Play(static_cast<HapticsPort::Impact>(static_cast<int>(vtype)));
}

}  // namespace game
