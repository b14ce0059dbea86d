/*
 * Drives InAppManager against a scripted store and checks what reaches the purchase callback, the
 * crystal count, the saved record, the log and the store's confirmation list. Control runs both
 * ways: a test asks the manager for a purchase, then plays the service by calling Initialize,
 * Deliver or Fail, which call into the listener the manager registered. StoreWorld puts store, ad
 * manager and manager into one controller world; the store is installed and the products set
 * before the manager's batch ends, because registration reads both. A delivery is answered
 * Complete or Pending, and a purchase left Pending shows up in `confirmed` once the manager
 * settles it.
 */
#include "game/services/in_app_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/prefs.h"
#include "game/core/controller_world.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/flow/flow_log_ids.h"
#include "game/services/ad_manager.h"
#include "game/services/in_app_data.h"
#include "game/services/in_app_store_port.h"
#include "game/services/services_log_ids.h"

namespace game {
namespace in_app_manager_test {

using PE = InAppManager::PURCHASE_ERROR;
using test::ControllerWorld;
using test::WorldOptions;

// A controller world whose start-up the test runs itself.
WorldOptions NotStarted() {
  WorldOptions options;
  // StoreWorld asks for this even when its own `start` is true, so that the store and the manager
  // are in place before it calls world.StartUp().
  options.start = false;
  return options;
}

// A full id is this prefix plus a short name. LookupsFollowTheirMatchingRules compares it with
// getInAppPrefix(), so the two have to change together.
const std::string kPrefix = "com.quillfernplay.tallowbeacon.";
const std::string kSmall = kPrefix + "crystals_150";
const std::string kBig = kPrefix + "crystals_1200";
const std::string kNoAds = kPrefix + "no_ads";
// Stands for the store's purchase token inside a receipt: it must never reach the log.
constexpr const char* kToken = "tok-SECRET-7f3a";

// JSON inside a JSON string inside another JSON string, which is why the raw literals carry up to
// three backslashes before a quote. The token has no character that needs escaping, so a plain
// find(kToken) detects it at any nesting depth. The text depends on `txn` alone, so a test can
// rebuild the expected receipt by calling this again.
std::string ReceiptFor(const std::string& txn) {
  return std::string(R"({"Store":"Fake","TransactionID":")") + txn +
         R"(","Payload":"{\"json\":\"{\\\"purchaseToken\\\":\\\")" + kToken +
         R"(\\\"}\",\"signature\":\"sig\"}"})";
}

// A scripted purchase service: records what the manager asks, delivers what the test says.
class FakeStore final : public InAppStorePort,
                        public StoreController,
                        public StoreExtensionProvider,
                        public AppleExtensions {
 public:
  using InAppStorePort::InAppStorePort;

  // Returned by DefaultCatalog(); a test fills it before the manager registers its products, since
  // `registered` is the list as it stood at that call.
  std::vector<StoreProductDefinition> defaultCatalog;
  std::vector<StoreProductDefinition> registered;
  // Read again for each delivery and each products() call, so a test may edit entries in place, by
  // index, before it lets the store answer.
  std::vector<StoreProduct> storeProducts;
  std::vector<std::string> initiated;
  std::vector<std::string> confirmed;  // transaction ids
  // Null until the manager calls InitializePurchasing. Initialize, Deliver and Fail go through it
  // directly, so they need a registered manager.
  StoreListener* listener = nullptr;
  std::function<void(const StoreProduct&)> deferred;
  // The last number handed out. It is raised before use, so the first new purchase is txn-1; a
  // delivery with an explicit id leaves it alone.
  int txn = 0;

  // ---- the service's answers ----
  void Initialize() { listener->OnInitialized(*this, *this); }
  // A new purchase, or with `transactionId` one the store delivers again.
  PurchaseProcessingResult Deliver(const std::string& id, std::string transactionId = "") {
    StoreProduct p = ProductOf(id);
    p.transactionId =
        transactionId.empty() ? "txn-" + std::to_string(++txn) : std::move(transactionId);
    // Built from p.transactionId because the parameter may have been moved from just above.
    p.receipt = ReceiptFor(p.transactionId);
    return listener->ProcessPurchase(p);
  }
  // The message text is the same for each failure, so the reason alone decides which code the
  // manager reports.
  void Fail(const std::string& id, PurchaseFailureReason reason) {
    listener->OnPurchaseFailed(ProductOf(id), {id, reason, "the store says no"});
  }

  // ---- InAppStorePort ----
  std::vector<StoreProductDefinition> DefaultCatalog() override { return defaultCatalog; }
  // Keeps the listener and the product list but gives no answer. The reply waits for the test's
  // Initialize() or OnInitializeFailed call, which lets tests look at the manager in between.
  void InitializePurchasing(StoreListener& l, const ConfigurationBuilder& builder) override {
    listener = &l;
    registered = builder.products();
  }
  void RemoveListener(StoreListener& l) override {
    // Compares addresses, so a listener that goes away can't unhook a different one registered
    // since.
    if (listener == &l) listener = nullptr;
  }
  // ---- StoreController ----
  std::vector<StoreProduct> products() const override { return storeProducts; }
  // Only notes the request. The purchase stays open until the test delivers or fails it, which is
  // how tests get a second request to overlap the first.
  void InitiatePurchase(const std::string& id) override { initiated.push_back(id); }
  void ConfirmPendingPurchase(const StoreProduct& p) override {
    // A list rather than a set: confirming the same transaction twice would leave two entries, and
    // the "confirmed once" checks count on that.
    confirmed.push_back(p.transactionId);
  }
  // ---- extensions ----
  AppleExtensions& GetAppleExtensions() override { return *this; }
  void RegisterPurchaseDeferredListener(std::function<void(const StoreProduct&)> l) override {
    deferred = std::move(l);
  }

 private:
  // Returns a copy, so the transaction id and receipt that Deliver adds do not stick to
  // storeProducts. An id the store does not list gives a product with nothing but that id set.
  StoreProduct ProductOf(const std::string& id) const {
    for (const StoreProduct& p : storeProducts)
      if (p.id == id) return p;
    StoreProduct unknown;
    unknown.id = id;
    return unknown;
  }
};

