/*
 * Turns a JSON array into the list of products the store sells, one entry at a time and in array
 * order. An entry is dropped when the list could not use it: not an object, no id, an id seen
 * before, or an unknown type. A bad value in another field costs only that field, which keeps its
 * default while the product stays. The problems found are logged with the entry's index, and none
 * of them stops the loop.
 */
#include "platform/store/store_catalog.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/log.h"
#include "platform/platform_log_ids.h"

namespace platform {
namespace {

// Reads an optional string field; a wrong type is logged and the default kept.
void ReadString(const nlohmann::json& entry, const char* key, const std::string& where,
                std::string& out) {
  // A missing key leaves `out` untouched and logs nothing, so callers put the default there
  // beforehand.
  auto it = entry.find(key);
  if (it == entry.end()) return;
  if (it->is_string())
    out = it->get<std::string>();
  else
    eng::Log::Error(
        StoreServiceLog::CatalogFieldNotAString,
        "STORE SERVICE: " + where + "." + key + " should be a string, got " + it->dump());
}

}  // namespace

std::vector<CatalogProduct> CatalogFromJson(const nlohmann::json& array) {
  std::vector<CatalogProduct> out;
  if (!array.is_array()) {
    eng::Log::Error(StoreServiceLog::CatalogNotAnArray,
                    "STORE SERVICE: the product catalog should be an array, got " + array.dump());
    return out;
  }
  std::set<std::string> seen;
  for (std::size_t i = 0; i < array.size(); ++i) {
    const nlohmann::json& entry = array[i];
    const std::string where = "catalog[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      eng::Log::Error(StoreServiceLog::CatalogEntryNotAnObject,
                      "STORE SERVICE: " + where + " should be an object; left out");
      continue;
    }
    CatalogProduct p;
    ReadString(entry, "id", where, p.id);
    if (p.id.empty()) {
      eng::Log::Error(StoreServiceLog::CatalogEntryWithoutId,
                      "STORE SERVICE: " + where + " has no id; left out");
      continue;
    }
    // The id is claimed before the type is checked, so of two entries sharing an id the later one
    // is left out even if the earlier is then refused for its type.
    if (!seen.insert(p.id).second) {
      eng::Log::Error(StoreServiceLog::CatalogIdRepeated,
                      "STORE SERVICE: " + where + " repeats the id " + p.id + "; left out");
      continue;
    }
    // Starting from the default's own name sends a missing or non-string type through the same
    // parse as a given one.
    std::string type = ProductTypeName(p.type);
    ReadString(entry, "type", where, type);
    if (!ParseProductType(type, p.type)) {
      eng::Log::Error(StoreServiceLog::CatalogTypeUnknown, "STORE SERVICE: " + where + " (" + p.id +
                                                               ") has the unknown type \"" + type +
                                                               "\"; left out");
      continue;
    }
    ReadString(entry, "price", where, p.localizedPriceString);
    ReadString(entry, "currency", where, p.isoCurrencyCode);
    ReadString(entry, "title", where, p.title);
    ReadString(entry, "description", where, p.description);
    // Integers count as numbers too, so 1 is read as 1.0, and 0 is accepted. A refused value such
    // as -1 or "0.99" in quotes leaves localizedPrice at 0.0.
    if (auto it = entry.find("priceValue"); it != entry.end()) {
      if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0.0)
        p.localizedPrice = it->get<double>();
      else
        eng::Log::Error(
            StoreServiceLog::CatalogPriceRefused,
            "STORE SERVICE: " + where + ".priceValue should be a number >= 0, got " + it->dump());
    }
    // Without a usable boolean the product stays for sale, so only an explicit false withdraws it.
    if (auto it = entry.find("available"); it != entry.end()) {
      if (it->is_boolean())
        p.availableToPurchase = it->get<bool>();
      else
        eng::Log::Error(
            StoreServiceLog::CatalogAvailableRefused,
            "STORE SERVICE: " + where + ".available should be true or false, got " + it->dump());
    }
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace platform
