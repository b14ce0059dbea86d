// InAppStorePort: the narrow view of the in-app purchase service that the in-app store manager
// uses, and nothing more.
//
// The game reaches no service of the platform: the one platform header here is the store's value
// types, shared so they are written once. The app installs an implementation as an engine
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
#include <vector>

#include "engine/engine.h"
#include "platform/store/store_types.h"

namespace game {

// The store's value types are the service's own (written once, in platform/store/store_types.h:
// plain data, nothing of the service itself), so what the store reports reaches the game as it is.
using platform::InitializationFailureReason;
using platform::InitializationFailureReasonName;
using platform::ParseProductType;
using platform::PayloadAndroid;
using platform::ProductMetadata;
using platform::ProductType;
using platform::ProductTypeName;
using platform::PurchaseFailureDescription;
using platform::PurchaseFailureReason;
using platform::PurchaseFailureReasonName;
using platform::PurchaseProcessingResult;
using platform::Receipt;
using platform::StoreProduct;

struct StoreProductDefinition {
  std::string id;
  ProductType type = ProductType::Consumable;
  bool operator==(const StoreProductDefinition&) const = default;
};

// The products to register; adding an id again replaces the earlier entry in its place.
class ConfigurationBuilder {
 public:
  void AddProduct(const std::string& id, ProductType type);
  const std::vector<StoreProductDefinition>& products() const { return products_; }

 private:
  std::vector<StoreProductDefinition> products_;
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
  virtual void OnInitializeFailed(InitializationFailureReason reason,
                                  const std::string& message) = 0;
  // A paid purchase, with its transaction id and receipt set on `product`.
  virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
  virtual void OnPurchaseFailed(const StoreProduct& product,
                                const PurchaseFailureDescription& failure) = 0;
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