// The numeric price is 1.5 for each product whatever `price` says, so a lookup expecting "$0.99"
// can be met by the text alone. Transaction id and receipt are left unset; a test that wants an
// owned product fills them in afterwards.
StoreProduct Product(const std::string& id, const std::string& price,
                     ProductType type = ProductType::Consumable) {
  StoreProduct p;
  p.id = p.storeSpecificId = id;
  p.type = type;
  p.availableToPurchase = true;
  p.metadata = {"Title " + id, "About " + id, "USD", 1.5, price};
  return p;
}

// Four entries with three distinct ids. If a lookup took the last match, the shadow entry's 999
// and "9.99 USD" would show up in place of 150 and "0.99 USD".
std::vector<InAppData> GameProducts() {
  return {
      {kSmall, ProductType::Consumable, "0.99 USD", 150, "Handful", "", "gem", false},
      {kBig, ProductType::Consumable, "5.99 USD", 1200, "Chest", "+30%", "gem", false},
      {kNoAds, ProductType::NonConsumable, "2.99 USD", 0, "No ads", "", "cross", true},
      // A second entry with a known id: lookups take the first.
      {kSmall, ProductType::Consumable, "9.99 USD", 999, "Shadow", "", "gem", false},
  };
}

// Records what a purchase callback received.
struct Outcome {
  std::string id;
  std::string receipt;
  PE err;
};

// The controller world with an ad manager, the scripted store and the in-app store manager on
// the controller's object. `start` runs the controller's start-up (record loaded, castle in).
class StoreWorld {
 public:
  // `savedRecord`: the text under "MySettings" the run finds, as a record a run before left.
  explicit StoreWorld(bool start = true, std::string savedRecord = "")
      : world(Options(std::move(savedRecord))) {
    // The engine takes ownership and `store` is a borrowed pointer. The cast back is valid because
    // the object just installed is a FakeStore.
    store = &static_cast<FakeStore&>(
        world.engine.InstallSys<InAppStorePort>(std::make_unique<FakeStore>(world.engine)));
    // Tests rely on the positions: [2] is the advert switch and [3] the product the game has no
    // entry for. The two "0" prices exercise the fallback texts, one with a game entry and one
    // without.
    store->storeProducts = {Product(kSmall, "$0.99"), Product(kBig, "0"),
                            Product(kNoAds, "$2.99", ProductType::NonConsumable),
                            Product(kPrefix + "store_only", "0")};
    ads = world.engine.CreateObject("AdManager")->AddComponent<AdManager>();
    // The batch holds back the manager's own start-up until EndBatch. Without it registration
    // could run inside AddComponent, before inAppsData is assigned, and the game's products would
    // be missing from it.
    world.engine.BeginBatch();
    manager = world.gc->gameObject()->AddComponent<InAppManager>();
    manager->inAppsData = GameProducts();
    world.engine.EndBatch();
    // Left out when `start` is false, so a test can have the store deliver before the record is
    // loaded.
    if (start) world.StartUp();
  }

  // Static because the constructor calls it to initialise `world`, before any member exists.
  static WorldOptions Options(std::string savedRecord) {
    WorldOptions o = NotStarted();
    o.savedRecord = std::move(savedRecord);
    return o;
  }

  InAppManager::onPurchase Recorder() {
    // Captures this world by pointer and appends to `outcomes`, so several purchases can share one
    // recorder; a test that counts per case clears the list itself.
    return [this](const std::string& id, const std::string& receipt, PE err) {
      outcomes.push_back({id, receipt, err});
    };
  }
  // Every line logged since `since`, joined, for "never logged" checks.
  static std::string LogSince(std::uint64_t since) {
    std::string all;
    for (const eng::LogEntry& e : eng::Log::Since(since)) all += e.text + "\n";
    return all;
  }
  // One element per log entry: an entry with line breaks inside it, such as the "id: ..." block of
  // the product list, stays a single element.
  static std::vector<std::string> LinesSince(std::uint64_t since) {
    std::vector<std::string> out;
    for (const eng::LogEntry& e : eng::Log::Since(since)) out.push_back(e.text);
    return out;
  }
  int SavedCrystals() {
    // Reads the record, not the live count, so it tells whether a credit was saved. The object and
    // key checks come first because operator[] on a const JSON value must not be used with a
    // missing key. With no saved count the result is -1, which makes a comparison with a real
    // count fail.
    const nlohmann::json saved = world.SavedJson();
    return saved.is_object() && saved.contains("Crystals") ? saved["Crystals"].get<int>() : -1;
  }

