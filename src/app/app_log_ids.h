// The app's log ids, one enum per subsystem (see LogId in engine/log.h). The names are stable: a
// test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace app {

#define TB_APP_LOG_IDS(X)                                   \
  X(DataDirLocked, "APP.DATA_DIR_LOCKED")                   \
  X(CannotCreateDataDir, "APP.CANNOT_CREATE_DATA_DIR")      \
  X(NowNotATime, "APP.NOW_NOT_A_TIME")                      \
  X(NowOutOfRange, "APP.NOW_OUT_OF_RANGE")                  \
  X(ScreenshotIgnored, "APP.SCREENSHOT_IGNORED")            \
  X(OffscreenDriver, "APP.OFFSCREEN_DRIVER")                \
  X(ScreenshotWritten, "APP.SCREENSHOT_WRITTEN")            \
  X(ScreenshotFailed, "APP.SCREENSHOT_FAILED")              \
  X(PageGameQuit, "APP.PAGE_GAME_QUIT")                     \
  X(PageGameCouldNotStart, "APP.PAGE_GAME_COULD_NOT_START") \
  X(PageGameRuns, "APP.PAGE_GAME_RUNS")                     \
  X(SeedNotANumber, "APP.SEED_NOT_A_NUMBER")
TB_LOG_IDS(AppLog, TB_APP_LOG_IDS)

#define TB_AUTOMATION_LOG_IDS(X) X(ScreenshotNotTaken, "AUTOMATION.SCREENSHOT_NOT_TAKEN")
TB_LOG_IDS(AutomationLog, TB_AUTOMATION_LOG_IDS)

#define TB_STORE_ADAPTER_LOG_IDS(X)                          \
  X(CatalogUnreadable, "STORE_ADAPTER.CATALOG_UNREADABLE")   \
  X(ProductNotInStore, "STORE_ADAPTER.PRODUCT_NOT_IN_STORE") \
  X(ProductTypeDiffers, "STORE_ADAPTER.PRODUCT_TYPE_DIFFERS")
TB_LOG_IDS(StoreAdapterLog, TB_STORE_ADAPTER_LOG_IDS)

}  // namespace app
