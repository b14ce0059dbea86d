/*
 * Connects the game to the platform's purchase service: it registers the products, starts
 * purchases, credits paid ones and tells the store when it may forget them. Awake starts the
 * set-up and OnInitialized delivers the controller that buying and confirming depend on. A paid
 * product reaches ProcessPurchase and goes to the waiting callback, is credited directly, or is
 * held in m_unclaimed. Credited purchases whose save is not yet on disk wait in m_toConfirm, and
 * Update works through both lists. The rule throughout is that a transaction is recorded as paid
 * before its crystals are given, and confirmed only after that record is saved.
 */
#include "game/services/in_app_manager.h"

#include <charconv>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/battlefield/castle_manager.h"
#include "game/core/currency.h"
#include "game/core/event_manager.h"
#include "game/core/game_controller.h"
#include "game/services/ad_manager.h"
#include "game/services/services_log_ids.h"

namespace game {

namespace {

// Platforms on which the store restores earlier transactions itself.
bool IsApplePlatform(const std::string& platform) {
  return platform == "iOS" || platform == "macOS" || platform == "tvOS";
}

// to_chars writes the shortest text that reads back as the same number, whatever the locale, so
// 0.99 gives "0.99". It adds no terminating zero, hence the string is built from the range.
std::string DecimalText(double value) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

// Callers tell apart only a cancelled purchase and an unavailable product; every other reason
// reaches them as UNKNOWN.
InAppManager::PURCHASE_ERROR CodeFor(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::UserCancelled:
      return InAppManager::PURCHASE_ERROR::CANCEL;
    case PurchaseFailureReason::ProductUnavailable:
      return InAppManager::PURCHASE_ERROR::PRODUCT_UNAVAILABLE;
    default:
      return InAppManager::PURCHASE_ERROR::UNKNOWN;
  }
}

}  // namespace

// ---------------------------------------------------------------- start-up

void InAppManager::Awake() {
  m_isInitialized = false;
  // With no service m_Controller is not set, so Update does nothing and beginPurchase gives up
  // after logging.
  InAppStorePort* store = engine().FindSys<InAppStorePort>();
  if (!store) {
    eng::Log::Warning(StoreLog::NoStoreService,
                      "InAppManager: no in-app purchase service; the store stays uninitialised");
    return;
  }
  ConfigurationBuilder builder;
  // The store's own catalogue goes in first, then the game's list, which must therefore be filled
  // before Awake runs.
  for (const StoreProductDefinition& p : store->DefaultCatalog()) builder.AddProduct(p.id, p.type);
  for (const InAppData& data : inAppsData) builder.AddProduct(data.id, data.m_productType);
  store->InitializePurchasing(*this, builder);
}

void InAppManager::OnDestroy() {
  // Purchases held for crediting stay unconfirmed in the store and come again next time.
  if (InAppStorePort* store = engine().FindSys<InAppStorePort>()) store->RemoveListener(*this);
  // The registered function captures this object, so it has to be withdrawn before the object goes
  // away.
  if (m_AppleExtensions) m_AppleExtensions->RegisterPurchaseDeferredListener(nullptr);
  m_Controller = nullptr;
  m_AppleExtensions = nullptr;
}

void InAppManager::OnInitialized(StoreController& controller, StoreExtensionProvider& extensions) {
  eng::Log::Info(StoreLog::Initialized, "InAppManager: OnInitialized");
  // Both pointers refer to objects owned elsewhere; they are kept until OnDestroy clears them.
  m_Controller = &controller;
  m_AppleExtensions = &extensions.GetAppleExtensions();
  m_AppleExtensions->RegisterPurchaseDeferredListener(
      [this](const StoreProduct& product) { OnDeferred(product); });

  const std::vector<StoreProduct> products = controller.products();
  eng::Log::Info("Available items:");
  for (const StoreProduct& p : products) {
    if (!p.availableToPurchase) continue;
    // The receipt is left out on purpose: it carries the store's purchase token.
    eng::Log::Info(p.metadata.localizedTitle + " - " + p.metadata.localizedDescription + " - " +
                   p.metadata.isoCurrencyCode + " - " + DecimalText(p.metadata.localizedPrice) +
                   " - " + p.metadata.localizedPriceString + " - " + p.transactionId);
  }
  // The price lookups read this copy, not the controller, so they show the prices as they were at
  // initialisation and find nothing before it.
  m_products = products;
  for (const StoreProduct& p : m_products) {
    eng::Log::Info("id: " + p.id + "\nstore-specific id: " + p.storeSpecificId +
                   "\ntype: " + ProductTypeName(p.type) +
                   "\nenabled: " + (p.enabled ? "enabled" : "disabled") + "\n");
  }
  m_isInitialized = true;
}