  ControllerWorld world;
  FakeStore* store = nullptr;
  AdManager* ads = nullptr;
  // Sits on the controller's object and goes away with it, so it must not be used after a test
  // destroys that object.
  InAppManager* manager = nullptr;
  std::vector<Outcome> outcomes;
};

// ---------------------------------------------------------------- start-up

TEST(InAppManagerTest, RegistersTheStoreCatalogThenItsOwnProductsOnceEach) {
  // Set up by hand instead of through StoreWorld, because the default catalog has to be filled
  // between installing the store and adding the manager.
  ControllerWorld world(NotStarted());
  auto& store = static_cast<FakeStore&>(
      world.engine.InstallSys<InAppStorePort>(std::make_unique<FakeStore>(world.engine)));
  store.defaultCatalog = {{kPrefix + "legacy", ProductType::Consumable},
                          {kNoAds, ProductType::Consumable}};
  world.engine.BeginBatch();
  auto* manager = world.gc->gameObject()->AddComponent<InAppManager>();
  manager->inAppsData = GameProducts();
  world.engine.EndBatch();
  // Two default entries and four game entries make six, but kNoAds and kSmall each occur twice, so
  // four remain. A repeated id keeps its first position: kNoAds stays second although its type is
  // taken from the game's list.
  EXPECT_EQ(store.registered,
            (std::vector<StoreProductDefinition>{
                {kPrefix + "legacy", ProductType::Consumable},
                {kNoAds, ProductType::NonConsumable},  // the game's type replaces the first
                {kSmall, ProductType::Consumable},
                {kBig, ProductType::Consumable}}));
  // Registering is not enough; the manager counts as initialised once the store has answered with
  // OnInitialized.
  EXPECT_FALSE(manager->isInitialized());
  EXPECT_EQ(world.gc->GetInAppManager(), manager);
}

TEST(InAppManagerTest, InitialisationListsTheProductsWithoutTheirReceipts) {
  StoreWorld w;
  // An owned product comes with the receipt of its purchase.
  w.store->storeProducts[2].transactionId = "txn-old";
  w.store->storeProducts[2].receipt = ReceiptFor("txn-old");
  // An unavailable product must be missing from the "Available items" lines but still appear in
  // the id listing after them, hence three title lines and four id blocks.
  w.store->storeProducts[3].availableToPurchase = false;
  const std::uint64_t since = eng::Log::NextSeq();
  w.store->Initialize();
  EXPECT_TRUE(w.manager->isInitialized());
  const std::vector<std::string> lines = StoreWorld::LinesSince(since);
  const std::vector<std::string> expected = {
      "InAppManager: OnInitialized",
      "Available items:",
      "Title " + kSmall + " - About " + kSmall + " - USD - 1.5 - $0.99 - ",
      "Title " + kBig + " - About " + kBig + " - USD - 1.5 - 0 - ",
      "Title " + kNoAds + " - About " + kNoAds + " - USD - 1.5 - $2.99 - txn-old",
      "id: " + kSmall + "\nstore-specific id: " + kSmall + "\ntype: Consumable\nenabled: enabled\n",
      "id: " + kBig + "\nstore-specific id: " + kBig + "\ntype: Consumable\nenabled: enabled\n",
      "id: " + kNoAds + "\nstore-specific id: " + kNoAds +
          "\ntype: NonConsumable\nenabled: enabled\n",
      "id: " + kPrefix + "store_only\nstore-specific id: " + kPrefix +
          "store_only\ntype: Consumable\nenabled: enabled\n",
  };
  // Further lines may follow the listing, so only the beginning is compared. This has to be an
  // ASSERT: with fewer lines, begin() + expected.size() would run past the end.
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
  EXPECT_EQ(StoreWorld::LogSince(since).find(kToken), std::string::npos);
}

TEST(InAppManagerTest, InitialisationFailureLogsTheReasonButNotTheMessage) {
  struct Case {
    InitializationFailureReason reason;
    std::vector<std::string> lines;
    eng::LogLevel last;
  };
  const Case cases[] = {
      {InitializationFailureReason::PurchasingUnavailable,
       {"Billing failed to initialize!", "Billing disabled!"},
       eng::LogLevel::Info},
      {InitializationFailureReason::NoProductsAvailable,
       {"Billing failed to initialize!", "No products available for purchase!"},
       eng::LogLevel::Info},
      {InitializationFailureReason::AppNotKnown,
       {"Billing failed to initialize!",
        "Is your App correctly uploaded on the relevant publisher console?"},
       eng::LogLevel::Error},
  };
  // A fresh world per case, so no state of the manager carries over from one reason to the next.
  for (const Case& c : cases) {
    StoreWorld w;
    const std::uint64_t since = eng::Log::NextSeq();
    // The lines are compared exactly, so "service detail 42" turning up in any of them would fail
    // the case.
    w.store->listener->OnInitializeFailed(c.reason, "service detail 42");
    EXPECT_EQ(StoreWorld::LinesSince(since), c.lines);
    EXPECT_EQ(eng::Log::Since(since).back().level, c.last);
    EXPECT_FALSE(w.manager->isInitialized());
    EXPECT_EQ(w.manager->getLocalizedPrice(kSmall), "");
  }
}

