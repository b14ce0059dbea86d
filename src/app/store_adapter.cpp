/*
 * Stands between the game's store manager and the store service, passing requests down and
 * notifications up. InitializePurchasing matches the products the game registers against the
 * store's catalog and starts the service, once unless that fails. After that the listener may
 * change while the service keeps running: listener_ says who hears the notifications, and
 * answerInitialized_ marks a listener still owed its OnInitialized, which BeginFrame delivers.
 */
#include "app/store_adapter.h"

#include <algorithm>
#include <utility>

#include "app/app_log_ids.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace app {

namespace {

constexpr const char* kTag = "STORE ADAPTER: ";

}  // namespace

StoreAdapter::StoreAdapter(eng::Engine& engine, platform::StoreService& store)
    : game::InAppStorePort(engine), store_(store) {}

StoreAdapter::~StoreAdapter() {
  // The service outlives the adapter and holds a plain pointer to it, so it must be told to let
  // go.
  store_.SetListener(nullptr);
}

const std::vector<platform::CatalogProduct>& StoreAdapter::StoreCatalog() {
  if (catalog_) return *catalog_;
  // The empty list is set before loading, so a failed read is remembered as well: later calls
  // return the empty list and do not log the fault again.
  catalog_.emplace();
  const nlohmann::json* doc = engine_.Sys<eng::Resources>().LoadJson(kResourceName);
  if (!doc) return *catalog_;  // the resource system has said why
  if (!doc->is_object() || !doc->contains("storeCatalog")) {
    eng::Log::Error(StoreAdapterLog::CatalogUnreadable,
                    std::string(kTag) + "resource \"" + kResourceName +
                        "\" has no \"storeCatalog\" list; the store sells nothing");
    return *catalog_;
  }
  *catalog_ = platform::CatalogFromJson((*doc)["storeCatalog"]);
  return *catalog_;
}

std::vector<game::StoreProductDefinition> StoreAdapter::DefaultCatalog() {
  std::vector<game::StoreProductDefinition> out;
  for (const platform::CatalogProduct& p : StoreCatalog()) out.push_back({p.id, p.type});
  return out;
}

void StoreAdapter::InitializePurchasing(game::StoreListener& listener,
                                        const game::ConfigurationBuilder& builder) {
  // Stored before the early returns below, so that whichever way the answer comes, it reaches the
  // newest listener. On those returns the builder's products are not read, and the set sent the
  // first time stays.
  listener_ = &listener;
  if (store_.IsInitialized()) {
    // Answering here would call the listener back inside its own call to InitializePurchasing, so
    // the answer waits for BeginFrame.
    answerInitialized_ = true;
    return;
  }
  if (initRequested_) return;  // the answer under way goes to the new listener

  const std::vector<platform::CatalogProduct>& catalog = StoreCatalog();
  std::vector<platform::CatalogProduct> sold;
  // Only products on both sides are sold: with A and B registered and A and C in the catalog, the
  // service gets A alone, and B is warned about.
  for (const game::StoreProductDefinition& def : builder.products()) {
    auto it = std::find_if(catalog.begin(), catalog.end(),
                           [&](const platform::CatalogProduct& c) { return c.id == def.id; });
    if (it == catalog.end()) {
      eng::Log::Warning(StoreAdapterLog::ProductNotInStore,
                        std::string(kTag) + def.id + " is not in the store's catalog; left out");
      continue;
    }
    // A copy, because it is moved into the sold list while the cached catalog must stay whole.
    platform::CatalogProduct product = *it;
    if (product.type != def.type)
      eng::Log::Warning(StoreAdapterLog::ProductTypeDiffers,
                        std::string(kTag) + def.id + " is registered as " +
                            platform::ProductTypeName(def.type) + " but the store sells it as " +
                            platform::ProductTypeName(product.type) + "; the store's type holds");
    sold.push_back(std::move(product));
  }
  // Set before the call: should the service report failure before Initialize returns,
  // OnInitializeFailed clears the flag, and setting it afterwards would block another try.
  initRequested_ = true;
  store_.Initialize(std::move(sold), this);
}

void StoreAdapter::RemoveListener(game::StoreListener& listener) {
  // A listener that has already been replaced must not cut off its successor, as when an old
  // manager is torn down after the new one has registered.
  if (listener_ != &listener) return;
  listener_ = nullptr;
  // Drops the owed answer too, so it cannot go to a listener that registers later by another path.
  answerInitialized_ = false;
}

void StoreAdapter::BeginFrame() {
  if (!answerInitialized_) return;
  // Cleared before the callback, so a listener that registers again from inside it is answered on
  // the next frame.
  answerInitialized_ = false;
  if (listener_ && store_.IsInitialized()) listener_->OnInitialized(*this, *this);
}

// ---------------------------------------------------------------- the service's notifications

void StoreAdapter::OnInitialized() {
  // The service's own notice settles any owed answer; otherwise BeginFrame would tell the listener
  // a second time.
  answerInitialized_ = false;
  if (listener_) listener_->OnInitialized(*this, *this);
}

void StoreAdapter::OnInitializeFailed(platform::InitializationFailureReason reason,
                                      const std::string& message) {
  initRequested_ = false;  // a later manager may try again
  if (listener_) listener_->OnInitializeFailed(reason, message);
}

platform::PurchaseProcessingResult StoreAdapter::ProcessPurchase(
    const platform::StoreProduct& product) {
  // Nobody to credit it: the store keeps it for the next initialisation.
  if (!listener_) return platform::PurchaseProcessingResult::Pending;
  return listener_->ProcessPurchase(product);
}

void StoreAdapter::OnPurchaseFailed(const platform::StoreProduct& product,
                                    const platform::PurchaseFailureDescription& failure) {
  if (!listener_) return;
  listener_->OnPurchaseFailed(product, failure);
}

// ---------------------------------------------------------------- controller

std::vector<platform::StoreProduct> StoreAdapter::products() const {
  return store_.Products();
}

void StoreAdapter::InitiatePurchase(const std::string& productId) {
  // Returns no result: the outcome comes back through ProcessPurchase or OnPurchaseFailed.
  store_.Purchase(productId);
}

void StoreAdapter::ConfirmPendingPurchase(const platform::StoreProduct& product) {
  // By its transaction when it has one: with two unconfirmed purchases of one product, the one
  // the game credited is the one to forget.
  if (!product.transactionId.empty())
    store_.ConfirmPendingTransaction(product.transactionId);
  else
    store_.ConfirmPending(product.id);
}

void StoreAdapter::RegisterPurchaseDeferredListener(
    std::function<void(const platform::StoreProduct&)> listener) {
  deferred_ = std::move(listener);
}

}  // namespace app
