// GameController: persistence — the save record under "MySettings", the load that applies it to
// the scene, the application's pause, resume and quit, the version text and the debug reset.
//
// A record is applied only as far as the scene can hold it: catalog indexes outside the catalog,
// pad links to missing, empty or already linked cells, unlock counts beyond the scene and
// amounts or timers that are negative or not numbers are skipped or clamped, each with a
// warning, so a damaged save never crashes the game. A text under "MySettings" that is not a
// record is kept aside under a new key (an error says which) and the game starts afresh.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/scenes.h"
#include "game/battlefield/booster_manager.h"
#include "game/battlefield/castle.h"
#include "game/battlefield/castle_manager.h"
#include "game/battlefield/cell.h"
#include "game/battlefield/cell_place.h"
#include "game/battlefield/launcher.h"
#include "game/battlefield/rocket_manager.h"
#include "game/core/constants.h"
#include "game/core/core_log_ids.h"
#include "game/core/currency.h"
#include "game/core/date_time.h"
#include "game/core/game_controller.h"
#include "game/flow/game_states.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

constexpr const char* kSaveKey = "MySettings";
constexpr const char* kTag = "SAVE GAME: ";

std::string FloatText(float v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

void Warn(SaveLog id, const std::string& text) {
  eng::Log::Warning(id, kTag + text);
}

// A saved amount or timer: not a number or negative reads as 0.
float NonNegative(float value, const char* what) {
  if (std::isfinite(value) && value >= 0.0f) return value;
  Warn(SaveLog::AmountUnusable,
       std::string(what) + " " + FloatText(value) + " cannot be used; it is read as 0");
  return 0.0f;
}

int Clamp(int value, int lo, int hi, const char* what) {
  if (value >= lo && value <= hi) return value;
  const int clamped = std::clamp(value, lo, hi);
  Warn(SaveLog::CountOutOfRange, std::string(what) + " " + std::to_string(value) + " is outside " +
                                     std::to_string(lo) + ".." + std::to_string(hi) +
                                     "; it is read as " + std::to_string(clamped));
  return clamped;
}

// Round to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double x) {
  const double low = std::floor(x);
  const double diff = x - low;
  if (diff > 0.5) return low + 1.0;
  if (diff < 0.5) return low;
  return std::fmod(low, 2.0) == 0.0 ? low : low + 1.0;
}

int ToInt32(double x) {
  if (!(x == x)) return 0;
  if (x >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (x <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}

}  // namespace

// ---- Save ----

void GameController::Save() {
  CastleManager* castles = GetCastleManager();
  Castle* castle = castles ? castles->GetCastle() : nullptr;
  if (!castle) return;  // the first castle is still loading: nothing half-made is recorded

  SaveGame s;
  s.Coins = coins;
  s.currLevel = level;
  if (RocketManager* rockets = GetRocketManager()) s.rocketData = rockets->RocketList();
  s.LauncherCell.assign(launchers.size(), -1);
  s.CellRocket.assign(cells.size(), -1);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    Cell* cell = cells[i] ? cells[i]->cell : nullptr;
    if (!cell || cell->Empty()) continue;
    if (const RocketUserData* data = cell->rocketData()) s.CellRocket[i] = data->ID;
    if (Launcher* pad = cell->LinkedLauncher()) {
      auto it = std::find(launchers.begin(), launchers.end(), pad);
      if (it != launchers.end()) s.LauncherCell[it - launchers.begin()] = static_cast<int>(i);
    }
  }
  const CastleManager::SavedCastle saved = castles->CastleToSave();
  s.castleLevel = saved.level;
  s.castlePhase = saved.phase;
  s.castleHP = saved.hp;
  const std::int64_t now = DateTimeBinary::Now(engine().clock());
  s.lastTimeSaved = now;
  LastTimeSaved = now;
  s.cellsUnlocked = cellsUnlocked;
  s.launchersUnlocked = launchersUnlocked;
  s.launchTimeBoostTimer = LaunchTimeBoostTimer;
  s.dpsBoostTimer = DpsBoostTimer;
  s.Crystals = crystals;
  if (BoosterManager* boosters = GetBoosterManager()) s.boostersData = boosters->BoostersData();
  s.lastTimeShowRateMe = now;  // written with its default: the moment the record was made
  s.tutorialStep = TutorialStep;
  s.needLevelRewarded = needLevelRewarded;
  s.isSoundEnabled = IsSoundEnabled;
  s.isVibroEnabled = IsVibroEnabled;
  s.offlinePaidThrough = OfflinePaidThrough;
  s.paidTransactions = m_paidTransactions;

  eng::Log::Info(SaveLog::Saved, "save coins: " + FloatText(coins) +
                                     ", castle phase: " + std::to_string(s.castlePhase));
  eng::PrefStore& prefs = engine().Sys<eng::PlayerPrefs>();
  prefs.SetString(kSaveKey, ToJson(s));
  if (m_paidTransactions != m_paidTransactionsOnDisk) {
    // A purchase newly paid: its record is on disk before the store may hear it is credited.
    if (prefs.Save()) m_paidTransactionsOnDisk = m_paidTransactions;
  } else {
    prefs.SaveInBackground();
  }
}

