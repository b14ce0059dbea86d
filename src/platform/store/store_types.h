// The in-app store's value types, written once: the simulated service (store_service.h) and the
// game's store port (game/services/in_app_store_port.h) both speak them, so a product, a failure
// or a receipt passes from one to the other as it is.
//
// Plain data and enums only: no service, no SDK, nothing that reaches a device. Names of enum
// values are stable text (ProductTypeName gives the form the game logs: "Consumable",
// "NonConsumable", "Subscription"); the Parse functions accept exactly the names the Name
// functions give, so the automation driver and data files can spell them.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Every product id of the game starts with this.
inline constexpr std::string_view kProductIdPrefix = "com.quillfernplay.tallowbeacon.";

// Numbered as data files may spell them (0, 1, 2).
enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };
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

struct ProductMetadata {
  std::string localizedTitle;
  std::string localizedDescription;
  std::string isoCurrencyCode;
  double localizedPrice = 0.0;
  std::string localizedPriceString;
};

// A product as the initialised store reports it.
struct StoreProduct {
  std::string id;  // the definition id
  std::string storeSpecificId;
  ProductType type = ProductType::Consumable;
  bool enabled = true;
  bool availableToPurchase = false;
  ProductMetadata metadata;
  // Of the purchase being delivered (or the last one delivered); empty when none. The receipt
  // carries the store's purchase token: hand it on, never log it.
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
  Complete,  // credited: the store forgets the purchase
  Pending,   // not credited yet: the store keeps it until the game confirms it
};

// The receipt text the store attaches to a purchase: a JSON object with these three fields.
struct Receipt {
  std::string Store;
  std::string TransactionID;
  std::string Payload;
  Receipt() = default;
  Receipt(std::string store, std::string transactionId, std::string payload)
      : Store(std::move(store)),
        TransactionID(std::move(transactionId)),
        Payload(std::move(payload)) {}
};

// Receipt::Payload on Google Play: itself a JSON object with these two fields.
struct PayloadAndroid {
  std::string json;
  std::string signature;
  PayloadAndroid() = default;
  PayloadAndroid(std::string jsonText, std::string signatureText)
      : json(std::move(jsonText)), signature(std::move(signatureText)) {}
};

}  // namespace platform
