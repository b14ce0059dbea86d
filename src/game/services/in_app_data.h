// InAppData: one product for sale as the game describes it — crystals it gives, the price text to
// show while the store has none, its title, picture and discount badge, and whether it switches
// adverts off — plus the two levels of a purchase receipt (Receipt, PayloadAndroid).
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
  StoreProductType m_productType = StoreProductType::Consumable;
  std::string defLocalizedPrice;  // shown when the store reports the price text "0"
  int amount = 0;                 // crystals credited by one purchase
  std::string name;
  std::string m_discount;  // badge text; empty = no badge
  std::string icon;        // sprite name
  bool m_disableAd = false;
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
