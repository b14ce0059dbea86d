/*
 * Runs the simulated store as a small state machine whose answers to the game go through a queue.
 * Public calls check and record, then schedule a closure; Pump runs the closures that are due, and
 * these make the listener calls. A purchase first waits in pending_, and completing it either
 * schedules a failure or writes a ledger entry and schedules its delivery. Closures carry a
 * transaction id, not the entry, and look it up in the ledger when they run, so the ledger alone
 * decides what is still owed to the game.
 */
#include "platform/store/store_service.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/log.h"
#include "platform/platform_log_ids.h"
#include "platform/store/store_receipt.h"

namespace platform {
namespace {

constexpr const char* kTag = "STORE SERVICE: ";

// Both "save" and "save/" give "save/store_purchases.json". An empty directory must stay an empty
// path, since that is what puts the ledger in memory-only mode.
std::string LedgerPath(const std::string& dataDir) {
  if (dataDir.empty()) return "";
  return dataDir.back() == '/' ? dataDir + StoreService::kFileName
                               : dataDir + "/" + StoreService::kFileName;
}

}  // namespace

// On an unknown name `out` is left unchanged.
bool ParsePurchaseOutcome(std::string_view name, PurchaseOutcome& out) {
  if (name == "Success") {
    out = PurchaseOutcome::Success();
    return true;
  }
  PurchaseFailureReason reason;
  if (!ParsePurchaseFailureReason(name, reason)) return false;
  out = PurchaseOutcome::Failure(reason);
  return true;
}

StoreService::StoreService(const eng::Clock& clock, std::string dataDir,
                           StoreSimulationConfig config)
    : clock_(clock), config_(std::move(config)), ledger_(LedgerPath(dataDir)) {
  if (dataDir.empty())
    eng::Log::Info(StoreServiceLog::NoDataDirectory,
                   std::string(kTag) + "no data directory; purchases are kept in memory only");
  // Loading comes before any purchase can be recorded, so new transaction ids continue from the
  // saved counter.
  ledger_.Load();
}

// ---------------------------------------------------------------- initialisation

void StoreService::Initialize(std::vector<CatalogProduct> catalog, StoreListener* listener) {
  // Both other states are refused, because a second run would replace catalog_ while the first
  // answer is still queued or products_ is in use.
  if (state_ != State::Uninitialized) {
    eng::Log::Warning(StoreServiceLog::InitializeTwice,
                      std::string(kTag) +
                          "Initialize while already initialising or initialised; "
                          "ignored");
    return;
  }
  listener_ = listener;
  catalog_.clear();
  std::set<std::string> seen;
  for (CatalogProduct& p : catalog) {
    if (p.id.empty()) {
      eng::Log::Error(StoreServiceLog::ProductWithoutId,
                      std::string(kTag) + "a catalog product has no id; left out");
      continue;
    }
    if (!seen.insert(p.id).second) {
      eng::Log::Error(StoreServiceLog::ProductRepeated,
                      std::string(kTag) + "the catalog repeats " + p.id + "; left out");
      continue;
    }
    catalog_.push_back(std::move(p));
  }
  // Set before the answer is due, so that a repeated call during the delay is refused.
  state_ = State::Initializing;
  queue_.Schedule(Now() + config_.initDelay, [this] { FinishInitialize(); });
}

// The state is reset before the listener is told, so the listener may call Initialize again from
// inside OnInitializeFailed.
void StoreService::Fail(InitializationFailureReason reason, const std::string& message) {
  state_ = State::Uninitialized;
  products_.clear();
  if (listener_) listener_->OnInitializeFailed(reason, message);
}

void StoreService::FinishInitialize() {
  // Read when the delay has passed, not when Initialize was called, so a change made through
  // SetInitializationFailure in the meantime still counts.
  if (config_.initFailure) {
    Fail(*config_.initFailure, std::string("simulated initialisation failure: ") +
                                   InitializationFailureReasonName(*config_.initFailure));
    return;
  }
  // An empty catalog ends here as well, since any_of over no elements is false.
  const bool anyAvailable =
      std::any_of(catalog_.begin(), catalog_.end(),
                  [](const CatalogProduct& p) { return p.availableToPurchase; });
  if (!anyAvailable) {
    Fail(InitializationFailureReason::NoProductsAvailable, "no products available for purchase");
    return;
  }
  products_.clear();
  for (const CatalogProduct& c : catalog_) {
    StoreProduct p;
    p.id = c.id;
    p.storeSpecificId = c.id;
    p.type = c.type;
    p.enabled = true;
    p.availableToPurchase = c.availableToPurchase;
    p.metadata = ProductMetadata{c.title, c.description, c.isoCurrencyCode, c.localizedPrice,
                                 c.localizedPriceString};
    // Gives an owned product its transaction id and receipt back after a restart, before the
    // listener sees the list.
    for (const LedgerEntry& e : ledger_.owned) {
      if (e.productId == p.id) {
        p.transactionId = e.transactionId;
        p.receipt = e.receipt;
      }
    }
    products_.push_back(std::move(p));
  }
  // The state and products_ must be complete before OnInitialized, because the listener may read
  // products or start a purchase from inside it.
  state_ = State::Initialized;
  if (listener_) listener_->OnInitialized();
  // Purchases paid but never confirmed (the game stopped in between, or said Pending) come again.
  std::vector<std::string> again;
  // The ids are copied first because Deliver may confirm an entry and erase it from the very
  // vector being walked. With sim-txn-3 and sim-txn-4 waiting, both are offered even when the
  // first is confirmed at once.
  for (const LedgerEntry& e : ledger_.unconfirmed) again.push_back(e.transactionId);
  for (const std::string& txn : again) Deliver(txn);
}

// ---------------------------------------------------------------- products

const StoreProduct* StoreService::FindProduct(std::string_view productId) const {
  // The pointer refers into products_, so it goes stale when an initialisation clears and rebuilds
  // that list. Copy the product to keep it longer.
  for (const StoreProduct& p : products_)
    if (p.id == productId) return &p;
  return nullptr;
}

// Returns a copy, and something usable for an unknown id too, so a failure or delivery can be
// reported for a product the catalog does not list.
StoreProduct StoreService::ProductFor(const std::string& productId) const {
  if (const StoreProduct* p = FindProduct(productId)) return *p;
  StoreProduct unknown;
  unknown.id = productId;
  unknown.storeSpecificId = productId;
  unknown.enabled = false;
  unknown.availableToPurchase = false;
  return unknown;
}

bool StoreService::Owns(std::string_view productId) const {
  return std::any_of(ledger_.owned.begin(), ledger_.owned.end(),
                     [&](const LedgerEntry& e) { return e.productId == productId; });
}

// ---------------------------------------------------------------- purchases

void StoreService::Purchase(const std::string& productId) {
  // The order of the checks decides which reason is reported: an unknown product asked for while
  // another purchase is pending fails as ProductUnavailable, not ExistingPurchasePending. Each
  // refusal is queued and leaves pending_ alone.
  if (state_ != State::Initialized) {
    ScheduleFailure(productId, PurchaseFailureReason::PurchasingUnavailable,
                    "the store is not initialised");
    return;
  }
  const StoreProduct* product = FindProduct(productId);
  if (!product || !product->availableToPurchase) {
    ScheduleFailure(productId, PurchaseFailureReason::ProductUnavailable,
                    product ? "the product is not for sale" : "unknown product");
    return;
  }
  if (pending_) {
    ScheduleFailure(productId, PurchaseFailureReason::ExistingPurchasePending,
                    "another purchase is pending: " + pending_->productId);
    return;
  }
  if (product->type == ProductType::NonConsumable && Owns(productId)) {
    ScheduleFailure(productId, PurchaseFailureReason::DuplicateTransaction,
                    "the product is already owned");
    return;
  }
  // Nothing is written to the ledger yet. The transaction id and receipt come only with a
  // successful completion, so a purchase still pending at shutdown leaves no trace.
  pending_ = Waiting{productId, Now()};
}

std::optional<PendingPurchase> StoreService::Pending() const {
  if (!pending_) return std::nullopt;
  PendingPurchase view;
  view.productId = pending_->productId;
  if (const StoreProduct* p = FindProduct(pending_->productId)) {
    view.title = p->metadata.localizedTitle;
    view.priceString = p->metadata.localizedPriceString;
  }
  // Started at 10 with auto-complete after 5, a call at 12 shows 2 seconds pending and 3 left. The
  // clamp keeps secondsLeft at 0 when the limit has passed but Pump has not run yet.
  view.secondsPending = Now() - pending_->startedAt;
  if (autoComplete_) view.secondsLeft = std::max(0.0, *autoComplete_ - view.secondsPending);
  return view;
}

void StoreService::CompletePending(PurchaseOutcome outcome) {
  if (!pending_) {
    eng::Log::Warning(StoreServiceLog::CompleteWithoutPending,
                      std::string(kTag) + "CompletePending with no pending purchase; ignored");
    return;
  }
  // Copied before the reset destroys it. Clearing pending_ here, and not on delivery, frees the
  // slot for a new purchase at once.
  const std::string productId = pending_->productId;
  pending_.reset();
  if (!outcome.success) {
    ScheduleFailure(
        productId, outcome.reason,
        std::string("simulated purchase failure: ") + PurchaseFailureReasonName(outcome.reason));
    return;
  }
  // The purchase is saved right here; only telling the game waits for Pump.
  ScheduleDelivery(RecordPaid(productId).transactionId);
}

void StoreService::DeliverPurchase(const std::string& productId) {
  if (productId.empty()) {
    eng::Log::Error(StoreServiceLog::DeliverWithoutId,
                    std::string(kTag) + "DeliverPurchase with an empty product id; ignored");
    return;
  }
  // Before initialisation there is no product list to check against, so any non-empty id is
  // accepted then.
  if (state_ == State::Initialized && !FindProduct(productId)) {
    eng::Log::Error(StoreServiceLog::DeliverUnknownProduct,
                    std::string(kTag) + "DeliverPurchase of " + productId +
                        ", which is not in the catalog; ignored");
    return;
  }
  const LedgerEntry entry = RecordPaid(productId);
  if (state_ == State::Initialized) ScheduleDelivery(entry.transactionId);
  // Otherwise the next successful initialisation delivers it with the other unconfirmed ones.
}

LedgerEntry StoreService::RecordPaid(const std::string& productId) {
  LedgerEntry entry;
  entry.productId = productId;
  // The counter is used and then advanced: at 7 this makes "sim-txn-7" and leaves 8, which the
  // Save below stores together with the entry.
  entry.transactionId = "sim-txn-" + std::to_string(ledger_.nextTransaction++);
  entry.receipt = BuildReceipt(ReceiptSource{config_.storeName, config_.packageName, productId,
                                             entry.transactionId, clock_.UtcNow()});
  // Appending keeps the list oldest first, the order that redelivery and ConfirmPending depend on.
  ledger_.unconfirmed.push_back(entry);
  const StoreProduct* product = FindProduct(productId);
  if (product && product->type == ProductType::NonConsumable && !Owns(productId))
    ledger_.owned.push_back(entry);
  // Written before the game hears of it, so a crash in between cannot lose a paid purchase.
  ledger_.Save();
  return entry;
}

void StoreService::ScheduleDelivery(const std::string& transactionId) {
  // The id is captured by value, as the closure outlives this call and the ledger's vector may
  // have moved its entries by then.
  queue_.Schedule(Now(), [this, transactionId] { Deliver(transactionId); });
}

void StoreService::Deliver(const std::string& transactionId) {
  auto it = std::find_if(ledger_.unconfirmed.begin(), ledger_.unconfirmed.end(),
                         [&](const LedgerEntry& e) { return e.transactionId == transactionId; });
  if (it == ledger_.unconfirmed.end()) return;  // confirmed meanwhile
  // A copy, because the listener may confirm this purchase or cause another to be recorded during
  // ProcessPurchase, and either can invalidate the iterator.
  const LedgerEntry entry = *it;
  StoreProduct product = ProductFor(entry.productId);
  product.transactionId = entry.transactionId;
  product.receipt = entry.receipt;
  // The stored product is updated before the listener is called, so Products() and FindProduct()
  // already show the same transaction and receipt as the argument.
  for (StoreProduct& p : products_) {
    if (p.id == entry.productId) {
      p.transactionId = entry.transactionId;
      p.receipt = entry.receipt;
    }
  }
  if (!listener_) {
    eng::Log::Warning(StoreServiceLog::PurchaseWithoutListener,
                      std::string(kTag) + "purchase " + entry.transactionId + " of " +
                          entry.productId + " has no listener; kept for the next initialisation");
    return;
  }
  // If the listener has already confirmed the purchase itself, this finds no entry and changes
  // nothing. Any answer but Complete leaves the entry in the ledger; it is not queued again until
  // the next successful initialisation.
  if (listener_->ProcessPurchase(product) == PurchaseProcessingResult::Complete)
    ConfirmTransaction(entry.transactionId);
}

void StoreService::ScheduleFailure(const std::string& productId, PurchaseFailureReason reason,
                                   std::string message) {
  // Listener and product are looked up when the closure runs, so a listener cleared in the
  // meantime is not called and the failure is dropped silently.
  queue_.Schedule(Now(), [this, productId, reason, message = std::move(message)] {
    if (listener_)
      listener_->OnPurchaseFailed(ProductFor(productId),
                                  PurchaseFailureDescription{productId, reason, message});
  });
}

// The shared, silent part of confirming. Deliver ignores the result, while the public callers turn
// false into a warning. True means the entry was found and removed from memory, not that the file
// was written.
bool StoreService::ConfirmTransaction(const std::string& transactionId) {
  auto it = std::find_if(ledger_.unconfirmed.begin(), ledger_.unconfirmed.end(),
                         [&](const LedgerEntry& e) { return e.transactionId == transactionId; });
  if (it == ledger_.unconfirmed.end()) return false;
  ledger_.unconfirmed.erase(it);
  ledger_.Save();
  return true;
}

bool StoreService::ConfirmPending(const std::string& productId) {
  // The first match is the oldest: with sim-txn-3 and sim-txn-5 both open for one product, this
  // confirms sim-txn-3 and leaves the other.
  for (const LedgerEntry& e : ledger_.unconfirmed) {
    if (e.productId == productId) {
      const std::string transactionId = e.transactionId;  // the entry goes away
      return ConfirmTransaction(transactionId);
    }
  }
  eng::Log::Warning(
      StoreServiceLog::ConfirmWithoutPurchase,
      std::string(kTag) + "ConfirmPending(" + productId + "): no unconfirmed purchase of it");
  return false;
}

bool StoreService::ConfirmPendingTransaction(const std::string& transactionId) {
  if (ConfirmTransaction(transactionId)) return true;
  eng::Log::Warning(StoreServiceLog::ConfirmWithoutTransaction,
                    std::string(kTag) + "ConfirmPendingTransaction(" + transactionId +
                        "): no unconfirmed purchase has that id");
  return false;
}

// ---------------------------------------------------------------- main loop

void StoreService::SetAutoComplete(std::optional<double> seconds) {
  // Infinity and NaN switch auto-complete off just as zero and negative values do, so a stored
  // limit is a finite positive number. A purchase already pending is measured against the new
  // limit from its own start.
  if (seconds && std::isfinite(*seconds) && *seconds > 0.0)
    autoComplete_ = seconds;
  else
    autoComplete_.reset();
}

void StoreService::Pump() {
  // Runs before the queue so that the delivery it schedules is already queued when queue_.Deliver
  // is called below. With a start at 10 and a limit of 5, the first Pump at 15 or later completes
  // the purchase.
  if (pending_ && autoComplete_ && Now() - pending_->startedAt >= *autoComplete_)
    CompletePending(PurchaseOutcome::Success());
  queue_.Deliver(Now());
}

}  // namespace platform
