// InAppStorePort: the narrow view of the in-app purchase service that the in-app store manager
// uses, and nothing more.
//
// The game never includes a platform header; the app installs an implementation as an engine
// system (engine.InstallSys<InAppStorePort>(...)) and the manager finds it with
// engine().FindSys<InAppStorePort>(). Without one installed the store never initialises.
//
// Use: read the service's own catalog (DefaultCatalog), add it and the game's products to a
// ConfigurationBuilder, and InitializePurchasing with a StoreListener. The listener then hears,
// once, OnInitialized (with the store controller and the extension provider) or
// OnInitializeFailed; after that, one ProcessPurchase for every paid purchase and one
// OnPurchaseFailed for every refused or failed one.
//
// Promises an implementation keeps:
//  - every listener call is made on the main thread and never from inside the call that started
//    the operation, so a handler may call the port again;
//  - after RemoveListener the listener is never called again;
//  - a purchase answered Pending stays paid and unconfirmed until ConfirmPendingPurchase (it is
//    delivered again at the next initialisation), so the game can credit it when it is able to;
//  - a second InitializePurchasing (a new manager after the scene was reloaded) is answered like
//    the first: OnInitialized if the store is, or becomes, ready.
// The controller and the extension provider live as long as the port.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace game {

enum class StoreProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
// "Consumable", "NonConsumable", "Subscription".
const char* StoreProductTypeName(StoreProductType type);
bool ParseStoreProductType(std::string_view name, StoreProductType& out);

enum class StoreInitializationFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class StorePurchaseFailure {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
// The enumerator's own name ("UserCancelled", ...).
const char* StorePurchaseFailureName(StorePurchaseFailure reason);

struct StoreProductDefinition {
  std::string id;
  StoreProductType type = StoreProductType::Consumable;
  bool operator==(const StoreProductDefinition&) const = default;
};

// The products to register; adding an id again replaces the earlier entry in its place.
class ConfigurationBuilder {
 public:
  void AddProduct(const std::string& id, StoreProductType type);
  const std::vector<StoreProductDefinition>& products() const { return products_; }

 private:
  std::vector<StoreProductDefinition> products_;
};

struct StoreProductMetadata {
  std::string localizedTitle;
  std::string localizedDescription;
  std::string isoCurrencyCode;
  double localizedPrice = 0.0;
  std::string localizedPriceString;
};

struct StoreProduct {
  std::string id;  // the definition id
  std::string storeSpecificId;
  StoreProductType type = StoreProductType::Consumable;
  bool enabled = true;
  bool availableToPurchase = false;
  StoreProductMetadata metadata;
  // Of the purchase being delivered; empty when none. The receipt carries the store's purchase
  // token: hand it on, never log it.
  std::string transactionId;
  std::string receipt;
};

struct StorePurchaseFailureDescription {
  std::string productId;
  StorePurchaseFailure reason = StorePurchaseFailure::Unknown;
  std::string message;
};

enum class StorePurchaseProcessingResult {
  Complete,  // credited: the store may forget the purchase
  Pending,   // not credited yet: the store keeps it until ConfirmPendingPurchase
};

// The initialised store.
class StoreController {
 public:
  virtual ~StoreController() = default;
  // Every registered product the store knows, in the store's order.
  virtual std::vector<StoreProduct> products() const = 0;
  virtual void InitiatePurchase(const std::string& productId) = 0;
  // Confirms a purchase that ProcessPurchase answered Pending.
  virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
};

// The Apple store's extension. Elsewhere it exists too and simply never calls back.
class AppleExtensions {
 public:
  virtual ~AppleExtensions() = default;
  // Called when a purchase waits for approval (e.g. by a parent); it is delivered later.
  virtual void RegisterPurchaseDeferredListener(
      std::function<void(const StoreProduct& product)> listener) = 0;
};

class StoreExtensionProvider {
 public:
  virtual ~StoreExtensionProvider() = default;
  virtual AppleExtensions& GetAppleExtensions() = 0;
};

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized(StoreController& controller, StoreExtensionProvider& extensions) = 0;
  virtual void OnInitializeFailed(StoreInitializationFailure reason,
                                  const std::string& message) = 0;
  // A paid purchase, with its transaction id and receipt set on `product`.
  virtual StorePurchaseProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
  virtual void OnPurchaseFailed(const StoreProduct& product,
                                const StorePurchaseFailureDescription& failure) = 0;
};

class InAppStorePort : public eng::System {
 public:
  using eng::System::System;
  eng::SystemOrder order() const override { return eng::SystemOrder::Services; }

  // The valid products of the service's own default catalog.
  virtual std::vector<StoreProductDefinition> DefaultCatalog() = 0;
  virtual void InitializePurchasing(StoreListener& listener,
                                    const ConfigurationBuilder& builder) = 0;
  virtual void RemoveListener(StoreListener& listener) = 0;
};

}  // namespace game
