// The simulated store's own catalog: what it sells and how it describes each product, as the
// "storeCatalog" list of a data resource gives it.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/store/store_types.h"

namespace platform {

// One product as the store sells it (given to the service at initialisation).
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

}  // namespace platform
