/*
 * Drives the simulated store through its public calls and checks what reaches the listener, what
 * stays pending or unconfirmed, and what another instance finds on disk. A purchase goes from
 * Purchase to CompletePending and then to a Pump, which is where the listener hears of it. Its
 * answer decides whether the purchase is finished or stays in Unconfirmed. Time comes from a
 * hand-moved clock, so delays pass without sleeping. Restarts are played by opening another store
 * on the same directory, and warnings are counted from a log sequence number taken just
 * beforehand. The last two tests need no store: they cover catalog parsing and outcome names.
 */
#include "platform/store/store_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "platform/platform_log_ids.h"
#include "platform/store/store_receipt.h"

namespace platform {
namespace store_service_test {

namespace fs = std::filesystem;

// Full ids, prefix included, because the store looks products up by the whole string and finds
// nothing for the bare suffix.
const std::string kGems = std::string(kProductIdPrefix) + "crystals_small";
const std::string kNoAds = std::string(kProductIdPrefix) + "noads";
const std::string kRetired = std::string(kProductIdPrefix) + "retired";

// One product for each case the tests need: one that can be bought repeatedly, one that can be
// owned only once, and one that is listed but not for sale.
std::vector<CatalogProduct> Catalog() {
  CatalogProduct gems{kGems, ProductType::Consumable, "$0.99",        0.99,
                      "USD", "Handful of crystals",   "150 crystals", true};
  CatalogProduct noAds{kNoAds, ProductType::NonConsumable, "$2.99", 2.99, "USD", "No adverts", "",
                       true};
  CatalogProduct retired{kRetired, ProductType::Consumable, "$9.99", 9.99, "USD", "Old pack", "",
                         false};
  return {gems, noAds, retired};
}

// Writes down every call as text and answers purchases with `answer`.
class Recorder : public StoreListener {
 public:
  void OnInitialized() override { calls.push_back("initialized"); }
  // The message text is dropped, so tests compare the reason alone and don't depend on wording.
  void OnInitializeFailed(InitializationFailureReason reason, const std::string&) override {
    calls.push_back(std::string("initFailed:") + InitializationFailureReasonName(reason));
  }
  PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) override {
    calls.push_back("purchase:" + product.id);
    // Stores a copy of the product, so a test can still read the receipt and transaction id after
    // the callback has returned.
    delivered.push_back(product);
    return answer;
  }
  void OnPurchaseFailed(const StoreProduct& product,
                        const PurchaseFailureDescription& failure) override {
    calls.push_back("failed:" + product.id + ":" + PurchaseFailureReasonName(failure.reason));
  }

