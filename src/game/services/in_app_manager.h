// InAppManager: the game's side of the in-app purchase service.
//
// A component on the game controller's object, reached through
// GameController::GetInAppManager(). When created it registers the store's default catalog and
// every product of `inAppsData` (set by the scene) with the service (InAppStorePort) and starts
// its initialisation. It answers the crystal shop's and the result window's price and product
// queries, starts one purchase at a time and reports its outcome through one callback with a
// PURCHASE_ERROR code; the callback's owner (the crystal shop) credits what was bought.
//
// Promises:
//  - beginPurchase while a purchase runs drops the request: its callback is never called.
//  - Every started purchase ends in exactly one callback call (OK, CANCEL, PRODUCT_UNAVAILABLE
//    or UNKNOWN; FAILED is never produced), except a start without an initialised store, which
//    only logs. The stored callback stays until the next beginPurchase or RestorePurchases.
//  - Receipts are handed on unchanged and never logged: they carry the store's purchase token.
//    The log names the product and the transaction.
//  - A paid purchase that arrives with no callback stored (re-delivered at start-up, bought
//    outside the game, after RestorePurchases without a callback) is credited here as the
//    crystal shop would — crystals, PURCHASE_SUCCESS, the advert switch, a save — without any
//    navigation. While the game cannot save yet (before its record is loaded and the first castle
//    stands) the purchase is answered Pending, so the store keeps it, and credited and confirmed
//    on the first frame the game can save. Nothing paid is lost.
//  - Nothing is credited twice. Every credited purchase's transaction id is recorded in the save
//    record (GameController::RecordTransactionPaid) before the save that writes its crystals,
//    so the two reach the disk as one step; the store is told the purchase is complete only
//    once that save is on disk (at once when the save is synchronous, else from Update). A
//    purchase the store delivers again whose id the record holds — the game stopped between
//    the save and the confirmation — is confirmed without crediting it again, and without
//    touching the purchase under way.
// All logging is at information level unless noted; main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/component.h"
#include "game/services/in_app_data.h"
#include "game/services/in_app_store_port.h"

namespace game {

class InAppManager : public eng::Component, public StoreListener {
 public:
  enum class PURCHASE_ERROR {
    OK = 0,
    FAILED = 1,
    CANCEL = 2,
    PRODUCT_UNAVAILABLE = 3,
    UNKNOWN = 4
  };
  using onPurchase = std::function<void(const std::string& productId, const std::string& receipt,
                                        PURCHASE_ERROR err)>;

  // ---- scene-set ----
  std::vector<InAppData> inAppsData;

  bool isInitialized() const { return m_isInitialized; }

  // Starts a purchase of the store product `productID` (full id).
  void beginPurchase(const std::string& productID, onPurchase callback);
  // Stores `callback` (may be empty) for purchases the store delivers again; restoring earlier
  // transactions is only offered on Apple platforms, where the store itself does it.
  void RestorePurchases(onPurchase callback);

  // Each store product's id → its localized price text; empty before initialisation.
  std::map<std::string, std::string> getPrices() const;
  // The localized price text of the store product with exactly this id, or "".
  std::string getProductPrice(const std::string& productID) const;
  // "RESTORE" for "restore"; the store's price text, or the product's default when the store
  // says "0"; "" when the store has no such product.
  std::string getLocalizedPrice(const std::string& inAppId) const;
  // Crystals of the product with exactly this (full) id, else 0.
  int getInAppAmount(const std::string& inAppId) const;
  // The product with this id, the store prefix added when missing; null when there is none.
  const InAppData* getInAppData(const std::string& inAppId) const;
  static std::string getInAppPrefix() { return "com.quillfernplay.tallowbeacon."; }
  static int getMinimumPrice() { return 1; }
  static int getMinimumAmount() { return 150; }

  // ---- StoreListener ----
  void OnInitialized(StoreController& controller, StoreExtensionProvider& extensions) override;
  void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) override;
  PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) override;
  void OnPurchaseFailed(const StoreProduct& product,
                        const PurchaseFailureDescription& failure) override;

  // ---- engine hooks ----
  void Awake() override;
  // Credits held purchases once the game can save them; confirms credited ones once saved.
  void Update() override;
  void OnDestroy() override;

 private:
  std::string getDefLocalizedPrice(const std::string& inAppId) const;
  void OnDeferred(const StoreProduct& product);
  // True once the game's record is loaded and a save would be written.
  bool CanCreditNow() const;
  // The crystal shop's crediting, without its navigation; records the purchase as paid.
  void CreditUnclaimed(const StoreProduct& product);
  // Complete when a save recording the purchase as paid is on disk (or the purchase has no
  // usable id); otherwise Pending, and Update confirms it once such a save is written.
  PurchaseProcessingResult ConfirmWhenSaved(const StoreProduct& product);

  std::vector<StoreProduct> m_products;
  onPurchase m_purchaseCallback;
  StoreController* m_Controller = nullptr;
  AppleExtensions* m_AppleExtensions = nullptr;
  bool m_PurchaseInProgress = false;
  bool m_isInitialized = false;
  // Paid purchases without a callback, answered Pending until the game can save them.
  std::vector<StoreProduct> m_unclaimed;
  // Credited purchases answered Pending until a save recording them is on disk.
  std::vector<StoreProduct> m_toConfirm;
};

}  // namespace game
