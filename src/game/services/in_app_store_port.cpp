/*
 * Turns the store's product types and failure reasons into text, reads a type back from its name,
 * and gathers the products to register without duplicate ids.
 */
#include "game/services/in_app_store_port.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

// Indexed by the enumerator's value in both directions, so the order must follow StoreProductType:
// index 1 is NonConsumable.
constexpr std::array<const char*, 3> kTypeNames = {"Consumable", "NonConsumable", "Subscription"};

}  // namespace

const char* StoreProductTypeName(StoreProductType type) {
  const auto i = static_cast<std::size_t>(type);
  return i < kTypeNames.size() ? kTypeNames[i] : "Unknown";
}

// Matches the whole name, case included; an unknown name returns false and leaves `out` as it was.
bool ParseStoreProductType(std::string_view name, StoreProductType& out) {
  for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
    if (name == kTypeNames[i]) {
      out = static_cast<StoreProductType>(i);
      return true;
    }
  }
  return false;
}

const char* StorePurchaseFailureName(StorePurchaseFailure reason) {
  switch (reason) {
    case StorePurchaseFailure::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case StorePurchaseFailure::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case StorePurchaseFailure::ProductUnavailable:
      return "ProductUnavailable";
    case StorePurchaseFailure::SignatureInvalid:
      return "SignatureInvalid";
    case StorePurchaseFailure::UserCancelled:
      return "UserCancelled";
    case StorePurchaseFailure::PaymentDeclined:
      return "PaymentDeclined";
    case StorePurchaseFailure::DuplicateTransaction:
      return "DuplicateTransaction";
    case StorePurchaseFailure::Unknown:
      return "Unknown";
  }
  // Reached only by a value outside the enumerators; with no default in the switch, a compiler can
  // warn about a missing case.
  return "Unknown";
}

void ConfigurationBuilder::AddProduct(const std::string& id, StoreProductType type) {
  auto it = std::find_if(products_.begin(), products_.end(),
                         [&](const StoreProductDefinition& p) { return p.id == id; });
  if (it != products_.end())
    it->type = type;
  else
    products_.push_back({id, type});
}

}  // namespace game
