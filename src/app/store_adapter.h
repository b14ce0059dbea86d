// StoreAdapter: the game's InAppStorePort over the simulated in-app purchase service
// (platform::StoreService).
//
// Install it on the engine of a run:
//   engine.InstallSys<game::InAppStorePort>(
//       std::make_unique<app::StoreAdapter>(engine, services.store()));
// The service must outlive the adapter (the engine is torn down before the services).
//
// What it does:
//  - DefaultCatalog is the "storeCatalog" list of the resource "inapp_products": what the store
//    sells, with its titles and localized price texts. The products the game registers are sold
//    as that list describes them; a registered id the store does not list is left out with a
//    warning (the game then shows no price for it).
//  - The adapter is the service's only listener and passes each notification to the game's
//    current listener as it came (both speak platform/store/store_types.h); RemoveListener stops
//    that at once.
//  - A second InitializePurchasing (a new manager after the scene was reloaded) does not start
//    the service again: the new listener hears OnInitialized on the next frame if the service is
//    ready, or when it becomes ready.
//  - The Apple-store extension never calls back: the simulated store defers no purchase.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/services/in_app_store_port.h"
#include "platform/store/store_service.h"

namespace app {

class StoreAdapter final : public game::InAppStorePort,
                           private platform::StoreListener,
                           private game::StoreController,
                           private game::StoreExtensionProvider,
                           private game::AppleExtensions {
 public:
  static constexpr const char* kResourceName = "inapp_products";

  StoreAdapter(eng::Engine& engine, platform::StoreService& store);
  ~StoreAdapter() override;

  // ---- InAppStorePort ----
  std::vector<game::StoreProductDefinition> DefaultCatalog() override;
  void InitializePurchasing(game::StoreListener& listener,
                            const game::ConfigurationBuilder& builder) override;
  void RemoveListener(game::StoreListener& listener) override;

  // Answers a listener that registered while the service was already initialised.
  void BeginFrame() override;

 private:
  // ---- platform::StoreListener ----
  void OnInitialized() override;
  void OnInitializeFailed(platform::InitializationFailureReason reason,
                          const std::string& message) override;
  platform::PurchaseProcessingResult ProcessPurchase(
      const platform::StoreProduct& product) override;
  void OnPurchaseFailed(const platform::StoreProduct& product,
                        const platform::PurchaseFailureDescription& failure) override;

  // ---- game::StoreController ----
  std::vector<platform::StoreProduct> products() const override;
  void InitiatePurchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const platform::StoreProduct& product) override;

  // ---- game::StoreExtensionProvider / AppleExtensions ----
  game::AppleExtensions& GetAppleExtensions() override { return *this; }
  void RegisterPurchaseDeferredListener(
      std::function<void(const platform::StoreProduct&)> listener) override;

  // The store's catalog from the resource, read (and its faults logged) once.
  const std::vector<platform::CatalogProduct>& StoreCatalog();

  platform::StoreService& store_;
  game::StoreListener* listener_ = nullptr;
  bool initRequested_ = false;  // Initialize sent and not failed
  bool answerInitialized_ = false;
  std::function<void(const platform::StoreProduct&)> deferred_;
  std::optional<std::vector<platform::CatalogProduct>> catalog_;
};

}  // namespace app
