// The user interface's log ids, one enum per subsystem (see LogId in engine/log.h). The names are
// stable: a test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace game {

// Each list is a macro that takes another macro, X, and applies it to every pair of case name and
// text. The case name is what callers write, as in WindowsLog::GetWindowNotFound, and the text is
// the dotted name. Every line but the last needs its trailing backslash, so adding an entry at the
// end means continuing the line before it. A failed ShowWindow uses two of these cases:
// GetWindowNotFound first, then ShowWindowNotFound.
#define TB_WINDOWS_LOG_IDS(X)                                  \
  X(GetWindowNotFound, "UI_CONTROLLER.GET_WINDOW_NOT_FOUND")   \
  X(ShowWindowNotFound, "UI_CONTROLLER.SHOW_WINDOW_NOT_FOUND") \
  X(CloseWindowNotFound, "UI_CONTROLLER.CLOSE_WINDOW_NOT_FOUND")
// The list is passed by its bare name, which the preprocessor leaves unexpanded until it is given
// an argument. A case name has to be unique only within its own list: NoRowTemplate appears in
// both ShopLog and BoostersShopLog, and the prefixes SHOP and BOOSTERS_SHOP keep their texts
// apart.
TB_LOG_IDS(WindowsLog, TB_WINDOWS_LOG_IDS)

#define TB_SHOP_LOG_IDS(X)                              \
  X(ClickBuy, "SHOP.CLICK_BUY")                         \
  X(ClickBuyForCrystals, "SHOP.CLICK_BUY_FOR_CRYSTALS") \
  X(ClickBuyForAd, "SHOP.CLICK_BUY_FOR_AD")             \
  X(NoRocketList, "SHOP.NO_ROCKET_LIST")                \
  X(NoRowTemplate, "SHOP.NO_ROW_TEMPLATE")              \
  X(RowTemplateNotAShopItem, "SHOP.ROW_TEMPLATE_NOT_A_SHOP_ITEM")
TB_LOG_IDS(ShopLog, TB_SHOP_LOG_IDS)

#define TB_BOOSTERS_SHOP_LOG_IDS(X)                    \
  X(Description, "BOOSTERS_SHOP.DESCRIPTION")          \
  X(NoCatalogEntry, "BOOSTERS_SHOP.NO_CATALOG_ENTRY")  \
  X(NoBoosterList, "BOOSTERS_SHOP.NO_BOOSTER_LIST")    \
  X(NoRowTemplate, "BOOSTERS_SHOP.NO_ROW_TEMPLATE")    \
  X(PurchaseBooster, "BOOSTERS_SHOP.PURCHASE_BOOSTER") \
  X(AtLastFinitePrice, "BOOSTERS_SHOP.AT_LAST_FINITE_PRICE")
TB_LOG_IDS(BoostersShopLog, TB_BOOSTERS_SHOP_LOG_IDS)

#define TB_CRYSTALS_SHOP_LOG_IDS(X)                   \
  X(NoStoreManager, "CRYSTALS_SHOP.NO_STORE_MANAGER") \
  X(Purchase, "CRYSTALS_SHOP.PURCHASE")
TB_LOG_IDS(CrystalsShopLog, TB_CRYSTALS_SHOP_LOG_IDS)

#define TB_ROCKET_WINDOWS_LOG_IDS(X)                                 \
  X(NewRocketUnknown, "ROCKET_WINDOWS.NEW_ROCKET_UNKNOWN")           \
  X(PreviewWithoutManager, "ROCKET_WINDOWS.PREVIEW_WITHOUT_MANAGER") \
  X(PreviewWithoutModel, "ROCKET_WINDOWS.PREVIEW_WITHOUT_MODEL")     \
  X(UpgradeRocketUnknown, "ROCKET_WINDOWS.UPGRADE_ROCKET_UNKNOWN")   \
  X(UpgradeLevel, "ROCKET_WINDOWS.UPGRADE_LEVEL")
TB_LOG_IDS(RocketWindowsLog, TB_ROCKET_WINDOWS_LOG_IDS)

#define TB_RATE_ME_LOG_IDS(X)               \
  X(UrlRefused, "RATE_ME.URL_REFUSED")      \
  X(NoUrlHandler, "RATE_ME.NO_URL_HANDLER") \
  X(SystemRefused, "RATE_ME.SYSTEM_REFUSED")
TB_LOG_IDS(RateMeLog, TB_RATE_ME_LOG_IDS)

#define TB_SAFE_AREA_LOG_IDS(X)             \
  X(NoAdManager, "SAFE_AREA.NO_AD_MANAGER") \
  X(NoCanvas, "SAFE_AREA.NO_CANVAS")        \
  X(ScreenUnusable, "SAFE_AREA.SCREEN_UNUSABLE")
TB_LOG_IDS(SafeAreaLog, TB_SAFE_AREA_LOG_IDS)

}  // namespace game
