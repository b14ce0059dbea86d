/*
 * Carries out one store command for the automation driver and answers with the store's state.
 * StoreCommand reads the action, checks its fields, and then completes the pending purchase, sets
 * or clears an initialisation failure, delivers a product or, for "state", does nothing more. The
 * checks run before the call that makes the change, so a command answered by Fail has changed
 * nothing. Accepted actions meet at StoreState, which therefore reads the store after the change.
 */
#include "app/automation_store.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/services/in_app_store_port.h"
#include "platform/store/store_types.h"

namespace app {
namespace {

using nlohmann::json;

json Fail(const std::string& error) {
  return json{{"ok", false}, {"error", error}};
}

// The text field `field`, or false with `error`.
bool Text(const json& c, const char* field, std::string& out, std::string& error) {
  // A missing field and one of another type give the same error. An empty string passes, and out
  // stays untouched on failure.
  auto it = c.find(field);
  if (it == c.end() || !it->is_string()) {
    error = std::string("'") + field + "' should be a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// What the store sells: the products it reported once initialised, else its own catalog.
std::vector<std::string> SoldIds(GameApp& game) {
  std::vector<std::string> ids;
  platform::StoreService& store = game.services().store();
  // An initialised store that reports no products gives an empty list; the catalog is not a
  // fallback for that case.
  if (store.IsInitialized()) {
    for (const platform::StoreProduct& p : store.Products()) ids.push_back(p.id);
  } else if (auto* port = game.engine().FindSys<game::InAppStorePort>()) {
    for (const game::StoreProductDefinition& d : port->DefaultCatalog()) ids.push_back(d.id);
  }
  return ids;
}

// The full store id of `name` (a full id, or the short name after the game's prefix); empty when
// the store does not sell it.
std::string ProductId(GameApp& game, const std::string& name) {
  const std::vector<std::string> ids = SoldIds(game);
  // The name as given is tried before the prefixed form, so a full id is found unchanged. The
  // match is exact and case-sensitive.
  for (const std::string& candidate : {name, std::string(platform::kProductIdPrefix) + name})
    if (std::find(ids.begin(), ids.end(), candidate) != ids.end()) return candidate;
  return {};
}

json StoreState(GameApp& game) {
  platform::StoreService& store = game.services().store();
  json a{{"ok", true}};
  a["initialized"] = store.IsInitialized();
  a["initializing"] = store.IsInitializing();
  const auto failure = store.initializationFailure();
  // json() is null, so the key is present even when there is no failure.
  a["initFailure"] = failure ? json(platform::InitializationFailureReasonName(*failure)) : json();
  if (auto p = store.Pending())
    a["pending"] = json{{"product", p->productId},
                        {"title", p->title},
                        {"price", p->priceString},
                        {"seconds", p->secondsPending}};
  else
    a["pending"] = nullptr;
  json unconfirmed = json::array();
  for (const platform::LedgerEntry& e : store.Unconfirmed()) unconfirmed.push_back(e.productId);
  a["unconfirmed"] = unconfirmed;
  return a;
}

}  // namespace

json StoreCommand(GameApp& game, const json& c) {
  std::string action, error;
  if (!Text(c, "action", action, error)) return Fail(error);
  platform::StoreService& store = game.services().store();
  if (action == "complete") {
    std::string outcome;
    if (!Text(c, "outcome", outcome, error)) return Fail(error);
    platform::PurchaseOutcome parsed;
    // The outcome is parsed before looking for a pending purchase, so a misspelt outcome is
    // reported even when nothing is pending.
    if (!platform::ParsePurchaseOutcome(outcome, parsed))
      return Fail("unknown outcome '" + outcome +
                  "' (Success or a purchase failure reason such as UserCancelled)");
    if (!store.Pending()) return Fail("no purchase is pending");
    store.CompletePending(parsed);
  } else if (action == "failInit") {
    auto it = c.find("reason");
    // A missing reason is an error while an explicit null clears the failure, so leaving the field
    // out cannot clear it by accident.
    if (it == c.end()) return Fail("'reason' is required (a reason name, or null to clear)");
    if (it->is_null()) {
      game.SetStoreInitFailure(std::nullopt);
    } else {
      platform::InitializationFailureReason reason;
      if (!it->is_string() ||
          !platform::ParseInitializationFailureReason(it->get<std::string>(), reason))
        return Fail(
            "'reason' must be PurchasingUnavailable, NoProductsAvailable, AppNotKnown or null");
      game.SetStoreInitFailure(reason);
    }
  } else if (action == "deliver") {
    std::string name;
    if (!Text(c, "product", name, error)) return Fail(error);
    const std::string id = ProductId(game, name);
    if (id.empty()) return Fail("the store sells no product '" + name + "'");
    store.DeliverPurchase(id);
  } else if (action != "state") {
    return Fail("'action' must be complete, failInit, deliver or state");
  }
  return StoreState(game);
}

}  // namespace app