TEST(InAppManagerTest, WithoutAStoreTheManagerStaysUninitialisedAndPurchasesOnlyLog) {
  ControllerWorld world;
  auto* manager = world.gc->gameObject()->AddComponent<InAppManager>();
  std::vector<PE> codes;
  const std::uint64_t since = eng::Log::NextSeq();
  // With no store the request ends in a log line and the callback is not called, not even with an
  // error code. A caller can't wait for an answer here.
  manager->beginPurchase(kSmall,
                         [&](const std::string&, const std::string&, PE e) { codes.push_back(e); });
  EXPECT_TRUE(eng::Log::Contains("inapp controller is null"));
  EXPECT_TRUE(codes.empty());
  EXPECT_FALSE(manager->isInitialized());
  // The flag was cleared: the next request is not dropped, it logs again.
  manager->beginPurchase(kSmall, nullptr);
  int lines = 0;
  for (const std::string& l : StoreWorld::LinesSince(since))
    lines += l == "inapp controller is null";
  EXPECT_EQ(lines, 2);
}

// ---------------------------------------------------------------- lookups

TEST(InAppManagerTest, LookupsFollowTheirMatchingRules) {
  StoreWorld w;
  // Before the store answers there are no prices at all.
  EXPECT_TRUE(w.manager->getPrices().empty());
  // An empty text is the answer for a known id before the store has replied, while "restore" is a
  // fixed word that needs no store.
  EXPECT_EQ(w.manager->getLocalizedPrice(kSmall), "");
  EXPECT_EQ(w.manager->getLocalizedPrice("restore"), "RESTORE");
  w.store->Initialize();

  struct Price {
    std::string id;
    std::string localized;
    std::string product;
  };
  // getProductPrice hands back the store's text as it is, while getLocalizedPrice replaces "0".
  // For kBig that gives "0" from the first and "5.99 USD" from the second. An id the store does
  // not list gives an empty text from both.
  const Price prices[] = {
      {kSmall, "$0.99", "$0.99"},
      {kBig, "5.99 USD", "0"},                    // the store says "0": the game's default text
      {kPrefix + "store_only", "0.99 USD", "0"},  // ... and without a game entry, the fallback
      {"restore", "RESTORE", ""},
      {"crystals_150", "", ""},  // price lookups compare full ids only
      {kPrefix + "unknown", "", ""},
  };
  for (const Price& p : prices) {
    SCOPED_TRACE(p.id);
    EXPECT_EQ(w.manager->getLocalizedPrice(p.id), p.localized);
    EXPECT_EQ(w.manager->getProductPrice(p.id), p.product);
  }
  // Counts the store's products, so the one without a game entry is included and the repeated game
  // entry adds nothing.
  EXPECT_EQ(w.manager->getPrices().size(), 4u);

  struct Data {
    std::string id;
    const char* name;  // null: no entry
    int amount;
  };
  // Entry and amount lookups differ on purpose here: "crystals_1200" finds the Chest entry yet
  // gives amount 0, and the full id is needed to get 1200.
  const Data data[] = {
      {kSmall, "Handful", 150},        // the first of two entries with this id
      {"crystals_150", "Handful", 0},  // the short name finds the entry, but not the amount
      {"crystals_1200", "Chest", 0},  {kBig, "Chest", 1200}, {kNoAds, "No ads", 0},
      {"unknown", nullptr, 0},        {"", nullptr, 0},
  };
  for (const Data& d : data) {
    SCOPED_TRACE(d.id);
    const InAppData* found = w.manager->getInAppData(d.id);
    if (d.name) {
      // An ASSERT because the next line dereferences the pointer.
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->name, d.name);
    } else {
      EXPECT_EQ(found, nullptr);
    }
    EXPECT_EQ(w.manager->getInAppAmount(d.id), d.amount);
  }
  EXPECT_EQ(InAppManager::getInAppPrefix(), kPrefix);
  EXPECT_EQ(InAppManager::getMinimumPrice(), 1);
  EXPECT_EQ(InAppManager::getMinimumAmount(), 150);
}

// ---------------------------------------------------------------- purchases

