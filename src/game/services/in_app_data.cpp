/*
 * Reads the products for sale from a JSON resource and turns them into a checked list. The Read
 * overloads parse the raw entries; LoadInAppsData then goes through them in file order, dropping,
 * correcting or merely warning about each.
 */
#include "game/services/in_app_data.h"

#include <set>

#include "engine/log.h"
#include "engine/resources.h"
#include "game/services/in_app_manager.h"
#include "game/services/services_log_ids.h"

namespace game {

namespace {

constexpr const char* kTag = "IN APP DATA: ";

void ReadProductType(const eng::JsonReader& r, InAppData& out) {
  if (!r.Has("m_productType")) return;
  const nlohmann::json& j = r.json()["m_productType"];
  // An unknown name falls through to the error at the end, as does a number outside the range.
  if (j.is_string() && ParseProductType(j.get<std::string>(), out.m_productType)) return;
  if (j.is_number_integer()) {
    const auto v = j.get<long long>();
    // The range is tested before the cast, so 3 or -1 never becomes a ProductType.
    if (v >= 0 && v <= 2) {
      out.m_productType = static_cast<ProductType>(v);
      return;
    }
  }
  r.Error("m_productType",
          "should be \"Consumable\", \"NonConsumable\" or \"Subscription\" but is " + j.dump() +
              "; read as Consumable");
}

}  // namespace

bool Read(const eng::JsonReader& r, InAppData& out) {
  r.Field("id", out.id);
  ReadProductType(r, out);
  r.Field("defLocalizedPrice", out.defLocalizedPrice);
  r.Field("amount", out.amount);
  r.Field("name", out.name);
  r.Field("m_discount", out.m_discount);
  r.Field("icon", out.icon);
  r.Field("m_disableAd", out.m_disableAd);
  return true;
}

bool Read(const eng::JsonReader& r, InAppProducts& out) {
  r.Require("inAppsData", out.inAppsData);
  return true;
}

std::vector<InAppData> LoadInAppsData(eng::Engine& engine) {
  const InAppProducts* file =
      engine.Sys<eng::Resources>().Load<InAppProducts>(InAppProducts::kResourceName);
  if (!file) return {};
  const std::string prefix = InAppManager::getInAppPrefix();
  std::vector<InAppData> out;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < file->inAppsData.size(); ++i) {
    // A copy, because the loaded resource is const and the amount may be corrected below.
    InAppData data = file->inAppsData[i];
    // The index is the position in the file, so it still points at the right entry after earlier
    // ones were left out.
    const std::string where = "inAppsData[" + std::to_string(i) + "]";
    if (data.id.empty()) {
      eng::Log::Error(StoreLog::ProductWithoutId, kTag + where + " has no id; left out");
      continue;
    }
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "starts with" test.
    if (data.id.rfind(prefix, 0) != 0)
      eng::Log::Warning(StoreLog::ProductIdWithoutPrefix,
                        kTag + where + " id \"" + data.id + "\" does not start with \"" + prefix +
                            "\"; lookups by short name will not find it");
    if (!seen.insert(data.id).second)
      eng::Log::Warning(StoreLog::ProductIdRepeated, kTag + where + " repeats the id \"" + data.id +
                                                         "\"; lookups find the first one");
    if (data.amount < 0) {
      eng::Log::Error(StoreLog::ProductAmountNegative,
                      kTag + where + " (" + data.id + ") has the amount " +
                          std::to_string(data.amount) + "; read as 0");
      // Keeps a faulty entry from crediting a negative number of crystals.
      data.amount = 0;
    }
    out.push_back(std::move(data));
  }
  return out;
}

}  // namespace game
