/*
 * Builds the product list handed to the store, searching it linearly before each append, so ids
 * stay unique in first-added order.
 */
#include "game/services/in_app_store_port.h"

#include <algorithm>

namespace game {

void ConfigurationBuilder::AddProduct(const std::string& id, ProductType type) {
  auto it = std::find_if(products_.begin(), products_.end(),
                         [&](const StoreProductDefinition& p) { return p.id == id; });
  if (it != products_.end())
    it->type = type;
  else
    products_.push_back({id, type});
}

}  // namespace game