TEST(InAppManagerTest, EveryOutcomeReachesTheCallbackWithItsCode) {
  struct Case {
    std::optional<PurchaseFailureReason> failure;  // nullopt: paid
    PE code;
  };
  // Of the eight failure reasons, two have a code of their own and the other six become UNKNOWN,
  // so a callback can't tell those six apart.
  const Case cases[] = {
      {std::nullopt, PE::OK},
      {PurchaseFailureReason::UserCancelled, PE::CANCEL},
      {PurchaseFailureReason::ProductUnavailable, PE::PRODUCT_UNAVAILABLE},
      {PurchaseFailureReason::PaymentDeclined, PE::UNKNOWN},
      {PurchaseFailureReason::PurchasingUnavailable, PE::UNKNOWN},
      {PurchaseFailureReason::ExistingPurchasePending, PE::UNKNOWN},
      {PurchaseFailureReason::SignatureInvalid, PE::UNKNOWN},
      {PurchaseFailureReason::DuplicateTransaction, PE::UNKNOWN},
      {PurchaseFailureReason::Unknown, PE::UNKNOWN},
  };
  // One world serves all the cases, so each beginPurchase also depends on the outcome before it
  // having ended the previous purchase.
  StoreWorld w;
  w.store->Initialize();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure ? PurchaseFailureReasonName(*c.failure) : "paid");
    w.outcomes.clear();
    w.manager->beginPurchase(kBig, w.Recorder());
    ASSERT_EQ(w.store->initiated.back(), kBig);
    const int crystals = w.world.gc->Crystals();
    if (c.failure) {
      w.store->Fail(kBig, *c.failure);
    } else {
      // This callback saves nothing, so no save says the purchase was paid: the store is not
      // told it is complete yet.
      EXPECT_EQ(w.store->Deliver(kBig), PurchaseProcessingResult::Pending);
    }
    ASSERT_EQ(w.outcomes.size(), 1u);
    EXPECT_EQ(w.outcomes[0].id, kBig);
    EXPECT_EQ(w.outcomes[0].err, c.code);
    if (!c.failure) {
      // Handed on unchanged; crediting is the callback owner's business.
      EXPECT_EQ(w.outcomes[0].receipt, ReceiptFor("txn-" + std::to_string(w.store->txn)));
      // The manager credits a paid purchase itself only when no callback is waiting. Doing it here
      // as well would pay twice once a shop's callback adds its own crystals.
      EXPECT_EQ(w.world.gc->Crystals(), crystals);
    }
  }
}

TEST(InAppManagerTest, ASecondPurchaseWhileOneRunsIsDroppedAndNeverAnswered) {
  StoreWorld w;
  w.store->Initialize();
  std::vector<PE> second;
  w.manager->beginPurchase(kSmall, w.Recorder());
  // This callback is dropped along with its request: it gets no error code now, and the later
  // deliveries must not reach it either.
  w.manager->beginPurchase(
      kBig, [&](const std::string&, const std::string&, PE e) { second.push_back(e); });
  EXPECT_EQ(w.store->initiated, std::vector<std::string>{kSmall});
  w.store->Deliver(kSmall);
  ASSERT_EQ(w.outcomes.size(), 1u);
  EXPECT_EQ(w.outcomes[0].id, kSmall);
  EXPECT_TRUE(second.empty());
  // After the outcome a new purchase starts, and a failure frees the next one as well.
  w.manager->beginPurchase(kBig, w.Recorder());
  w.store->Fail(kBig, PurchaseFailureReason::UserCancelled);
  w.manager->beginPurchase(kSmall, w.Recorder());
  // The kBig in the middle comes from the request made after the first outcome. The one made while
  // kSmall was running left no trace.
  EXPECT_EQ(w.store->initiated, (std::vector<std::string>{kSmall, kBig, kSmall}));
  EXPECT_TRUE(second.empty());
}

TEST(InAppManagerTest, ACallbackMayStartTheNextPurchaseFromInsideItself) {
  StoreWorld w;
  w.store->Initialize();
  int calls = 0;
  InAppManager::onPurchase chain = [&](const std::string&, const std::string&, PE) {
    ++calls;
    // For this nested request to reach the store, the manager must have ended the first purchase
    // before calling back. It also must not destroy the callable that is still running when the
    // new one takes its place.
    if (calls == 1) w.manager->beginPurchase(kBig, w.Recorder());  // replaces this callback
  };
  w.manager->beginPurchase(kSmall, chain);
  w.store->Deliver(kSmall);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(w.store->initiated, (std::vector<std::string>{kSmall, kBig}));
  w.store->Deliver(kBig);
  // The second delivery went to the recorder, so the callback set from inside survived the return
  // of the first one.
  ASSERT_EQ(w.outcomes.size(), 1u);
  EXPECT_EQ(w.outcomes[0].id, kBig);
}

