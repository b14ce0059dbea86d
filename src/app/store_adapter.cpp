#include "app/store_adapter.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "engine/resources.h"

namespace app {

namespace {

constexpr const char* kTag = "STORE ADAPTER: ";

game::StoreProductType ToGame(platform::ProductType type) {
  switch (type) {
    case platform::ProductType::Consumable:
      return game::StoreProductType::Consumable;
    case platform::ProductType::NonConsumable:
      return game::StoreProductType::NonConsumable;
    case platform::ProductType::Subscription:
      return game::StoreProductType::Subscription;
  }
  return game::StoreProductType::Consumable;
}

platform::ProductType ToPlatform(game::StoreProductType type) {
  switch (type) {
    case game::StoreProductType::Consumable:
      return platform::ProductType::Consumable;
    case game::StoreProductType::NonConsumable:
      return platform::ProductType::NonConsumable;
    case game::StoreProductType::Subscription:
      return platform::ProductType::Subscription;
  }
  return platform::ProductType::Consumable;
}

game::StoreInitializationFailure ToGame(platform::InitializationFailureReason reason) {
  using R = platform::InitializationFailureReason;
  using G = game::StoreInitializationFailure;
  switch (reason) {
    case R::PurchasingUnavailable:
      return G::PurchasingUnavailable;
    case R::NoProductsAvailable:
      return G::NoProductsAvailable;
    case R::AppNotKnown:
      return G::AppNotKnown;
  }
  return G::PurchasingUnavailable;
}

game::StorePurchaseFailure ToGame(platform::PurchaseFailureReason reason) {
  using R = platform::PurchaseFailureReason;
  using G = game::StorePurchaseFailure;
  switch (reason) {
    case R::PurchasingUnavailable:
      return G::PurchasingUnavailable;
    case R::ExistingPurchasePending:
      return G::ExistingPurchasePending;
    case R::ProductUnavailable:
      return G::ProductUnavailable;
    case R::SignatureInvalid:
      return G::SignatureInvalid;
    case R::UserCancelled:
      return G::UserCancelled;
    case R::PaymentDeclined:
      return G::PaymentDeclined;
    case R::DuplicateTransaction:
      return G::DuplicateTransaction;
    case R::Unknown:
      return G::Unknown;
  }
  return G::Unknown;
}

game::StoreProduct ToGame(const platform::StoreProduct& p) {
  game::StoreProduct out;
  out.id = p.id;
  out.storeSpecificId = p.storeSpecificId;
  out.type = ToGame(p.type);
  out.enabled = p.enabled;
  out.availableToPurchase = p.availableToPurchase;
  out.metadata = game::StoreProductMetadata{
      p.metadata.localizedTitle, p.metadata.localizedDescription, p.metadata.isoCurrencyCode,
      p.metadata.localizedPrice, p.metadata.localizedPriceString};
  out.transactionId = p.transactionId;
  out.receipt = p.receipt;
  return out;
}

}  // namespace

StoreAdapter::StoreAdapter(eng::Engine& engine, platform::StoreService& store)
    : game::InAppStorePort(engine), store_(store) {}

StoreAdapter::~StoreAdapter() {
  store_.SetListener(nullptr);
}

const std::vector<platform::CatalogProduct>& StoreAdapter::StoreCatalog() {
  if (catalog_) return *catalog_;
  catalog_.emplace();
  const nlohmann::json* doc = engine_.Sys<eng::Resources>().LoadJson(kResourceName);
  if (!doc) return *catalog_;  // the resource system has said why
  if (!doc->is_object() || !doc->contains("storeCatalog")) {
    eng::Log::Error(std::string(kTag) + "resource \"" + kResourceName +
                    "\" has no \"storeCatalog\" list; the store sells nothing");
    return *catalog_;
  }
  *catalog_ = platform::CatalogFromJson((*doc)["storeCatalog"]);
  return *catalog_;
}

std::vector<game::StoreProductDefinition> StoreAdapter::DefaultCatalog() {
  std::vector<game::StoreProductDefinition> out;
  for (const platform::CatalogProduct& p : StoreCatalog()) out.push_back({p.id, ToGame(p.type)});
  return out;
}

void StoreAdapter::InitializePurchasing(game::StoreListener& listener,
                                        const game::ConfigurationBuilder& builder) {
  listener_ = &listener;
  if (store_.IsInitialized()) {
    answerInitialized_ = true;
    return;
  }
  if (initRequested_) return;  // the answer under way goes to the new listener

  const std::vector<platform::CatalogProduct>& catalog = StoreCatalog();
  std::vector<platform::CatalogProduct> sold;
  for (const game::StoreProductDefinition& def : builder.products()) {
    auto it = std::find_if(catalog.begin(), catalog.end(),
                           [&](const platform::CatalogProduct& c) { return c.id == def.id; });
    if (it == catalog.end()) {
      eng::Log::Warning(std::string(kTag) + def.id + " is not in the store's catalog; left out");
      continue;
    }
    platform::CatalogProduct product = *it;
    if (product.type != ToPlatform(def.type))
      eng::Log::Warning(std::string(kTag) + def.id + " is registered as " +
                        game::StoreProductTypeName(def.type) + " but the store sells it as " +
                        platform::ProductTypeName(product.type) + "; the store's type holds");
    sold.push_back(std::move(product));
  }
  initRequested_ = true;
  store_.Initialize(std::move(sold), this);
}

void StoreAdapter::RemoveListener(game::StoreListener& listener) {
  if (listener_ != &listener) return;
  listener_ = nullptr;
  answerInitialized_ = false;
}

void StoreAdapter::BeginFrame() {
  if (!answerInitialized_) return;
  answerInitialized_ = false;
  if (listener_ && store_.IsInitialized()) listener_->OnInitialized(*this, *this);
}

// ---------------------------------------------------------------- the service's notifications

void StoreAdapter::OnInitialized() {
  answerInitialized_ = false;
  if (listener_) listener_->OnInitialized(*this, *this);
}

void StoreAdapter::OnInitializeFailed(platform::InitializationFailureReason reason,
                                      const std::string& message) {
  initRequested_ = false;  // a later manager may try again
  if (listener_) listener_->OnInitializeFailed(ToGame(reason), message);
}

platform::PurchaseProcessingResult StoreAdapter::ProcessPurchase(
    const platform::StoreProduct& product) {
  // Nobody to credit it: the store keeps it for the next initialisation.
  if (!listener_) return platform::PurchaseProcessingResult::Pending;
  return listener_->ProcessPurchase(ToGame(product)) ==
                 game::StorePurchaseProcessingResult::Complete
             ? platform::PurchaseProcessingResult::Complete
             : platform::PurchaseProcessingResult::Pending;
}

void StoreAdapter::OnPurchaseFailed(const platform::StoreProduct& product,
                                    const platform::PurchaseFailureDescription& failure) {
  if (!listener_) return;
  listener_->OnPurchaseFailed(ToGame(product),
                              game::StorePurchaseFailureDescription{
                                  failure.productId, ToGame(failure.reason), failure.message});
}

// ---------------------------------------------------------------- controller

std::vector<game::StoreProduct> StoreAdapter::products() const {
  std::vector<game::StoreProduct> out;
  for (const platform::StoreProduct& p : store_.Products()) out.push_back(ToGame(p));
  return out;
}

void StoreAdapter::InitiatePurchase(const std::string& productId) {
  store_.Purchase(productId);
}

void StoreAdapter::ConfirmPendingPurchase(const game::StoreProduct& product) {
  // By its transaction when it has one: with two unconfirmed purchases of one product, the one
  // the game credited is the one to forget.
  if (!product.transactionId.empty())
    store_.ConfirmPendingTransaction(product.transactionId);
  else
    store_.ConfirmPending(product.id);
}

void StoreAdapter::RegisterPurchaseDeferredListener(
    std::function<void(const game::StoreProduct&)> listener) {
  deferred_ = std::move(listener);
}

}  // namespace app