void GameController::WaitForSaves() { engine().Sys<eng::PlayerPrefs>().Flush(); }

// ---- purchases credited ----

bool GameController::IsUsableTransactionId(const std::string& id) {
  if (id.empty() || id.size() > 256) return false;
  return std::all_of(id.begin(), id.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

bool GameController::IsTransactionPaid(const std::string& id) const {
  return std::find(m_paidTransactions.begin(), m_paidTransactions.end(), id) !=
         m_paidTransactions.end();
}

bool GameController::RecordTransactionPaid(const std::string& id) {
  if (!IsUsableTransactionId(id)) {
    Warn(SaveLog::TransactionIdUnrecordable, "the purchase's transaction id \"" + id.substr(0, 64) +
                                                 "\" cannot be recorded; were the store to deliver "
                                                 "it again, it would be credited again");
    return false;
  }
  if (IsTransactionPaid(id)) return true;
  m_paidTransactions.push_back(id);
  if (m_paidTransactions.size() > kMaxPaidTransactions)
    m_paidTransactions.erase(m_paidTransactions.begin());
  return true;
}

bool GameController::IsTransactionPaidOnDisk(const std::string& id) const {
  return std::find(m_paidTransactionsOnDisk.begin(), m_paidTransactionsOnDisk.end(), id) !=
         m_paidTransactionsOnDisk.end();
}

// ---- Load ----

void GameController::LoadBoosterData() {
  auto& list = loadedData.boostersData;
  if (!list || list->empty()) {
    list = std::make_shared<BoosterUserList>();
    for (int t = 0; t < kBoostersTypeCount; ++t)
      list->push_back(BoosterUserData{static_cast<BoostersType>(t), 0});
  } else {
    // Only the first record of a type is ever read; a later one would be saved back forever.
    std::set<BoostersType> seen;
    for (auto it = list->begin(); it != list->end();) {
      if (!seen.insert(it->BoosterType).second) {
        Warn(SaveLog::BoosterRepeated, std::string("a second record of booster ") +
                                           BoostersTypeName(it->BoosterType) + " is dropped");
        it = list->erase(it);
        continue;
      }
      if (it->Level < 0) {
        Warn(SaveLog::BoosterLevelNegative, std::string("booster ") +
                                                BoostersTypeName(it->BoosterType) + " level " +
                                                std::to_string(it->Level) + " is read as 0");
        it->Level = 0;
      }
      if (BoosterManager* boosters = GetBoosterManager()) {
        const int top = MaxBoosterLevel(boosters->BoostersGameData(), it->BoosterType);
        if (it->Level > top) {
          Warn(SaveLog::BoosterLevelPastPrices,
               std::string("booster ") + BoostersTypeName(it->BoosterType) + " level " +
                   std::to_string(it->Level) + " would make its price infinite; it is read as " +
                   std::to_string(top));
          it->Level = top;
        }
      }
      ++it;
    }
  }
  if (BoosterManager* boosters = GetBoosterManager()) boosters->SetBoostersData(list);
}

void GameController::LoadRocketData() {
  RocketManager* rockets = GetRocketManager();
  static const std::vector<RocketData> kNoCatalog;
  const std::vector<RocketData>& catalog = rockets ? rockets->GetRocketGameData() : kNoCatalog;
  auto& list = loadedData.rocketData;
  if (!list || list->empty()) {
    list = std::make_shared<RocketUserList>();
    for (const RocketData& entry : catalog) list->push_back({entry.id, entry.priceLevel});
  } else {
    // Position i of the list must be catalog level i: records of levels the catalog does not
    // have, and second records of a level, cannot be placed and are dropped.
    std::set<int> seen;
    for (auto it = list->begin(); it != list->end();) {
      const bool known = it->ID >= 0 && it->ID < static_cast<int>(catalog.size());
      if (!known || !seen.insert(it->ID).second) {
        Warn(known ? SaveLog::RocketRecordRepeated : SaveLog::RocketRecordNotInCatalog,
             "the rocket record of level " + std::to_string(it->ID) +
                 (known ? " appears twice; the second is dropped"
                        : " is not in the catalog; dropped"));
        it = list->erase(it);
        continue;
      }
      if (it->PriceLevel < 0) it->PriceLevel = 0;
      ++it;
    }
    // A newer catalog with more rockets: the new levels are appended with their start prices.
    for (const RocketData& entry : catalog) {
      if (seen.count(entry.id)) continue;
      list->push_back({entry.id, entry.priceLevel});
      seen.insert(entry.id);
    }
    const auto byId = [](const RocketUserData& a, const RocketUserData& b) { return a.ID < b.ID; };
    if (!std::is_sorted(list->begin(), list->end(), byId)) {
      Warn(SaveLog::RocketRecordsReordered,
           "the rocket records were out of catalog order; they are put back in order");
      std::sort(list->begin(), list->end(), byId);
    }
  }
  // A price level past the last finite price would show an infinite price and buy for nothing.
  for (RocketUserData& record : *list) {
    if (record.ID < 0 || record.ID >= static_cast<int>(catalog.size())) continue;
    const int top = MaxPriceLevel(record.ID, catalog[record.ID].startPrice);
    if (record.PriceLevel <= top) continue;
    Warn(SaveLog::PriceLevelPastPrices, "the price level " + std::to_string(record.PriceLevel) +
                                            " of rocket level " + std::to_string(record.ID) +
                                            " would make its price infinite; it is read as " +
                                            std::to_string(top));
    record.PriceLevel = top;
  }
  if (rockets) rockets->SetRocketList(list);
}

namespace {

// Keeps what the scene and the catalog can hold of a parsed record.
void SanitizeRecord(SaveGame& s, int catalogSize, int cellCount, int padCount, int maxStep) {
  s.Coins = NonNegative(s.Coins, "the coin amount");
  if (s.Crystals < 0)
    s.Crystals = Clamp(s.Crystals, 0, std::numeric_limits<int>::max(), "the crystal count");
  s.currLevel = Clamp(s.currLevel, 0, std::max(catalogSize - 1, 0), "the rocket level");
  s.cellsUnlocked = Clamp(s.cellsUnlocked, 0, cellCount, "the count of open cells");
  s.launchersUnlocked = Clamp(s.launchersUnlocked, 0, padCount, "the count of open launch pads");
  s.launchTimeBoostTimer = NonNegative(s.launchTimeBoostTimer, "the launch-time boost timer");
  s.dpsBoostTimer = NonNegative(s.dpsBoostTimer, "the damage boost timer");
  s.tutorialStep = Clamp(s.tutorialStep, 0, maxStep, "the tutorial step");
  for (std::size_t i = 0; i < s.CellRocket.size(); ++i) {
    int& level = s.CellRocket[i];
    if (level < -1 || level >= catalogSize) {
      Warn(SaveLog::CellRocketUnknown,
           "cell " + std::to_string(i) + " holds rocket level " + std::to_string(level) +
               ", which the catalog does not have; the cell stays empty");
      level = -1;
    }
  }
}

}  // namespace

bool GameController::Load() {
  eng::PrefStore& prefs = engine().Sys<eng::PlayerPrefs>();
  const std::string text = prefs.GetString(kSaveKey, "");
  SaveGame parsed;
  bool found = false;
  if (!text.empty()) {
    std::string error;
    found = FromJson(text, parsed, error);
    if (!found) {
      // Keep the player's data where a person can recover it, and never read it again as-is.
      std::string aside = std::string(kSaveKey) + ".unreadable";
      for (int n = 2; prefs.HasKey(aside); ++n)
        aside = std::string(kSaveKey) + ".unreadable." + std::to_string(n);
      prefs.SetString(aside, text);
      prefs.DeleteKey(kSaveKey);
      prefs.Save();
      eng::Log::Error(SaveLog::RecordUnreadable, std::string(kTag) + "the record under \"" +
                                                     kSaveKey + "\" cannot be read (" + error +
                                                     "); it is kept under \"" + aside +
                                                     "\" and the game starts as a first launch");
    }
  }

  RocketManager* rockets = GetRocketManager();
  const int catalogSize = rockets ? static_cast<int>(rockets->GetRocketGameData().size()) : 0;
  const std::int64_t now = DateTimeBinary::Now(engine().clock());

  if (found) {
    loadedData = std::move(parsed);
    SanitizeRecord(loadedData, catalogSize, static_cast<int>(cells.size()),
                   static_cast<int>(launchers.size()), TutorialMaxStep);
    if (loadedData.lastTimeSaved == 0 ||
        !DateTimeBinary::UtcTicks(loadedData.lastTimeSaved,
                                  engine().clock().LocalOffsetSeconds())) {
      Warn(SaveLog::LastSaveNotADate,
           "the moment of the last save is missing or not a date; the time away counts from now");
      loadedData.lastTimeSaved = now;
    }
    if (loadedData.offlinePaidThrough != 0 &&
        !DateTimeBinary::UtcTicks(loadedData.offlinePaidThrough,
                                  engine().clock().LocalOffsetSeconds())) {
      Warn(SaveLog::PaidThroughNotADate,
           "the moment the time away was paid through is not a date; it is ignored");
      loadedData.offlinePaidThrough = 0;
    }
    LoadBoosterData();
    SetCoins(loadedData.Coins);
    SetCrystals(loadedData.Crystals);
    level = loadedData.currLevel;
    cellsUnlocked = loadedData.cellsUnlocked;
    launchersUnlocked = loadedData.launchersUnlocked;
    IsSoundEnabled = loadedData.isSoundEnabled;
    IsVibroEnabled = loadedData.isVibroEnabled;
    LoadRocketData();

    const std::size_t cellCount = std::min(loadedData.CellRocket.size(), cells.size());
    for (std::size_t i = 0; i < cellCount; ++i) {
      const int idx = loadedData.CellRocket[i];
      if (idx < 0) continue;
      if (cells[i] && cells[i]->cell) cells[i]->cell->PlaceRocket(idx);
    }
    const std::size_t padCount = std::min(loadedData.LauncherCell.size(), launchers.size());
    for (std::size_t j = 0; j < padCount; ++j) {
      const int i = loadedData.LauncherCell[j];
      if (i < 0 || !launchers[j]) continue;
      Cell* cell = i < static_cast<int>(cells.size()) && cells[i] ? cells[i]->cell : nullptr;
      if (!cell || cell->Empty()) {
        Warn(cell ? SaveLog::PadCellEmpty : SaveLog::PadCellMissing,
             "launch pad " + std::to_string(j) + " refers to cell " + std::to_string(i) +
                 ", which " + (cell ? "holds no rocket" : "does not exist") +
                 "; the link is skipped");
        continue;
      }
      if (cell->LinkedLauncher()) {
        Warn(SaveLog::PadCellTaken, "launch pad " + std::to_string(j) + " refers to cell " +
                                        std::to_string(i) +
                                        ", which is already on another pad; the link is skipped");
        continue;
      }
      cell->SetLinkedLauncher(launchers[j]);
      // Restored pads fire one after another, 0.4 s apart.
      launchers[j]->Activate(Launcher::kRestoreLaunchStep * static_cast<float>(j + 1));
    }

    LastTimeSaved = loadedData.lastTimeSaved;
    OfflinePaidThrough = loadedData.offlinePaidThrough;
    m_paidTransactions.clear();
    for (const std::string& id : loadedData.paidTransactions)
      if (IsUsableTransactionId(id) && !IsTransactionPaid(id)) m_paidTransactions.push_back(id);
    m_paidTransactionsOnDisk = m_paidTransactions;
    eng::Log::Info(SaveLog::Loaded,
                   "loaded; coins: " + FloatText(coins) +
                       ", currLevel: " + std::to_string(loadedData.currLevel) +
                       ", deltaTime(sec): " + std::to_string(SecondsSinceLastSave()));
    if (loadedData.launchTimeBoostTimer > 0.0f) {
      ActivateLaunchTimeBoost();
      LaunchTimeBoostTimer = loadedData.launchTimeBoostTimer;
    }
    if (loadedData.dpsBoostTimer > 0.0f) {
      ActivateDPSBoost();
      DpsBoostTimer = loadedData.dpsBoostTimer;
    }
    TutorialStep = loadedData.tutorialStep;
    needLevelRewarded = loadedData.needLevelRewarded;
    if (needLevelRewarded) {
      // The last run ended after a castle fell and before its window paid; the record already
      // puts the game at the next castle, so the reward is paid here, once.
      eng::Log::Info(SaveLog::LevelRewardPaid,
                     std::string(kTag) + "the reward of the castle beaten last time is paid: " +
                         std::to_string(kLevelRewardCrystals) + " crystals");
      SetCrystals(AddCrystals(crystals, kLevelRewardCrystals));
      needLevelRewarded = false;
    }
    Save();
    return true;
  }

  loadedData = SaveGame{};
  loadedData.lastTimeSaved = now;
  loadedData.lastTimeShowRateMe = now;
  LoadBoosterData();
  LoadRocketData();
  SetCoins(loadedData.Coins);
  SetCrystals(loadedData.Crystals);
  cellsUnlocked = loadedData.cellsUnlocked;
  launchersUnlocked = loadedData.launchersUnlocked;
  if (!cells.empty() && cells[0] && cells[0]->cell) cells[0]->cell->PlaceRocket(0);
  TutorialStep = 0;
  LastTimeSaved = now;
  OfflinePaidThrough = 0;
  m_paidTransactions.clear();
  m_paidTransactionsOnDisk.clear();
  needLevelRewarded = false;
  Save();
  IsSoundEnabled = true;
  IsVibroEnabled = true;
  eng::Log::Info(SaveLog::FirstLaunch, "first launch, coins: " + FloatText(coins) +
                                           ", currLevel: " + std::to_string(loadedData.currLevel));
  return false;
}

// ---- time ----

int GameController::SecondsSinceLastSave() {
  const auto seconds = DateTimeBinary::SecondsUntilNow(LastTimeSaved, engine().clock());
  // Clamped to the 32-bit range rather than wrapped, so a date far away cannot turn negative.
  return seconds ? ToInt32(RoundHalfEven(*seconds)) : 0;
}

int GameController::UnpaidSecondsAway() {
  const eng::Clock& clock = engine().clock();
  const std::int64_t from =
      DateTimeBinary::Later(LastTimeSaved, OfflinePaidThrough, clock.LocalOffsetSeconds());
  const auto seconds = DateTimeBinary::SecondsUntilNow(from, clock);
  return seconds ? ToInt32(RoundHalfEven(*seconds)) : 0;
}

void GameController::SettleTimeAway(int paidSeconds) {
  // Paid through where the paid time ends, not through now: time beyond the cap is simply not
  // paid, and a clock that jumped far ahead must not hold back the rewards of the time between.
  const std::int64_t offset = engine().clock().LocalOffsetSeconds();
  const std::int64_t from = DateTimeBinary::Later(LastTimeSaved, OfflinePaidThrough, offset);
  if (const auto through = DateTimeBinary::PlusSeconds(from, std::max(paidSeconds, 0), offset))
    OfflinePaidThrough = *through;
}

int GameController::currentTime() {
  return ToInt32(static_cast<double>(DateTimeBinary::UnixSeconds(engine().clock())));
}

const std::string& GameController::Version() {
  if (m_version.empty()) {
    std::string build;
    if (const std::string* text =
            engine().Sys<eng::Resources>().LoadText(Constants::ASSET_TEXT_VERSION))
      build = *text;
    while (!build.empty() && std::isspace(static_cast<unsigned char>(build.back())))
      build.pop_back();
    while (!build.empty() && std::isspace(static_cast<unsigned char>(build.front())))
      build.erase(build.begin());
    m_version = "ver." + engine().app.version + "." + build;
    if (engine().app.isDebugBuild) m_version += "d";
  }
  return m_version;
}

void GameController::Reset() {
  eng::Log::Info(ControllerLog::Restart, "restart");
  eng::PrefStore& prefs = engine().Sys<eng::PlayerPrefs>();
  prefs.DeleteAll();
  prefs.Save();
  engine().Sys<eng::SceneManager>().ReloadActiveScene();
  if (UIController* ui = UIController::Instance()) engine().Destroy(ui->gameObject());
  engine().Destroy(gameObject());
}

// ---- application lifecycle ----

void GameController::OnApplicationPause(bool paused) {
  if (Instance() != this || !IsInitialized()) return;
  if (paused) {
    // Save the running game as it stands (coins from hits included); the save records the
    // moment of pausing, from which the offline reward counts on return. A game in the
    // background may be ended without notice, so the record is on disk before this returns.
    Save();
    WaitForSaves();
    // A level-complete screen is kept: leaving it would skip the next castle until a restart.
    const bool keep = TutorialIsActive() || IsCurrent<CrystalsShopState>() ||
                      IsCurrent<LevelCompleteState>() || IsPending<LevelCompleteState>();
    if (!keep) ChangeState<ShowOfflineEarningsState>();
  } else if (IsCurrent<ShowOfflineEarningsState>()) {
    TakeOfflineReward(1.0f);
  }
}

void GameController::OnApplicationQuit() {
  if (Instance() != this) return;
  Save();
  WaitForSaves();
  eng::Log::Info(ControllerLog::Quit, "quit");
}

}  // namespace game
