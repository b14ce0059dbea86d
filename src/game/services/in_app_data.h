// InAppData: one product for sale as the game describes it — crystals it gives, the price text to
// show while the store has none, its title, picture and discount badge, and whether it switches
// adverts off. (The two levels of a purchase receipt, Receipt and PayloadAndroid, are the store's
// value types: game/services/in_app_store_port.h.)
//
// The game's products are content: the "inAppsData" list of the resource "inapp_products"
// (data/inapp_products.json), which the scene gives to the in-app store manager. Reading it logs
// each bad entry under "IN APP DATA: " and never fails the game: an entry without an id is left
// out, a negative amount reads as 0, an unknown product type reads as consumable, an id without
// the store prefix or an id listed twice is kept with a warning (lookups take the first match).
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/json_reader.h"
#include "game/services/in_app_store_port.h"

namespace game {

struct InAppData {
  std::string id;  // "com.quillfernplay.tallowbeacon." + the product's short name
  ProductType m_productType = ProductType::Consumable;
  std::string defLocalizedPrice;  // shown when the store reports the price text "0"
  int amount = 0;                 // crystals credited by one purchase
  std::string name;
  std::string m_discount;  // badge text; empty = no badge
  std::string icon;        // sprite name
  bool m_disableAd = false;
};

// The resource file: the game's products in list order.
struct InAppProducts {
  static constexpr const char* kResourceName = "inapp_products";
  std::vector<InAppData> inAppsData;
};

// "m_productType" may be the type's name ("Consumable", "NonConsumable", "Subscription") or
// its number.
bool Read(const eng::JsonReader& r, InAppData& out);
bool Read(const eng::JsonReader& r, InAppProducts& out);

// The products of the resource "inapp_products", after the checks above; empty (with the
// resource system's error) when the resource is missing or malformed.
std::vector<InAppData> LoadInAppsData(eng::Engine& engine);

}  // namespace game
