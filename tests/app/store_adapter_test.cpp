// The in-app store manager over the simulated purchase service, through the app's adapter, with
// the product file of the game: what a run of the game does, purchases and re-deliveries included.
#include "app/store_adapter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/controller_world.h"
#include "game/core/event_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/in_app_data.h"
#include "game/services/in_app_manager.h"
#include "platform/platform_log_ids.h"
#include "platform/store/store_receipt.h"
#include "platform/store/store_service.h"

namespace app {
namespace store_adapter_test {

using game::InAppManager;
using PE = InAppManager::PURCHASE_ERROR;
using game::test::ControllerWorld;
using game::test::WorldOptions;

// A controller world whose start-up the test runs itself.
WorldOptions NotStarted() {
  WorldOptions options;
  options.start = false;
  return options;
}

const std::string kPrefix = "com.quillfernplay.tallowbeacon.";
const std::string kPack = kPrefix + "crystals_500";

// A directory that outlives one run of the game, for the store's purchase file.
struct TempDir {
  TempDir() {
    char pattern[] = "/tmp/tb-store-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

// One run: the controller world (its resources hold the game's product file), the simulated
// store on `storeDir`, the adapter, an ad manager and the in-app store manager with the file's
// products.
class StoreRun {
 public:
  StoreRun(const std::string& storeDir, double initDelay)
      : world(std::make_unique<ControllerWorld>(NotStarted())) {
    eng::Engine& e = world->engine;
    platform::StoreSimulationConfig config;
    config.initDelay = initDelay;
    store = std::make_unique<platform::StoreService>(e.clock(), storeDir, config);
    e.InstallSys<game::InAppStorePort>(std::make_unique<StoreAdapter>(e, *store));
    e.CreateObject("AdManager")->AddComponent<game::AdManager>();
    e.BeginBatch();
    manager = world->gc->gameObject()->AddComponent<InAppManager>();
    manager->inAppsData = game::LoadInAppsData(e);
    e.EndBatch();
  }
  ~StoreRun() {
    world.reset();  // the engine and its adapter go first: the store outlives them
    store.reset();
  }

  void StartUp() {
    store->Pump();
    world->engine.Frame(0.0f);
    Step(1);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      store->Pump();
      world->engine.Frame(ControllerWorld::kStep);
    }
  }
  void Seconds(double s) { Step(static_cast<int>(s / ControllerWorld::kStep) + 1); }

  InAppManager::onPurchase Recorder() {
    return [this](const std::string& id, const std::string& receipt, PE err) {
      outcomes.push_back({id, receipt, err});
    };
  }
  struct Outcome {
    std::string id;
    std::string receipt;
    PE err;
  };

  std::unique_ptr<ControllerWorld> world;
  std::unique_ptr<platform::StoreService> store;
  InAppManager* manager = nullptr;
  std::vector<Outcome> outcomes;
};

std::string LogSince(std::uint64_t since) {
  std::string all;
  for (const eng::LogEntry& e : eng::Log::Since(since)) all += e.text + "\n";
  return all;
}

TEST(StoreAdapterTest, InitialisesFromTheProductFileAndShowsTheStoresPrices) {
  TempDir dir;
  StoreRun run(dir.path, 0.5);
  run.StartUp();
  EXPECT_FALSE(run.manager->isInitialized());
  run.Seconds(0.5);
  ASSERT_TRUE(run.manager->isInitialized());
  EXPECT_EQ(run.manager->getLocalizedPrice(kPrefix + "crystals_150"), "$0.99");
  EXPECT_EQ(run.manager->getLocalizedPrice(kPrefix + "no_ads"), "$2.99");
  EXPECT_EQ(run.manager->getInAppAmount(kPack), 500);
  EXPECT_EQ(run.manager->getPrices().size(), run.manager->inAppsData.size());
}

TEST(StoreAdapterTest, PurchaseEndsInItsOutcomeAndAPaidOneIsConfirmed) {
  struct Case {
    const char* name;
    std::string product;
    std::optional<platform::PurchaseOutcome> outcome;  // nullopt: refused by the store itself
    PE code;
  };
  const Case cases[] = {
      {"paid", kPack, platform::PurchaseOutcome::Success(), PE::OK},
      {"cancelled", kPack,
       platform::PurchaseOutcome::Failure(platform::PurchaseFailureReason::UserCancelled),
       PE::CANCEL},
      {"declined", kPack,
       platform::PurchaseOutcome::Failure(platform::PurchaseFailureReason::PaymentDeclined),
       PE::UNKNOWN},
      {"unknown product", kPrefix + "nothing", std::nullopt, PE::PRODUCT_UNAVAILABLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    StoreRun run(dir.path, 0.0);
    run.StartUp();
    ASSERT_TRUE(run.manager->isInitialized());
    const int crystals = run.world->gc->Crystals();
    const std::uint64_t since = eng::Log::NextSeq();
    run.manager->beginPurchase(c.product, run.Recorder());
    if (c.outcome) {
      ASSERT_TRUE(run.store->Pending());
      run.store->CompletePending(*c.outcome);
    }
    run.Step(1);
    ASSERT_EQ(run.outcomes.size(), 1u);
    EXPECT_EQ(run.outcomes[0].id, c.product);
    EXPECT_EQ(run.outcomes[0].err, c.code);
    if (c.code == PE::OK) {
      // This callback saves nothing: the store keeps the purchase until a save records it paid.
      EXPECT_EQ(run.store->Unconfirmed().size(), 1u);
      run.world->gc->Save();
      run.Step(1);
    }
    EXPECT_TRUE(run.store->Unconfirmed().empty());
    EXPECT_EQ(run.world->gc->Crystals(), crystals) << "the callback's owner credits";
    if (c.code != PE::OK) continue;
    platform::ReceiptFields receipt;
    ASSERT_TRUE(platform::ParseReceipt(run.outcomes[0].receipt, receipt));
    const nlohmann::json data = nlohmann::json::parse(receipt.payload.json);
    const std::string token = data.at("purchaseToken").get<std::string>();
    const std::string log = LogSince(since);
    EXPECT_NE(log.find("Transaction ID: " + receipt.outer.TransactionID), std::string::npos);
    EXPECT_EQ(log.find(token), std::string::npos) << "the purchase token stays out of the log";
  }
}

TEST(StoreAdapterTest, APurchasePaidWhileTheGameWasClosedIsCreditedAtTheNextStart) {
  // With no delay the store answers before the game can save, so the purchase is held first.
  for (double initDelay : {0.0, 0.5}) {
    SCOPED_TRACE(initDelay);
    TempDir dir;
    {
      // Bought elsewhere while the game was not running: the store keeps it unconfirmed.
      eng::ManualClock clock;
      platform::StoreService elsewhere(clock, dir.path);
      elsewhere.DeliverPurchase(kPack);
      ASSERT_EQ(elsewhere.Unconfirmed().size(), 1u);
    }
    const int firstLaunch = ControllerWorld().gc->Crystals();
    StoreRun run(dir.path, initDelay);
    run.StartUp();
    run.Seconds(1.0);
    EXPECT_EQ(run.world->gc->Crystals(), firstLaunch + 500);
    const nlohmann::json saved = run.world->SavedJson();
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["Crystals"].get<int>(), firstLaunch + 500);
    EXPECT_TRUE(run.store->Unconfirmed().empty());
    run.Seconds(1.0);
    EXPECT_EQ(run.world->gc->Crystals(), firstLaunch + 500) << "credited once";
  }
}

TEST(StoreAdapterTest, APurchaseHeldWhenTheGameStopsComesAgainAndIsNotLost) {
  TempDir dir;
  {
    StoreRun first(dir.path, 0.0);
    first.store->DeliverPurchase(kPack);
    first.store->Pump();  // initialised, re-delivered, held: the game has not started yet
    EXPECT_EQ(first.store->Unconfirmed().size(), 1u);
  }  // stopped before its first frame
  const int firstLaunch = ControllerWorld().gc->Crystals();
  StoreRun second(dir.path, 0.0);
  second.StartUp();
  second.Step(2);
  EXPECT_EQ(second.world->gc->Crystals(), firstLaunch + 500);
  EXPECT_TRUE(second.store->Unconfirmed().empty());
}

TEST(StoreAdapterTest, AManagerCreatedAfterInitialisationIsToldTheStoreIsReady) {
  TempDir dir;
  StoreRun run(dir.path, 0.0);
  run.StartUp();
  ASSERT_TRUE(run.manager->isInitialized());
  // The scene was reloaded: the old manager goes, a new one registers with the same store.
  eng::Engine& e = run.world->engine;
  e.Destroy(run.manager);
  run.Step(1);
  const std::uint64_t since = eng::Log::NextSeq();
  auto* again = run.world->gc->gameObject()->AddComponent<InAppManager>();
  again->inAppsData = game::LoadInAppsData(e);
  EXPECT_FALSE(again->isInitialized()) << "never from inside the call";
  run.Step(1);
  EXPECT_TRUE(again->isInitialized());
  EXPECT_EQ(eng::Log::CountSince(since, platform::StoreServiceLog::InitializeTwice), 0)
      << "the store is not initialised twice";
  again->beginPurchase(kPack, run.Recorder());
  run.store->CompletePending(platform::PurchaseOutcome::Success());
  run.Step(1);
  ASSERT_EQ(run.outcomes.size(), 1u);
  EXPECT_EQ(run.outcomes[0].err, PE::OK);
}

}  // namespace
}  // namespace app
