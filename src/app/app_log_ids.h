// The app's log ids, one enum per subsystem (see LogId in engine/log.h). The names are stable: a
// test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace app {

enum class AppLog {
  DataDirLocked,
  CannotCreateDataDir,
  NowNotATime,
  NowOutOfRange,
  ScreenshotIgnored,
  OffscreenDriver,
  ScreenshotWritten,
  ScreenshotFailed,
  PageGameQuit,
  PageGameCouldNotStart,
  PageGameRuns,
  SeedNotANumber
};
enum class AutomationLog { ScreenshotNotTaken };
enum class StoreAdapterLog { CatalogUnreadable, ProductNotInStore, ProductTypeDiffers };

constexpr eng::LogId ToLogId(AppLog e) {
  constexpr std::string_view names[] = {
      "APP.DATA_DIR_LOCKED",           "APP.CANNOT_CREATE_DATA_DIR", "APP.NOW_NOT_A_TIME",
      "APP.NOW_OUT_OF_RANGE",          "APP.SCREENSHOT_IGNORED",     "APP.OFFSCREEN_DRIVER",
      "APP.SCREENSHOT_WRITTEN",        "APP.SCREENSHOT_FAILED",      "APP.PAGE_GAME_QUIT",
      "APP.PAGE_GAME_COULD_NOT_START", "APP.PAGE_GAME_RUNS",         "APP.SEED_NOT_A_NUMBER"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(AutomationLog e) {
  constexpr std::string_view names[] = {"AUTOMATION.SCREENSHOT_NOT_TAKEN"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(StoreAdapterLog e) {
  constexpr std::string_view names[] = {"STORE_ADAPTER.CATALOG_UNREADABLE",
                                        "STORE_ADAPTER.PRODUCT_NOT_IN_STORE",
                                        "STORE_ADAPTER.PRODUCT_TYPE_DIFFERS"};
  return eng::LogId{names[static_cast<int>(e)]};
}

}  // namespace app