// Only logs. The controller pointer and the initialised flag are left as they were.
void InAppManager::OnInitializeFailed(InitializationFailureReason reason, const std::string&) {
  // The service's own message is not logged; the reason says what to look at.
  eng::Log::Info(StoreLog::InitializeFailed, "Billing failed to initialize!");
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
      eng::Log::Info(StoreLog::BillingDisabled, "Billing disabled!");
      break;
    case InitializationFailureReason::NoProductsAvailable:
      eng::Log::Info(StoreLog::NoProducts, "No products available for purchase!");
      break;
    case InitializationFailureReason::AppNotKnown:
      eng::Log::Error(StoreLog::AppNotKnown,
                      "Is your App correctly uploaded on the relevant publisher console?");
      break;
  }
}

// A deferred purchase is not paid yet, so nothing is credited here; that happens only if it later
// arrives in ProcessPurchase.
void InAppManager::OnDeferred(const StoreProduct& product) {
  eng::Log::Info(StoreLog::PurchaseDeferred, "Purchase deferred: " + product.id);
}

// ---------------------------------------------------------------- purchases

void InAppManager::beginPurchase(const std::string& productID, onPurchase callback) {
  // One purchase at a time: a second request is dropped without calling its callback, and the
  // callback of the purchase under way is kept.
  if (m_PurchaseInProgress) return;
  m_purchaseCallback = std::move(callback);
  // Set before the store is called, because an answer may arrive from within that call; set
  // afterwards, it could overwrite the reset made by the answer and block later purchases.
  m_PurchaseInProgress = true;
  if (m_Controller) {
    m_Controller->InitiatePurchase(productID);
  } else {
    eng::Log::Info(StoreLog::NoStoreController, "inapp controller is null");
    // Released again, since no answer will come to do it and later attempts would be refused.
    m_PurchaseInProgress = false;
  }
}

// Complete lets the store forget the purchase at once, while Pending keeps it open until
// ConfirmPendingPurchase is called from Update. A transaction already recorded as paid is dealt
// with first, so a repeated delivery never reaches the callback or the crediting code.
PurchaseProcessingResult InAppManager::ProcessPurchase(const StoreProduct& product) {
  eng::Log::Info(StoreLog::PurchaseOk, "Purchase OK: " + product.id);
  eng::Log::Info(StoreLog::TransactionId, "Transaction ID: " + product.transactionId);
  GameController* controller = GameController::Instance();
  if (controller && controller->IsInitialized() &&
      controller->IsTransactionPaid(product.transactionId)) {
    // Credited before and the store did not hear of it (the game stopped in between): it is
    // confirmed now, with nothing paid again. The purchase under way, if any, is not this one.
    eng::Log::Info(StoreLog::CreditedAlready,
                   "InAppManager: purchase " + product.transactionId + " of " + product.id +
                       " was credited already; it is confirmed without crediting it again");
    return ConfirmWhenSaved(product);
  }
  // Cleared before the callback runs, so that the callback can begin another purchase without
  // being turned away.
  m_PurchaseInProgress = false;
  if (m_purchaseCallback) {
    // Recorded as paid before the callback credits it, so the save the callback makes writes
    // the crystals and the record of their purchase together.
    if (controller) controller->RecordTransactionPaid(product.transactionId);
    // A copy: the callback may start the next purchase, which replaces the stored one.
    const onPurchase callback = m_purchaseCallback;
    callback(product.id, product.receipt, PURCHASE_ERROR::OK);
    return ConfirmWhenSaved(product);
  }
  // No callback is stored, for example when the store delivers a purchase left over from an
  // earlier run, so the manager does the crediting itself if the game is ready.
  if (CanCreditNow()) {
    CreditUnclaimed(product);
    return ConfirmWhenSaved(product);
  }
  eng::Log::Info(StoreLog::PurchaseHeld, "InAppManager: purchase " + product.transactionId +
                                             " of " + product.id +
                                             " is held until the game can save it");
  // Nothing is recorded or credited yet. Update takes the purchase from this list once
  // CanCreditNow allows it.
  m_unclaimed.push_back(product);
  return PurchaseProcessingResult::Pending;
}

