// StoreService: the simulated in-app purchase service the in-app store manager talks to.
//
// The game initialises it with the store's catalog and a listener, reads the products (prices,
// titles, availability) once it has reported success, starts purchases by product id and answers
// every delivered purchase with Complete (credited) or Pending (to be confirmed later).
//
// Promises:
// - Every listener call comes from Pump() on the main thread, never from inside the call that
//   started the operation. Initialisation reports initDelay seconds (on the clock passed in)
//   after Initialize, success or the configured failure reason.
// - One purchase is pending at a time. It ends by CompletePending (automation, or the confirm /
//   cancel sheet of the desktop frontend) or, with auto-complete on, as a success after N
//   seconds. Refused purchases (store not initialised, unknown or unavailable product, another
//   purchase pending, a non-consumable already owned) fail with the matching reason on the
//   next Pump.
// - A paid purchase gets a fresh transaction id (unique across restarts of the same data
//   directory) and a receipt in the two-level JSON form of store_receipt.h. It is written to
//   `<dataDir>/store_purchases.json` before the game hears of it and stays there until the game
//   confirms it; an unconfirmed purchase is delivered again right after the next successful
//   initialisation, also by a new instance on the same data directory.
// - A failure to write the file is logged; the purchases are kept in memory.
//
// The clock must outlive the service; the listener must outlive it or be cleared with
// SetListener(nullptr).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "platform/ads/delivery_queue.h"
#include "platform/store/purchase_ledger.h"
#include "platform/store/store_catalog.h"
#include "platform/store/store_types.h"

namespace platform {

// How automation (or the confirm / cancel sheet) ends a pending purchase.
struct PurchaseOutcome {
  bool success = true;
  PurchaseFailureReason reason = PurchaseFailureReason::Unknown;  // when !success

  static PurchaseOutcome Success() { return {}; }
  static PurchaseOutcome Failure(PurchaseFailureReason r) { return {false, r}; }
};
// "Success" or a PurchaseFailureReason name.
bool ParsePurchaseOutcome(std::string_view name, PurchaseOutcome& out);

// The service's listener (the app's store adapter). All calls come from StoreService::Pump on the
// main thread.
class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason,
                                  const std::string& message) = 0;
  // A paid purchase, with its transaction id and receipt set on `product`.
  virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
  virtual void OnPurchaseFailed(const StoreProduct& product,
                                const PurchaseFailureDescription& failure) = 0;
};

struct StoreSimulationConfig {
  double initDelay = 0.5;  // seconds from Initialize to the listener's answer
  // Set: initialisation fails with this reason.
  std::optional<InitializationFailureReason> initFailure;
  std::string storeName = "SimulatedStore";  // the receipt's "Store"
  std::string packageName = "com.quillfernplay.tallowbeacon";
};

// The purchase waiting for the player's confirmation, for the confirm / cancel sheet.
struct PendingPurchase {
  std::string productId;
  std::string title;
  std::string priceString;
  double secondsPending = 0.0;
  std::optional<double> secondsLeft;  // with auto-complete on
};

class StoreService {
 public:
  static constexpr const char* kFileName = "store_purchases.json";

  // Reads the saved purchases of `dataDir` at once; an empty dataDir keeps them in memory only.
  StoreService(const eng::Clock& clock, std::string dataDir, StoreSimulationConfig config = {});
  StoreService(const StoreService&) = delete;
  StoreService& operator=(const StoreService&) = delete;

  // ---- the service's operations ----
  // Entries without an id or with a repeated id are logged and left out. A second call while
  // initialising or initialised is ignored with a warning; after a failure it starts again.
  void Initialize(std::vector<CatalogProduct> catalog, StoreListener* listener);
  void SetListener(StoreListener* listener) { listener_ = listener; }
  bool IsInitialized() const { return state_ == State::Initialized; }
  // Initialize was called and has not answered yet.
  bool IsInitializing() const { return state_ == State::Initializing; }
  // Empty before a successful initialisation; catalog order after it.
  const std::vector<StoreProduct>& Products() const { return products_; }
  const StoreProduct* FindProduct(std::string_view productId) const;
  void Purchase(const std::string& productId);
  // Confirms the oldest unconfirmed purchase of the product; false (and a warning) if none.
  bool ConfirmPending(const std::string& productId);
  // Confirms that very purchase; false (and a warning) when it is not unconfirmed.
  bool ConfirmPendingTransaction(const std::string& transactionId);

  // Delivers what is due; call once per frame on the main thread.
  void Pump();

  // ---- automation and the desktop frontend ----
  std::optional<PendingPurchase> Pending() const;
  // Ends the pending purchase; warns and does nothing when there is none.
  void CompletePending(PurchaseOutcome outcome);
  // A paid purchase arrives from outside the game (bought elsewhere, approved later): recorded
  // at once, delivered on the next Pump, or after the next initialisation if not initialised.
  void DeliverPurchase(const std::string& productId);
  // nullopt (or a value <= 0) switches auto-complete off.
  void SetAutoComplete(std::optional<double> seconds);
  void SetInitializationFailure(std::optional<InitializationFailureReason> reason) {
    config_.initFailure = reason;
  }
  std::optional<InitializationFailureReason> initializationFailure() const {
    return config_.initFailure;
  }
  // Paid purchases the game has not confirmed, oldest first.
  const std::vector<LedgerEntry>& Unconfirmed() const { return ledger_.unconfirmed; }
  bool Owns(std::string_view productId) const;
  const std::string& filePath() const { return ledger_.path(); }

 private:
  enum class State { Uninitialized, Initializing, Initialized };
  struct Waiting {
    std::string productId;
    double startedAt = 0.0;
  };

  double Now() const { return clock_.RealtimeSinceStartup(); }
  void FinishInitialize();
  void Fail(InitializationFailureReason reason, const std::string& message);
  // Product as reported to the listener; a stand-in (not available) for an unknown id.
  StoreProduct ProductFor(const std::string& productId) const;
  LedgerEntry RecordPaid(const std::string& productId);
  void ScheduleDelivery(const std::string& transactionId);
  void Deliver(const std::string& transactionId);
  void ScheduleFailure(const std::string& productId, PurchaseFailureReason reason,
                       std::string message);
  bool ConfirmTransaction(const std::string& transactionId);

  const eng::Clock& clock_;
  StoreSimulationConfig config_;
  PurchaseLedger ledger_;
  DeliveryQueue queue_;
  StoreListener* listener_ = nullptr;
  State state_ = State::Uninitialized;
  std::vector<CatalogProduct> catalog_;
  std::vector<StoreProduct> products_;
  std::optional<Waiting> pending_;
  std::optional<double> autoComplete_;
};

}  // namespace platform