TEST(InAppManagerTest, PurchaseLogNamesProductAndTransactionButNeverTheReceipt) {
  StoreWorld w;
  w.store->Initialize();
  const std::uint64_t since = eng::Log::NextSeq();
  w.manager->beginPurchase(kSmall, w.Recorder());
  w.store->Deliver(kSmall);
  const std::vector<std::string> lines = StoreWorld::LinesSince(since);
  // Guards the two indexed reads below; lines after the first two are left open.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Purchase OK: " + kSmall);
  EXPECT_EQ(lines[1], "Transaction ID: txn-1");
  const std::string all = StoreWorld::LogSince(since);
  EXPECT_EQ(all.find(kToken), std::string::npos);
  // The label and the payload key are looked for besides the token, so a receipt logged in part,
  // without its token, is caught too.
  EXPECT_EQ(all.find("Receipt: "), std::string::npos);
  EXPECT_EQ(all.find("\"Payload\""), std::string::npos);
  ASSERT_EQ(w.outcomes.size(), 1u);
  EXPECT_NE(w.outcomes[0].receipt.find(kToken), std::string::npos) << "the owner still gets it";
}

// ---------------------------------------------------------------- purchases nobody waits for

TEST(InAppManagerTest, APaidPurchaseWithoutCallbackIsCreditedAndSavedWithoutNavigating) {
  struct Case {
    const char* name;
    std::string id;
    int crystals;
    bool advertsOff;
  };
  const Case cases[] = {
      {"crystal pack", kBig, 1200, false},
      {"advert switch", kNoAds, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreWorld w;
    w.store->Initialize();
    w.manager->RestorePurchases(nullptr);  // as after a restore without a callback
    const std::string state = w.world.State();
    const int before = w.world.gc->Crystals();
    // Drops the events of start-up, so the counts below belong to this delivery.
    w.world.bus->Clear();
    const std::uint64_t since = eng::Log::NextSeq();

    // Crediting and saving both happen inside this call, which is why the answer can be Complete
    // at once.
    EXPECT_EQ(w.store->Deliver(c.id), PurchaseProcessingResult::Complete);

    EXPECT_EQ(w.world.gc->Crystals(), before + c.crystals);
    EXPECT_EQ(w.SavedCrystals(), before + c.crystals);
    EXPECT_EQ(w.ads->DisableNonRewardedAd(), c.advertsOff);
    EXPECT_EQ(w.world.bus->Count(GameEvent::PURCHASE_SUCCESS), 1);
    // PURCHASE_SUCCESS with its empty array, after the crystals changed.
    std::vector<std::string> expected;
    // The advert switch carries 0 crystals, so the count does not change and no CRYSTALS_CHANGED
    // may be sent for it.
    if (c.crystals) expected.push_back("CRYSTALS_CHANGED");
    expected.push_back("PURCHASE_SUCCESS[]");
    EXPECT_EQ(w.world.bus->Only({GameEvent::CRYSTALS_CHANGED, GameEvent::PURCHASE_SUCCESS}),
              expected);
    // State, pending change, purchased id and log are checked together: a purchase nobody asked
    // for at this moment must not pull the player to the result window.
    EXPECT_EQ(w.world.State(), state);
    EXPECT_EQ(w.world.Pending(), "");
    EXPECT_EQ(w.world.gc->InAppPurchasedId, "");
    EXPECT_EQ(eng::Log::CountSince(since, FlowLog::GoToInAppPurchaseResult), 0);
    EXPECT_EQ(StoreWorld::LogSince(since).find(kToken), std::string::npos);
    EXPECT_TRUE(w.store->confirmed.empty()) << "answered Complete, nothing left to confirm";
  }
}

TEST(InAppManagerTest, APurchaseDeliveredBeforeTheGameCanSaveIsHeldThenCreditedOnce) {
  // Taken from a separate, started world, because the count in `w` is not yet the loaded one. The
  // temporary world lives until the end of this statement, long enough for the read.
  const int firstLaunchCrystals = ControllerWorld().gc->Crystals();
  StoreWorld w(/*start=*/false);
  w.store->Initialize();  // the store answers before the controller's first frame
  // Re-delivered at start-up: nobody waits for it, and the record is not even loaded yet.
  EXPECT_EQ(w.store->Deliver(kBig), PurchaseProcessingResult::Pending);
  EXPECT_TRUE(w.store->confirmed.empty());

  w.world.StartUp();  // record made, castle in
  w.world.Step(1);
  EXPECT_EQ(w.world.gc->Crystals(), firstLaunchCrystals + 1200);
  EXPECT_EQ(w.SavedCrystals(), firstLaunchCrystals + 1200);
  // The delivery was already answered Pending, so the store can learn of the credit only through a
  // separate confirmation.
  EXPECT_EQ(w.store->confirmed, std::vector<std::string>{"txn-1"});
  // More frames give a purchase still wrongly held the chance to be credited or confirmed again.
  w.world.Step(5);
  EXPECT_EQ(w.world.gc->Crystals(), firstLaunchCrystals + 1200) << "credited once";
  EXPECT_EQ(w.store->confirmed.size(), 1u);
}

// The crystal shop's crediting, in short: crystals in, then a save.
InAppManager::onPurchase ShopLikeCallback(GameController& gc, int amount) {
  // The save inside the callback is what lets the manager answer Complete. The plain recorder
  // saves nothing, and the same delivery then gets Pending.
  return [&gc, amount](const std::string&, const std::string&, PE err) {
    if (err != PE::OK) return;
    gc.SetCrystals(gc.Crystals() + amount);
    gc.Save();
  };
}

// The game stops after the save that credited a purchase and before the store heard it was
// complete, so the next run's store delivers the same transaction again: it is confirmed, and
// nothing is credited a second time. A new purchase of the same product still pays.
TEST(InAppManagerTest, APurchaseDeliveredAgainAfterAStopBeforeItsConfirmationIsNotPaidTwice) {
  // Both ways of crediting must leave the transaction id in the record: the shop's callback with
  // its own save, and the manager acting with nobody waiting.
  for (const bool bought : {true, false}) {
    SCOPED_TRACE(bought ? "bought in the shop" : "delivered with nobody waiting");
    std::string record;
    int credited = 0;
    {
      StoreWorld first;
      first.store->Initialize();
      const int before = first.world.gc->Crystals();
      if (bought) first.manager->beginPurchase(kBig, ShopLikeCallback(*first.world.gc, 1200));
      EXPECT_EQ(first.store->Deliver(kBig), PurchaseProcessingResult::Complete);
      credited = first.SavedCrystals();
      ASSERT_EQ(credited, before + 1200);
      // The record text is all that passes from one run to the next; the first world, its store
      // included, ends with this block.
      record = first.world.prefs().GetString("MySettings", "");
      // Stopped here: the store never recorded the answer.
    }
    StoreWorld second(/*start=*/true, record);
    second.store->Initialize();
    ASSERT_EQ(second.world.gc->Crystals(), credited);
    second.world.bus->Clear();
    const std::uint64_t since = eng::Log::NextSeq();
    // Complete without a credit: the loaded record already lists txn-1, and a Pending answer would
    // leave the store delivering it again.
    EXPECT_EQ(second.store->Deliver(kBig, "txn-1"), PurchaseProcessingResult::Complete);
    second.world.Step(2);
    EXPECT_EQ(second.world.gc->Crystals(), credited);
    EXPECT_EQ(second.SavedCrystals(), credited);
    EXPECT_EQ(second.world.bus->Count(GameEvent::PURCHASE_SUCCESS), 0);
    EXPECT_EQ(eng::Log::CountSince(since, StoreLog::CreditedAlready), 1);

    // The second store counts from 0, so without this the new purchase would be named txn-1 too
    // and be taken for the one already paid.
    second.store->txn = 1;
    EXPECT_EQ(second.store->Deliver(kBig), PurchaseProcessingResult::Complete);  // txn-2
    EXPECT_EQ(second.world.gc->Crystals(), credited + 1200);
    // The repeated delivery added no second txn-1, and the new id is appended after it.
    EXPECT_EQ(second.world.SavedJson()["paidTransactions"],
              nlohmann::json::array({"txn-1", "txn-2"}));
  }
}

// A purchase is complete for the store only once a save recording it reached the disk; while
// saves fail it stays unconfirmed (and would come again at the next start), and the first save
// that works lets it go.
TEST(InAppManagerTest, TheStoreHearsCompleteOnlyOnceTheCreditIsOnDisk) {
  StoreWorld w;
  w.store->Initialize();
  const std::string dataDir = w.world.engine.app.dataDir;
  // A plain file takes the place of a folder, so the data path below it can't be created and
  // saving fails. The temporary stream closes at the end of the statement.
  std::ofstream(w.world.dir + "/not-a-folder") << "x";
  w.world.engine.app.dataDir = w.world.dir + "/not-a-folder/data";  // every save fails
  const int before = w.world.gc->Crystals();
  EXPECT_EQ(w.store->Deliver(kSmall), PurchaseProcessingResult::Pending);
  // The player gets the 150 crystals at once even though the save failed; it is the store's
  // confirmation that waits.
  EXPECT_EQ(w.world.gc->Crystals(), before + 150);
  w.world.Step(3);
  EXPECT_TRUE(w.store->confirmed.empty());

  w.world.engine.app.dataDir = dataDir;
  // Any save that works will do, as the pending transaction is written with the rest of the
  // record. The confirmation has gone out by the end of the next frame.
  w.world.gc->Save();
  w.world.Step(1);
  EXPECT_EQ(w.store->confirmed, std::vector<std::string>{"txn-1"});
  EXPECT_EQ(w.SavedCrystals(), before + 150);
  w.world.Step(3);
  EXPECT_EQ(w.store->confirmed.size(), 1u) << "confirmed once";
}

// A pack paid near the top of the crystal count stops there instead of wrapping negative (which
// the next load would have read as 0).
TEST(InAppManagerTest, APackPaidNearTheLargestCountStopsThere) {
  StoreWorld w;
  w.store->Initialize();
  const int top = std::numeric_limits<int>::max();
  // 100 below the top, so a pack of 1200 would pass the largest int by 1100. The count must end at
  // the top, in memory and in the record alike.
  w.world.gc->SetCrystals(top - 100);
  EXPECT_EQ(w.store->Deliver(kBig), PurchaseProcessingResult::Complete);
  EXPECT_EQ(w.world.gc->Crystals(), top);
  EXPECT_EQ(w.SavedCrystals(), top);
}

TEST(InAppManagerTest, HeldPurchasesStayWithTheStoreWhenTheManagerGoesAway) {
  StoreWorld w(/*start=*/false);
  w.store->Initialize();
  EXPECT_EQ(w.store->Deliver(kSmall), PurchaseProcessingResult::Pending);
  // Takes the manager down together with the controller while a purchase is still held, since the
  // record was never loaded in this world.
  w.world.engine.DestroyImmediate(w.world.gc->gameObject());
  EXPECT_EQ(w.store->listener, nullptr);
  EXPECT_TRUE(w.store->confirmed.empty()) << "unconfirmed, so it comes again next start";
}

// ---------------------------------------------------------------- restore and deferral

TEST(InAppManagerTest, RestoreOnlyLogsAndItsCallbackReceivesLaterDeliveries) {
  struct Case {
    const char* platform;
    std::vector<std::string> lines;
    eng::LogLevel last;
  };
  const Case cases[] = {
      {"Android",
       {"InAppManager:restore purchases",
        "Android: the restore button is not supported on this platform."},
       eng::LogLevel::Warning},
      {"iOS",
       {"InAppManager:restore purchases", "InAppManager:restore purchases2"},
       eng::LogLevel::Info},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    StoreWorld w;
    w.world.engine.app.platform = c.platform;
    w.store->Initialize();
    // Leaves a purchase open, so that the restore has a callback to replace. The delivery below
    // must then reach the recorder with OK.
    w.manager->beginPurchase(kSmall, [](const std::string&, const std::string&, PE) {
      ADD_FAILURE() << "replaced by the restore's callback";
    });
    const std::uint64_t since = eng::Log::NextSeq();
    w.manager->RestorePurchases(w.Recorder());
    EXPECT_EQ(StoreWorld::LinesSince(since), c.lines);
    EXPECT_EQ(eng::Log::Since(since).back().level, c.last);
    w.store->Deliver(kSmall);
    ASSERT_EQ(w.outcomes.size(), 1u);
    EXPECT_EQ(w.outcomes[0].err, PE::OK);
  }
}

TEST(InAppManagerTest, DeferredPurchasesAreOnlyLogged) {
  StoreWorld w;
  w.store->Initialize();
  // An ASSERT because calling an empty std::function throws. The manager has set this listener by
  // the time initialisation is done.
  ASSERT_TRUE(w.store->deferred);
  w.manager->beginPurchase(kSmall, w.Recorder());
  w.store->deferred(Product(kSmall, "$0.99"));
  EXPECT_TRUE(eng::Log::Contains("Purchase deferred: " + kSmall, eng::LogLevel::Info));
  // A deferral is not an outcome, so the callback hears nothing of it.
  EXPECT_TRUE(w.outcomes.empty());
}

// ---------------------------------------------------------------- the product list

TEST(InAppDataTest, BadEntriesAreReportedAndNeverFailTheList) {
  ControllerWorld world(NotStarted());
  std::ofstream(world.dir + "/inapp_products.json") << R"({"inAppsData": [
    {"id": "com.quillfernplay.tallowbeacon.a", "m_productType": "NonConsumable", "amount": 5,
     "m_disableAd": true},
    {"amount": 10},
    {"id": "com.quillfernplay.tallowbeacon.b", "amount": -3, "m_productType": "Gift"},
    {"id": "short", "m_productType": 2},
    {"id": "com.quillfernplay.tallowbeacon.a", "amount": 7}
  ]})";
  const std::uint64_t since = eng::Log::NextSeq();
  const std::vector<InAppData> list = LoadInAppsData(world.engine);
  // Five entries in the file, four in the list: the one without an id is dropped, so later entries
  // move up and list[1] is the file's entry 2.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].m_productType, ProductType::NonConsumable);
  EXPECT_TRUE(list[0].m_disableAd);
  EXPECT_EQ(list[1].id, kPrefix + "b");
  // A negative amount becomes 0 and the unknown type "Gift" becomes Consumable, but the entry
  // itself stays. The numeric type 2 in the next entry is accepted and read as Subscription.
  EXPECT_EQ(list[1].amount, 0);
  EXPECT_EQ(list[1].m_productType, ProductType::Consumable);
  EXPECT_EQ(list[2].m_productType, ProductType::Subscription);
  // The repeated id is kept and reported, not merged; lookups by id still find the first entry.
  EXPECT_EQ(list[3].amount, 7);
  std::vector<std::string> problems;
  for (const eng::LogEntry& e : eng::Log::Since(since))
    if (e.level != eng::LogLevel::Info) problems.push_back(e.text);
  // One report each for the missing id, the type "Gift", the amount -3, the id without the prefix
  // and the repeated id.
  EXPECT_EQ(problems.size(), 5u) << ::testing::PrintToString(problems);
  for (const char* needle : {"inAppsData[1] has no id", "m_productType", "amount -3",
                             "does not start with", "repeats the id"}) {
    bool found = false;
    for (const std::string& p : problems) found = found || p.find(needle) != std::string::npos;
    EXPECT_TRUE(found) << needle;
  }
}

}  // namespace
}  // namespace game
