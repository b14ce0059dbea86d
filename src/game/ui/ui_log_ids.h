// The user interface's log ids, one enum per subsystem (see LogId in engine/log.h). The names are
// stable: a test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace game {

enum class WindowsLog { GetWindowNotFound, ShowWindowNotFound, CloseWindowNotFound };
enum class ShopLog {
  ClickBuy,
  ClickBuyForCrystals,
  ClickBuyForAd,
  NoRocketList,
  NoRowTemplate,
  RowTemplateNotAShopItem
};
enum class BoostersShopLog {
  Description,
  NoCatalogEntry,
  NoBoosterList,
  NoRowTemplate,
  PurchaseBooster,
  AtLastFinitePrice
};
enum class CrystalsShopLog { NoStoreManager, Purchase };
enum class RocketWindowsLog {
  NewRocketUnknown,
  PreviewWithoutManager,
  PreviewWithoutModel,
  UpgradeRocketUnknown,
  UpgradeLevel
};
enum class RateMeLog { UrlRefused, NoUrlHandler, SystemRefused };
enum class SafeAreaLog { NoAdManager, NoCanvas, ScreenUnusable };

constexpr eng::LogId ToLogId(WindowsLog e) {
  constexpr std::string_view names[] = {"UI_CONTROLLER.GET_WINDOW_NOT_FOUND",
                                        "UI_CONTROLLER.SHOW_WINDOW_NOT_FOUND",
                                        "UI_CONTROLLER.CLOSE_WINDOW_NOT_FOUND"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(ShopLog e) {
  constexpr std::string_view names[] = {
      "SHOP.CLICK_BUY",      "SHOP.CLICK_BUY_FOR_CRYSTALS", "SHOP.CLICK_BUY_FOR_AD",
      "SHOP.NO_ROCKET_LIST", "SHOP.NO_ROW_TEMPLATE",        "SHOP.ROW_TEMPLATE_NOT_A_SHOP_ITEM"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(BoostersShopLog e) {
  constexpr std::string_view names[] = {
      "BOOSTERS_SHOP.DESCRIPTION",      "BOOSTERS_SHOP.NO_CATALOG_ENTRY",
      "BOOSTERS_SHOP.NO_BOOSTER_LIST",  "BOOSTERS_SHOP.NO_ROW_TEMPLATE",
      "BOOSTERS_SHOP.PURCHASE_BOOSTER", "BOOSTERS_SHOP.AT_LAST_FINITE_PRICE"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(CrystalsShopLog e) {
  constexpr std::string_view names[] = {"CRYSTALS_SHOP.NO_STORE_MANAGER", "CRYSTALS_SHOP.PURCHASE"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(RocketWindowsLog e) {
  constexpr std::string_view names[] = {
      "ROCKET_WINDOWS.NEW_ROCKET_UNKNOWN", "ROCKET_WINDOWS.PREVIEW_WITHOUT_MANAGER",
      "ROCKET_WINDOWS.PREVIEW_WITHOUT_MODEL", "ROCKET_WINDOWS.UPGRADE_ROCKET_UNKNOWN",
      "ROCKET_WINDOWS.UPGRADE_LEVEL"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(RateMeLog e) {
  constexpr std::string_view names[] = {"RATE_ME.URL_REFUSED", "RATE_ME.NO_URL_HANDLER",
                                        "RATE_ME.SYSTEM_REFUSED"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(SafeAreaLog e) {
  constexpr std::string_view names[] = {"SAFE_AREA.NO_AD_MANAGER", "SAFE_AREA.NO_CANVAS",
                                        "SAFE_AREA.SCREEN_UNUSABLE"};
  return eng::LogId{names[static_cast<int>(e)]};
}

}  // namespace game