  // With Complete the purchase leaves Unconfirmed as soon as it is delivered. Tests that need it
  // to stay there set Pending before the Pump that delivers it.
  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
  // Kept in order of arrival. Comparing the whole list therefore also proves the order of the
  // calls and that no extra one came.
  std::vector<std::string> calls;
  std::vector<StoreProduct> delivered;
};

using Calls = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so the clock, recorder and directory start fresh.
// Stores are locals of the test body and are gone before the listener and clock they point to.
class StoreServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running in parallel from sharing a ledger.
    dir = fs::temp_directory_path() /
          ("tb_store_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a directory left by a run that was cut short could otherwise
    // bring old purchases into this one.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Repeated calls open the same directory with the same clock, which is how a test plays a
  // restart of the game.
  std::unique_ptr<StoreService> Make(StoreSimulationConfig config = {}) {
    return std::make_unique<StoreService>(clock, dir.string(), config);
  }

  // The clock moves first because Pump acts on the time it finds. The other way round, a delay
  // that ends within this step would go unnoticed until the next Pump.
  void Step(StoreService& store, double seconds) {
    clock.AdvanceBoth(seconds);
    store.Pump();
  }

  // Initialised with the catalog; the recorder's calls cleared.
  std::unique_ptr<StoreService> Ready(StoreSimulationConfig config = {}) {
    auto store = Make(config);
    store->Initialize(Catalog(), &listener);
    Step(*store, config.initDelay);
    EXPECT_TRUE(store->IsInitialized());
    // Drops "initialized" and also anything redelivered during initialisation, so a test that
    // expects a redelivery has to call Make and Initialize itself.
    listener.calls.clear();
    listener.delivered.clear();
    return store;
  }

  fs::path dir;
  eng::ManualClock clock;
  Recorder listener;
};

TEST_F(StoreServiceTest, InitialisesAfterTheDelayWithTheCatalogsProducts) {
  auto store = Make();
  store->Initialize(Catalog(), &listener);
  // No time has passed yet, so this Pump must neither report anything nor expose products.
  store->Pump();
  EXPECT_TRUE(listener.calls.empty());
  EXPECT_TRUE(store->Products().empty());
  Step(*store, 0.5);
  EXPECT_EQ(listener.calls, Calls{"initialized"});
  ASSERT_EQ(store->Products().size(), 3u);
  const StoreProduct* gems = store->FindProduct(kGems);
  ASSERT_NE(gems, nullptr);
  EXPECT_EQ(gems->type, ProductType::Consumable);
  EXPECT_EQ(gems->metadata.localizedPriceString, "$0.99");
  EXPECT_DOUBLE_EQ(gems->metadata.localizedPrice, 0.99);
  EXPECT_EQ(gems->metadata.isoCurrencyCode, "USD");
  EXPECT_TRUE(gems->availableToPurchase);
  EXPECT_FALSE(gems->hasReceipt());
  EXPECT_FALSE(store->FindProduct(kRetired)->availableToPurchase);
  EXPECT_EQ(store->FindProduct("crystals_small"), nullptr) << "full ids only";
}

TEST_F(StoreServiceTest, InitialisationFailsWithTheConfiguredReason) {
  for (auto reason : {InitializationFailureReason::PurchasingUnavailable,
                      InitializationFailureReason::NoProductsAvailable,
                      InitializationFailureReason::AppNotKnown}) {
    SCOPED_TRACE(InitializationFailureReasonName(reason));
    // The recorder is shared by the rounds of this loop, so the previous reason has to go before
    // the next one is compared.
    listener.calls.clear();
    StoreSimulationConfig config;
    config.initFailure = reason;
    auto store = Make(config);
    store->Initialize(Catalog(), &listener);
    Step(*store, 0.5);
    EXPECT_EQ(listener.calls,
              Calls{std::string("initFailed:") + InitializationFailureReasonName(reason)});
    EXPECT_FALSE(store->IsInitialized());
    EXPECT_TRUE(store->Products().empty());
  }
}

TEST_F(StoreServiceTest, CatalogWithNothingForSaleFailsAsNoProductsAvailable) {
  auto store = Make();
  auto catalog = Catalog();
  // No failure is configured here: the reason has to come from the catalog itself, which lists
  // three products and sells none.
  for (auto& p : catalog) p.availableToPurchase = false;
  store->Initialize(catalog, &listener);
  Step(*store, 0.5);
  EXPECT_EQ(listener.calls, Calls{"initFailed:NoProductsAvailable"});
}

TEST_F(StoreServiceTest, PurchaseWaitsForItsOutcomeAndDeliversAReceipt) {
  auto store = Ready();
  store->Purchase(kGems);
  // Without auto-completion no amount of time settles a purchase. The clock moved 30 seconds after
  // Purchase, which is the value secondsPending shows below.
  Step(*store, 30.0);
  EXPECT_TRUE(listener.calls.empty()) << "a purchase waits for the player";
  ASSERT_TRUE(store->Pending().has_value());
  EXPECT_EQ(store->Pending()->productId, kGems);
  EXPECT_EQ(store->Pending()->priceString, "$0.99");
  EXPECT_EQ(store->Pending()->title, "Handful of crystals");
  EXPECT_DOUBLE_EQ(store->Pending()->secondsPending, 30.0);

  // Settles the outcome and frees the pending slot at once, but the listener is told only by the
  // next Pump.
  store->CompletePending(PurchaseOutcome::Success());
  EXPECT_FALSE(store->Pending().has_value());
  EXPECT_TRUE(listener.calls.empty());
  store->Pump();
  ASSERT_EQ(listener.calls, Calls{"purchase:" + kGems});
  // A reference into the recorder's vector, valid only while nothing more is delivered or cleared.
  const StoreProduct& bought = listener.delivered[0];
  EXPECT_FALSE(bought.transactionId.empty());

  ReceiptFields receipt;
  ASSERT_TRUE(ParseReceipt(bought.receipt, receipt)) << bought.receipt;
  EXPECT_EQ(receipt.outer.Store, "SimulatedStore");
  EXPECT_EQ(receipt.outer.TransactionID, bought.transactionId);
  EXPECT_EQ(receipt.productId, kGems);
  EXPECT_FALSE(receipt.payload.signature.empty());
  // Can be compared exactly because the clock has not moved since the purchase was completed.
  EXPECT_EQ(receipt.purchaseTimeMillis,
            std::chrono::duration_cast<std::chrono::milliseconds>(clock.UtcNow().time_since_epoch())
                .count());
  // The payload really is a JSON object in a string, holding "json" and "signature".
  const auto outer = nlohmann::json::parse(bought.receipt);
  ASSERT_TRUE(outer["Payload"].is_string());
  const auto payload = nlohmann::json::parse(outer["Payload"].get<std::string>());
  EXPECT_TRUE(payload["json"].is_string());
  EXPECT_TRUE(payload["signature"].is_string());

  EXPECT_TRUE(store->Unconfirmed().empty()) << "answered Complete";
}

TEST_F(StoreServiceTest, EveryFailureReasonReachesTheListener) {
  auto store = Ready();
  for (auto reason :
       {PurchaseFailureReason::PurchasingUnavailable,
        PurchaseFailureReason::ExistingPurchasePending, PurchaseFailureReason::ProductUnavailable,
        PurchaseFailureReason::SignatureInvalid, PurchaseFailureReason::UserCancelled,
        PurchaseFailureReason::PaymentDeclined, PurchaseFailureReason::DuplicateTransaction,
        PurchaseFailureReason::Unknown}) {
    // Each round ends with the pending slot free. If a failure left it taken, the next Purchase
    // would be refused and the wrong reason recorded.
    listener.calls.clear();
    store->Purchase(kGems);
    store->CompletePending(PurchaseOutcome::Failure(reason));
    store->Pump();
    EXPECT_EQ(listener.calls, Calls{"failed:" + kGems + ":" + PurchaseFailureReasonName(reason)});
    EXPECT_FALSE(store->Pending().has_value());
  }
  EXPECT_TRUE(store->Unconfirmed().empty());
}

TEST_F(StoreServiceTest, RefusedPurchasesFailWithTheMatchingReason) {
  auto early = Make();
  early->Purchase(kGems);
  early->Pump();
  EXPECT_EQ(listener.calls, Calls{});  // no listener yet: nobody to tell
  // The earlier refusal is not saved up for a listener that comes later: the list below holds one
  // failure, although Purchase was called twice.
  early->SetListener(&listener);
  early->Purchase(kGems);
  early->Pump();
  EXPECT_EQ(listener.calls, Calls{"failed:" + kGems + ":PurchasingUnavailable"});
  // Ends this instance before Ready opens another on the same directory with the same listener.
  early.reset();

  auto store = Ready();
  // Four requests before a single Pump. The three refusals arrive in the order they were made, and
  // the crystals are missing from the list because that purchase is still waiting for its outcome.
  store->Purchase(std::string(kProductIdPrefix) + "nonexistent");
  store->Purchase(kRetired);
  store->Purchase(kGems);
  store->Purchase(kNoAds);  // while the first is pending
  store->Pump();
  EXPECT_EQ(listener.calls,
            (Calls{"failed:" + std::string(kProductIdPrefix) + "nonexistent:ProductUnavailable",
                   "failed:" + kRetired + ":ProductUnavailable",
                   "failed:" + kNoAds + ":ExistingPurchasePending"}));
  ASSERT_TRUE(store->Pending().has_value());
  EXPECT_EQ(store->Pending()->productId, kGems) << "the first purchase stays pending";
}

TEST_F(StoreServiceTest, NonConsumableCannotBeBoughtTwiceButConsumablesCan) {
  auto store = Ready();
  // Each purchase is settled before the next begins, so none is refused for a pending one. Buying
  // the crystals twice shows that a consumable never becomes owned.
  for (const std::string& id : {kNoAds, kGems, kGems}) {
    store->Purchase(id);
    store->CompletePending(PurchaseOutcome::Success());
    store->Pump();
  }
  EXPECT_TRUE(store->Owns(kNoAds));
  EXPECT_FALSE(store->Owns(kGems));
  listener.calls.clear();
  // Refused without any CompletePending: ownership is checked when the purchase is requested.
  store->Purchase(kNoAds);
  store->Pump();
  EXPECT_EQ(listener.calls, Calls{"failed:" + kNoAds + ":DuplicateTransaction"});
  // Ownership outlives the instance.
  auto again = Make();
  // The first store is still alive at this point, so ownership must already be on disk and cannot
  // depend on the destructor writing it.
  again->Initialize(Catalog(), &listener);
  Step(*again, 0.5);
  EXPECT_TRUE(again->Owns(kNoAds));
  EXPECT_TRUE(again->FindProduct(kNoAds)->hasReceipt());
}

TEST_F(StoreServiceTest, TransactionIdsStayUniqueAcrossRestarts) {
  std::set<std::string> ids;
  for (int run = 0; run < 3; ++run) {
    auto store = Ready();
    // Both purchases of a run happen at the same clock time, so an id made from the time alone
    // would repeat.
    for (int i = 0; i < 2; ++i) {
      store->Purchase(kGems);
      store->CompletePending(PurchaseOutcome::Success());
      store->Pump();
    }
    // Collected inside the loop because Ready clears the delivered list at the start of the next
    // run. Three runs of two purchases give the six ids expected below.
    for (const StoreProduct& p : listener.delivered) ids.insert(p.transactionId);
  }
  EXPECT_EQ(ids.size(), 6u);
}

TEST_F(StoreServiceTest, UnconfirmedPurchaseIsDeliveredAgainByTheNextInstance) {
  std::string transaction, receipt;
  {
    auto store = Ready();
    listener.answer = PurchaseProcessingResult::Pending;
    store->Purchase(kGems);
    store->CompletePending(PurchaseOutcome::Success());
    store->Pump();
    ASSERT_EQ(listener.delivered.size(), 1u);
    // Copied out before the recorder is cleared, to show that the redelivery carries the same
    // transaction and receipt instead of new ones.
    transaction = listener.delivered[0].transactionId;
    receipt = listener.delivered[0].receipt;
    ASSERT_EQ(store->Unconfirmed().size(), 1u);
  }
  listener.calls.clear();
  listener.delivered.clear();
  listener.answer = PurchaseProcessingResult::Complete;
  {
    auto store = Make();
    // Checked before Initialize: the constructor alone loads the ledger.
    EXPECT_EQ(store->Unconfirmed().size(), 1u) << "read from the data directory";
    store->Initialize(Catalog(), &listener);
    Step(*store, 0.5);
    // The game must hear that the store is ready before it is handed an old purchase, so the order
    // matters here.
    EXPECT_EQ(listener.calls, (Calls{"initialized", "purchase:" + kGems}));
    ASSERT_EQ(listener.delivered.size(), 1u);
    EXPECT_EQ(listener.delivered[0].transactionId, transaction);
    EXPECT_EQ(listener.delivered[0].receipt, receipt);
    EXPECT_TRUE(store->Unconfirmed().empty());
  }
  listener.calls.clear();
  auto third = Make();
  third->Initialize(Catalog(), &listener);
  Step(*third, 0.5);
  EXPECT_EQ(listener.calls, Calls{"initialized"}) << "confirmed purchases do not come back";
}

TEST_F(StoreServiceTest, PaidPurchaseSurvivesAnExitBeforeTheGameHeardOfIt) {
  {
    auto store = Ready();
    // Ready has cleared the list and no Pump follows, so the first instance never delivers this
    // purchase. The second can only know of it from the data directory.
    store->Purchase(kGems);
    store->CompletePending(PurchaseOutcome::Success());
    // The game stops before the next Pump.
  }
  listener.calls.clear();
  auto store = Make();
  store->Initialize(Catalog(), &listener);
  Step(*store, 0.5);
  EXPECT_EQ(listener.calls, (Calls{"initialized", "purchase:" + kGems}));
}

// By product the oldest unconfirmed purchase of it goes; by transaction exactly that one. A second
// confirmation of what is gone is refused with a warning, and what was confirmed stays confirmed
// for the next instance.
TEST_F(StoreServiceTest, ConfirmingAPendingPurchaseForgetsTheOneItNames) {
  struct Case {
    const char* name;
    bool byTransaction;
    std::size_t confirmed;  // index among the two unconfirmed purchases
    StoreServiceLog refusal;  // the warning of a confirmation that finds nothing
  };
  // The by-transaction case names index 1, the newer purchase, and expects index 0 to stay. Had it
  // named index 0, a store that simply dropped the oldest would pass too.
  const Case cases[] = {
      {"by product", false, 0, StoreServiceLog::ConfirmWithoutPurchase},
      {"by transaction", true, 1, StoreServiceLog::ConfirmWithoutTransaction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves one purchase unconfirmed on disk. Without this wipe the second case's
    // store would load it and the count of two would be wrong.
    fs::remove_all(dir);
    fs::create_directories(dir);
    listener = Recorder{};
    auto store = Ready();
    listener.answer = PurchaseProcessingResult::Pending;
    for (int i = 0; i < 2; ++i) {
      store->Purchase(kGems);
      store->CompletePending(PurchaseOutcome::Success());
      store->Pump();
    }
    ASSERT_EQ(store->Unconfirmed().size(), 2u);
    // Copies, since the confirmation below changes the list these ids are read from.
    const std::string named = store->Unconfirmed()[c.confirmed].transactionId;
    const std::string kept = store->Unconfirmed()[1 - c.confirmed].transactionId;
    auto confirm = [&] {
      return c.byTransaction ? store->ConfirmPendingTransaction(named)
                             : store->ConfirmPending(kGems);
    };
    EXPECT_TRUE(confirm());
    ASSERT_EQ(store->Unconfirmed().size(), 1u);
    EXPECT_EQ(store->Unconfirmed()[0].transactionId, kept);

    const auto seq = eng::Log::NextSeq();
    // Repeating the by-product confirmation would succeed, because a second crystals purchase is
    // still unconfirmed. The refusal is therefore provoked with a product that was never bought.
    if (c.byTransaction)
      EXPECT_FALSE(confirm()) << "already confirmed";
    else
      EXPECT_FALSE(store->ConfirmPending(kNoAds)) << "nothing of it was bought";
    EXPECT_EQ(eng::Log::CountSince(seq, c.refusal), 1);
    // Opened while the first store is still alive, so the confirmation must have been saved when
    // it was made.
    EXPECT_EQ(Make()->Unconfirmed().size(), 1u) << "the confirmation is saved";
  }
}

TEST_F(StoreServiceTest, DeliveredPurchaseArrivesOnPumpOrAfterInitialisation) {
  auto store = Make();
  store->DeliverPurchase(kGems);  // before initialisation: waits for it
  store->Initialize(Catalog(), &listener);
  Step(*store, 0.5);
  EXPECT_EQ(listener.calls, (Calls{"initialized", "purchase:" + kGems}));
  listener.calls.clear();
  store->DeliverPurchase(kNoAds);
  EXPECT_TRUE(listener.calls.empty());
  store->Pump();
  EXPECT_EQ(listener.calls, Calls{"purchase:" + kNoAds});
  const auto seq = eng::Log::NextSeq();
  // An id outside the catalog gives one warning and no callback, so the list still holds only the
  // delivery before it.
  store->DeliverPurchase("com.example.other");
  store->Pump();
  EXPECT_EQ(eng::Log::CountSince(seq, StoreServiceLog::DeliverUnknownProduct), 1);
  EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(StoreServiceTest, AutoCompleteFinishesThePurchaseAsASuccess) {
  auto store = Ready();
  store->SetAutoComplete(3.0);
  store->Purchase(kGems);
  Step(*store, 1.0);
  ASSERT_TRUE(store->Pending().has_value());
  // Three seconds were set and one has passed, leaving 2.0. The next step uses up exactly that,
  // and the same Pump delivers the purchase.
  EXPECT_DOUBLE_EQ(*store->Pending()->secondsLeft, 2.0);
  Step(*store, 2.0);
  EXPECT_EQ(listener.calls, Calls{"purchase:" + kGems});
  // The confirm / cancel sheet can still cancel before the time is up.
  store->Purchase(kGems);
  Step(*store, 1.0);
  store->CompletePending(PurchaseOutcome::Failure(PurchaseFailureReason::UserCancelled));
  // Goes well past the three seconds to show that a cancelled purchase is not completed later by
  // the timer.
  Step(*store, 5.0);
  EXPECT_EQ(listener.calls, (Calls{"purchase:" + kGems, "failed:" + kGems + ":UserCancelled"}));
}

TEST_F(StoreServiceTest, UnreadableLedgerIsKeptAsideAndTheStoreStartsEmpty) {
  const fs::path file = dir / StoreService::kFileName;
  // The temporary stream is closed at the end of this statement, so the broken text is on disk
  // before the store reads it.
  std::ofstream(file) << "{ this is not json";
  const auto seq = eng::Log::NextSeq();
  auto store = Ready();
  EXPECT_EQ(eng::Log::CountSince(seq, StoreServiceLog::LedgerUnreadableKeptAside), 1);
  EXPECT_TRUE(fs::exists(dir / (std::string(StoreService::kFileName) + ".corrupt-1")));
  EXPECT_TRUE(store->Unconfirmed().empty());
  store->Purchase(kGems);
  store->CompletePending(PurchaseOutcome::Success());
  store->Pump();
  EXPECT_EQ(listener.calls, Calls{"purchase:" + kGems});
  // The next save writes a valid ledger under the normal name, while the unreadable one stays
  // under the ".corrupt-1" name.
  EXPECT_TRUE(nlohmann::json::accept(std::ifstream(file)));
}

TEST_F(StoreServiceTest, FailedSaveIsLoggedAndThePurchaseStillDelivered) {
  auto store = Ready();
  // A directory, not empty, where the ledger file has to go once it is read: no rename can
  // replace it.
  fs::create_directories(dir / StoreService::kFileName / "in-the-way");
  // Answered Pending so that the purchase should still be in Unconfirmed at the end, which shows
  // that a failed save does not lose it from memory.
  listener.answer = PurchaseProcessingResult::Pending;
  const auto seq = eng::Log::NextSeq();
  store->Purchase(kGems);
  store->CompletePending(PurchaseOutcome::Success());
  store->Pump();
  EXPECT_EQ(eng::Log::CountSince(seq, StoreServiceLog::LedgerSaveFailed), 1);
  EXPECT_EQ(listener.calls, Calls{"purchase:" + kGems});
  EXPECT_EQ(store->Unconfirmed().size(), 1u) << "kept in memory";
}

TEST(StoreCatalogTest, BadEntriesAreLoggedAndLeftOut) {
  const auto seq = eng::Log::NextSeq();
  const auto catalog = CatalogFromJson(nlohmann::json::parse(R"([
    {"id":"com.quillfernplay.tallowbeacon.a","type":"Consumable","price":"$0.99","priceValue":0.99},
    {"type":"Consumable"},
    {"id":"com.quillfernplay.tallowbeacon.a","type":"Consumable"},
    {"id":"com.quillfernplay.tallowbeacon.b","type":"Durable"},
    {"id":"com.quillfernplay.tallowbeacon.c","type":"NonConsumable","available":false},
    7
  ])"));
  // Of six entries the first and the fifth remain. The others lack an id, repeat one, have an
  // unknown type, or are a bare number. The survivors close up, so index 1 is the fifth entry.
  ASSERT_EQ(catalog.size(), 2u);
  EXPECT_EQ(catalog[0].localizedPriceString, "$0.99");
  EXPECT_EQ(catalog[1].type, ProductType::NonConsumable);
  EXPECT_FALSE(catalog[1].availableToPurchase);
  for (StoreServiceLog id :
       {StoreServiceLog::CatalogEntryWithoutId, StoreServiceLog::CatalogIdRepeated,
        StoreServiceLog::CatalogTypeUnknown, StoreServiceLog::CatalogEntryNotAnObject})
    EXPECT_EQ(eng::Log::CountSince(seq, id), 1) << ToLogId(id).name;
}

TEST(StoreNamesTest, OutcomeNamesRoundTrip) {
  PurchaseOutcome outcome;
  ASSERT_TRUE(ParsePurchaseOutcome("Success", outcome));
  EXPECT_TRUE(outcome.success);
  // The same variable is reused, so parsing a failure name has to reset the success flag left by
  // the line before.
  ASSERT_TRUE(ParsePurchaseOutcome("PaymentDeclined", outcome));
  EXPECT_FALSE(outcome.success);
  EXPECT_EQ(outcome.reason, PurchaseFailureReason::PaymentDeclined);
  // Names are case-sensitive.
  EXPECT_FALSE(ParsePurchaseOutcome("paymentdeclined", outcome));
}

}  // namespace
}  // namespace platform