PurchaseProcessingResult InAppManager::ConfirmWhenSaved(const StoreProduct& product) {
  // The store may forget a purchase only once its credit is on disk; until a save that says so
  // has been written, it stays unconfirmed and is confirmed from Update.
  GameController* controller = GameController::Instance();
  // Three cases need no waiting: there is no controller to ask, the id is one that
  // IsUsableTransactionId refuses, or the record is already on disk. In the remaining case the
  // product is queued for Update.
  if (!controller || !GameController::IsUsableTransactionId(product.transactionId) ||
      controller->IsTransactionPaidOnDisk(product.transactionId))
    return PurchaseProcessingResult::Complete;
  m_toConfirm.push_back(product);
  return PurchaseProcessingResult::Pending;
}

// Nothing is recorded as paid on this path. The callback gets the receipt here as well, so it must
// go by the error code to know whether anything was bought.
void InAppManager::OnPurchaseFailed(const StoreProduct& product,
                                    const PurchaseFailureDescription& failure) {
  eng::Log::Info(StoreLog::PurchaseFailed, "Purchase failed: " + product.id);
  eng::Log::Info(StoreLog::PurchaseFailureReason,
                 std::string(PurchaseFailureReasonName(failure.reason)) + ": " + failure.message);
  if (m_purchaseCallback) {
    const onPurchase callback = m_purchaseCallback;
    callback(product.id, product.receipt, CodeFor(failure.reason));
  }
  m_PurchaseInProgress = false;
}

// Makes no store call on any platform. It stores the callback, and a purchase that arrives later
// through ProcessPurchase is then handed to it.
void InAppManager::RestorePurchases(onPurchase callback) {
  m_purchaseCallback = std::move(callback);
  eng::Log::Info(StoreLog::RestorePurchases, "InAppManager:restore purchases");
  const std::string& platform = engine().app.platform;
  if (IsApplePlatform(platform)) {
    eng::Log::Info(StoreLog::RestorePurchasesApple, "InAppManager:restore purchases2");
    return;
  }
  eng::Log::Warning(StoreLog::RestoreNotSupported,
                    platform + ": the restore button is not supported on this platform.");
}

// ---------------------------------------------------------------- purchases nobody waits for

bool InAppManager::CanCreditNow() const {
  // The controller saves nothing before its record is loaded (its first frame) and the first
  // castle stands; crediting earlier would be overwritten by the load or never written.
  GameController* controller = GameController::Instance();
  if (!controller || !controller->IsInitialized()) return false;
  CastleManager* castles = controller->GetCastleManager();
  return castles && castles->GetCastle();
}

// May be called only when CanCreditNow is true, as the controller is used without a null check.
// The paid record and the new balance are both set before the save at the end, so that one save
// holds them together.
void InAppManager::CreditUnclaimed(const StoreProduct& product) {
  GameController* controller = GameController::Instance();
  const std::string& productId = product.id;
  // An id that is not in the game's list gives 0: the transaction is still recorded and saved, but
  // no crystals are added.
  const int amount = getInAppAmount(productId);
  eng::Log::Info(StoreLog::PaidWithoutWaiting, "InAppManager: " + productId +
                                                   " was paid with no purchase waiting; " +
                                                   std::to_string(amount) + " crystals credited");
  controller->RecordTransactionPaid(product.transactionId);
  controller->SetCrystals(AddCrystals(controller->Crystals(), amount));
  EventManager::TriggerEvent(GameEvent::PURCHASE_SUCCESS, EventArgs{});
  const InAppData* data = getInAppData(productId);
  if (data && data->m_disableAd) {
    if (AdManager* ads = AdManager::Instance())
      ads->SetDisableNonRewardedAd(true);
    else
      eng::Log::Error(StoreLog::NoAdManagerForNoAds,
                      "InAppManager: no ad manager to switch adverts off for " + productId);
  }
  // Saving comes last so that everything changed above is in the state being written.
  controller->Save();
}

