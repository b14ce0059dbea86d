/*
 * Turns the store's enums into stable text and back. Each Name function is a switch, and each
 * Parse function hands its value table and its Name function to one shared search, so a spelling
 * is written in a single place and the two directions cannot drift apart. A new enumerator needs
 * both a case in the switch and an entry in the table.
 */
#include "platform/store/store_types.h"

#include <cstddef>

namespace platform {
namespace {

// A value left out of its table would still print its name, but parsing that name would fail.
constexpr ProductType kProductTypes[] = {ProductType::Consumable, ProductType::NonConsumable,
                                         ProductType::Subscription};
constexpr InitializationFailureReason kInitReasons[] = {
    InitializationFailureReason::PurchasingUnavailable,
    InitializationFailureReason::NoProductsAvailable, InitializationFailureReason::AppNotKnown};
constexpr PurchaseFailureReason kPurchaseReasons[] = {
    PurchaseFailureReason::PurchasingUnavailable, PurchaseFailureReason::ExistingPurchasePending,
    PurchaseFailureReason::ProductUnavailable,    PurchaseFailureReason::SignatureInvalid,
    PurchaseFailureReason::UserCancelled,         PurchaseFailureReason::PaymentDeclined,
    PurchaseFailureReason::DuplicateTransaction,  PurchaseFailureReason::Unknown};

// Compares the text with the name of each listed value in turn. The match is exact, so
// "Consumable" parses while "consumable" and "0" do not. On failure `out` keeps what the caller
// had in it.
template <class E, std::size_t N, class NameFn>
bool ParseByName(std::string_view name, const E (&values)[N], NameFn nameOf, E& out) {
  for (E v : values) {
    if (name == nameOf(v)) {
      out = v;
      return true;
    }
  }
  return false;
}

}  // namespace

const char* ProductTypeName(ProductType type) {
  switch (type) {
    case ProductType::Consumable:
      return "Consumable";
    case ProductType::NonConsumable:
      return "NonConsumable";
    case ProductType::Subscription:
      return "Subscription";
  }
  // Reached by a number outside the enum, such as 7 cast to ProductType. The result is still a
  // valid name, so parsing it back gives Consumable and not the 7.
  return "Consumable";
}

bool ParseProductType(std::string_view name, ProductType& out) {
  return ParseByName(name, kProductTypes, ProductTypeName, out);
}

const char* InitializationFailureReasonName(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
      return "AppNotKnown";
  }
  return "PurchasingUnavailable";
}

bool ParseInitializationFailureReason(std::string_view name, InitializationFailureReason& out) {
  return ParseByName(name, kInitReasons, InitializationFailureReasonName, out);
}

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
      return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
      return "Unknown";
  }
  // An out-of-range reason reads the same as the real Unknown value.
  return "Unknown";
}

bool ParsePurchaseFailureReason(std::string_view name, PurchaseFailureReason& out) {
  return ParseByName(name, kPurchaseReasons, PurchaseFailureReasonName, out);
}

}  // namespace platform
