// Value types of the simulated in-app purchase service: product types, the catalog the store
// sells, the products it reports, the failure reasons of initialisation and of purchases, the
// outcome automation gives a pending purchase, and the listener the game implements.
//
// Names of enum values are stable text (ProductTypeName gives the form the game logs:
// "Consumable", "NonConsumable", "Subscription"); the Parse functions accept exactly the names
// the Name functions give, so the automation driver and data files can spell them.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Every product id of the game starts with this.
inline constexpr std::string_view kProductIdPrefix = "com.quillfernplay.tallowbeacon.";

enum class ProductType { Consumable, NonConsumable, Subscription };
const char* ProductTypeName(ProductType type);
bool ParseProductType(std::string_view name, ProductType& out);

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
// "PurchasingUnavailable", "NoProductsAvailable", "AppNotKnown".
const char* InitializationFailureReasonName(InitializationFailureReason reason);
bool ParseInitializationFailureReason(std::string_view name, InitializationFailureReason& out);

enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown,
};
// The enumerator's name ("UserCancelled", ...).
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);
bool ParsePurchaseFailureReason(std::string_view name, PurchaseFailureReason& out);

// How automation (or the confirm / cancel sheet) ends a pending purchase.
struct PurchaseOutcome {
  bool success = true;
  PurchaseFailureReason reason = PurchaseFailureReason::Unknown;  // when !success

  static PurchaseOutcome Success() { return {}; }
  static PurchaseOutcome Failure(PurchaseFailureReason r) { return {false, r}; }
};
// "Success" or a PurchaseFailureReason name.
bool ParsePurchaseOutcome(std::string_view name, PurchaseOutcome& out);

// One product as the store sells it (the store's own catalog, given at initialisation).
struct CatalogProduct {
  std::string id;  // kProductIdPrefix + short name
  ProductType type = ProductType::Consumable;
  std::string localizedPriceString;  // e.g. "$0.99"
  double localizedPrice = 0.0;       // e.g. 0.99
  std::string isoCurrencyCode = "USD";
  std::string title;
  std::string description;
  bool availableToPurchase = true;  // false: listed, but the store refuses to sell it
};

// Reads a catalog from a JSON array of objects with the fields above ("id", "type", "price",
// "priceValue", "currency", "title", "description", "available"). Entries without an id, with an
// unknown type or a repeated id are logged ("STORE SERVICE: ...") and left out.
std::vector<CatalogProduct> CatalogFromJson(const nlohmann::json& array);

struct ProductMetadata {
  std::string localizedTitle;
  std::string localizedDescription;
  std::string isoCurrencyCode;
  double localizedPrice = 0.0;
  std::string localizedPriceString;
};

// A product as the initialised store reports it.
struct StoreProduct {
  std::string id;
  std::string storeSpecificId;
  ProductType type = ProductType::Consumable;
  bool enabled = true;
  bool availableToPurchase = false;
  ProductMetadata metadata;
  // Of the purchase being delivered (or the last one delivered); empty when none.
  std::string transactionId;
  std::string receipt;
  bool hasReceipt() const { return !receipt.empty(); }
};

struct PurchaseFailureDescription {
  std::string productId;
  PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
  std::string message;
};

enum class PurchaseProcessingResult {
  Complete,  // the game has credited it: the store forgets it
  Pending,   // the game will confirm later (StoreService::ConfirmPending)
};

// The game's side of the store. All calls come from StoreService::Pump on the main thread.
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

}  // namespace platform