// Runs in two steps: first it confirms credited purchases whose save has reached the disk, then it
// credits held ones. Both need the store controller, so nothing happens before OnInitialized.
void InAppManager::Update() {
  if (!m_Controller) return;
  if (!m_toConfirm.empty()) {
    GameController* controller = GameController::Instance();
    // The list is emptied before the loop, so entries can be put back while it runs. With A and B
    // waiting and only A on disk, A is confirmed and B returns to the list for the next frame.
    std::vector<StoreProduct> waiting = std::exchange(m_toConfirm, {});
    for (StoreProduct& product : waiting) {
      if (controller && !controller->IsTransactionPaidOnDisk(product.transactionId)) {
        m_toConfirm.push_back(std::move(product));  // no save has reached the disk yet
        continue;
      }
      m_Controller->ConfirmPendingPurchase(product);
    }
  }
  if (m_unclaimed.empty() || !CanCreditNow()) return;
  // Taken out as a whole first, because crediting triggers an event whose listeners may lead to
  // another purchase being held; the loop's own list stays unchanged.
  const std::vector<StoreProduct> held = std::exchange(m_unclaimed, {});
  GameController* controller = GameController::Instance();
  for (const StoreProduct& product : held) {
    // ProcessPurchase cannot consult the record while the controller is uninitialised, so a held
    // purchase may turn out to be paid already and must be checked before it is credited.
    if (controller->IsTransactionPaid(product.transactionId)) {
      eng::Log::Info(StoreLog::PurchaseCredited,
                     "InAppManager: purchase " + product.transactionId + " of " + product.id +
                         " was credited already; it is confirmed without crediting it again");
    } else {
      CreditUnclaimed(product);
    }
    // Confirmed only once the save that records it is on disk, so a stop in between brings the
    // purchase again, and the record then says it was paid.
    if (ConfirmWhenSaved(product) == PurchaseProcessingResult::Complete)
      m_Controller->ConfirmPendingPurchase(product);
  }
}

// ---------------------------------------------------------------- lookups

std::map<std::string, std::string> InAppManager::getPrices() const {
  // Keyed by the full product id; if an id occurs twice, the later entry's price wins.
  std::map<std::string, std::string> prices;
  for (const StoreProduct& p : m_products) prices[p.id] = p.metadata.localizedPriceString;
  return prices;
}

// Returns an empty text for an unknown id and for every id before the store is initialised.
std::string InAppManager::getProductPrice(const std::string& productID) const {
  for (const StoreProduct& p : m_products)
    if (p.id == productID) return p.metadata.localizedPriceString;
  return "";
}

std::string InAppManager::getLocalizedPrice(const std::string& inAppId) const {
  // Handled before the price lookup because "restore" labels a button and needs no product of that
  // name.
  if (inAppId == "restore") return "RESTORE";
  const std::map<std::string, std::string> prices = getPrices();
  auto it = prices.find(inAppId);
  if (it == prices.end()) return "";
  // A store price of exactly "0" is replaced by the game's own text; any other text, such as
  // "1.99", is returned as it is.
  return it->second == "0" ? getDefLocalizedPrice(inAppId) : it->second;
}

std::string InAppManager::getDefLocalizedPrice(const std::string& inAppId) const {
  for (const InAppData& data : inAppsData)
    if (data.id == inAppId) return data.defLocalizedPrice;
  // Fallback for an id the game does not list, so a price text is still shown.
  return "0.99 USD";
}

// Compares the whole id, so a short name without the prefix gives 0, unlike in getInAppData.
int InAppManager::getInAppAmount(const std::string& inAppId) const {
  for (const InAppData& data : inAppsData)
    if (data.id == inAppId) return data.amount;
  return 0;
}

// Accepts the short name or the full id: "pack1" is searched as the prefix followed by "pack1".
// The pointer leads into inAppsData and is valid only while that list is unchanged; null means no
// such product.
const InAppData* InAppManager::getInAppData(const std::string& inAppId) const {
  const std::string prefix = getInAppPrefix();
  const std::string id = inAppId.rfind(prefix, 0) == 0 ? inAppId : prefix + inAppId;
  for (const InAppData& data : inAppsData)
    if (data.id == id) return &data;
  return nullptr;
}

}  // namespace game
