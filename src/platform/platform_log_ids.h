// The platform services' log ids, one enum per subsystem (see LogId in engine/log.h). The names are
// stable: a test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace platform {

enum class AdsSdkLog {
  InitializeWithoutKey,
  EmptyUnitId,
  WrongFormat,
  EndShowingWithoutAdvert,
  ClickWithoutAdvert,
  BannerBeforeInitialisation,
  BannerNeverCreated,
  SimulationValueRefused,
  SimulationNotAnObject,
  FillRateRefused,
  SeedRefused,
  SimulationKeyUnknown
};
enum class AnalyticsServiceLog { NoDataDirectory, EventWithoutName, WritingAgain, CannotWrite };
enum class UrlLog { Refused, Opening, SystemCouldNotOpen, NoWindowSupport };
enum class RendererLog {
  FramebufferIncomplete,
  ShaderDidNotCompile,
  ProgramDidNotLink,
  GlError,
  ScreenshotEmpty,
  ScreenshotCannotOpen,
  ScreenshotWriteFailed,
  OpenGlTooOld,
  OverlaysUnavailable,
  NoFont,
  OpenGlVersion,
  DrawsIntoWindow,
  DrawsOffScreen,
  FrameEngineGone,
  NoFrameToRead
};
enum class FrontendLog { Paused, Resumed, PacingFrames };
enum class WebLog { NoWebGl2, CanvasMade, ContextLost, ContextRestored, RendererNotRemade };
enum class SoundDeviceLog {
  NoSoundDevice,
  DeviceOpened,
  ClipRefused,
  ClipDataRefused,
  OutOfSources,
  ClipNotLoaded,
  SoundSetUnreadable,
  SoundSetNotJson,
  ClipsMade
};
enum class TextLog { CannotOpenFont, NotATrueTypeFont, BoldFontUnusable, NotUtf8 };
enum class OverlayLog { AdvertClosed, PurchaseConfirmed, PurchaseCancelled };
enum class WindowLog {
  VideoFailed,
  Opened,
  ContextRetried,
  ContextFailed,
  FullscreenRefused,
  KeptSizeUnreadable,
  KeptSizeUnusable,
  SizeNotKept
};
enum class StoreServiceLog {
  LedgerEntryRefused,
  LedgerUnreadableKeptAside,
  LedgerUnreadableNotMoved,
  NotSavingOverUnreadable,
  LedgerSaveFailed,
  CatalogFieldNotAString,
  CatalogNotAnArray,
  CatalogEntryNotAnObject,
  CatalogEntryWithoutId,
  CatalogIdRepeated,
  CatalogTypeUnknown,
  CatalogPriceRefused,
  CatalogAvailableRefused,
  NoDataDirectory,
  InitializeTwice,
  ProductWithoutId,
  ProductRepeated,
  CompleteWithoutPending,
  DeliverWithoutId,
  DeliverUnknownProduct,
  PurchaseWithoutListener,
  ConfirmWithoutPurchase,
  ConfirmWithoutTransaction
};

constexpr eng::LogId ToLogId(AdsSdkLog e) {
  constexpr std::string_view names[] = {"ADS_SDK.INITIALIZE_WITHOUT_KEY",
                                        "ADS_SDK.EMPTY_UNIT_ID",
                                        "ADS_SDK.WRONG_FORMAT",
                                        "ADS_SDK.END_SHOWING_WITHOUT_ADVERT",
                                        "ADS_SDK.CLICK_WITHOUT_ADVERT",
                                        "ADS_SDK.BANNER_BEFORE_INITIALISATION",
                                        "ADS_SDK.BANNER_NEVER_CREATED",
                                        "ADS_SDK.SIMULATION_VALUE_REFUSED",
                                        "ADS_SDK.SIMULATION_NOT_AN_OBJECT",
                                        "ADS_SDK.FILL_RATE_REFUSED",
                                        "ADS_SDK.SEED_REFUSED",
                                        "ADS_SDK.SIMULATION_KEY_UNKNOWN"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(AnalyticsServiceLog e) {
  constexpr std::string_view names[] = {
      "ANALYTICS_SERVICE.NO_DATA_DIRECTORY", "ANALYTICS_SERVICE.EVENT_WITHOUT_NAME",
      "ANALYTICS_SERVICE.WRITING_AGAIN", "ANALYTICS_SERVICE.CANNOT_WRITE"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(UrlLog e) {
  constexpr std::string_view names[] = {"URL.REFUSED", "URL.OPENING", "URL.SYSTEM_COULD_NOT_OPEN",
                                        "URL.NO_WINDOW_SUPPORT"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(RendererLog e) {
  constexpr std::string_view names[] = {
      "RENDERER.FRAMEBUFFER_INCOMPLETE",  "RENDERER.SHADER_DID_NOT_COMPILE",
      "RENDERER.PROGRAM_DID_NOT_LINK",    "RENDERER.GL_ERROR",
      "RENDERER.SCREENSHOT_EMPTY",        "RENDERER.SCREENSHOT_CANNOT_OPEN",
      "RENDERER.SCREENSHOT_WRITE_FAILED", "RENDERER.OPEN_GL_TOO_OLD",
      "RENDERER.OVERLAYS_UNAVAILABLE",    "RENDERER.NO_FONT",
      "RENDERER.OPEN_GL_VERSION",         "RENDERER.DRAWS_INTO_WINDOW",
      "RENDERER.DRAWS_OFF_SCREEN",        "RENDERER.FRAME_ENGINE_GONE",
      "RENDERER.NO_FRAME_TO_READ"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(FrontendLog e) {
  constexpr std::string_view names[] = {"FRONTEND.PAUSED", "FRONTEND.RESUMED",
                                        "FRONTEND.PACING_FRAMES"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(WebLog e) {
  constexpr std::string_view names[] = {"WEB.NO_WEB_GL2", "WEB.CANVAS_MADE", "WEB.CONTEXT_LOST",
                                        "WEB.CONTEXT_RESTORED", "WEB.RENDERER_NOT_REMADE"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(SoundDeviceLog e) {
  constexpr std::string_view names[] = {
      "AUDIO.NO_SOUND_DEVICE",      "AUDIO.DEVICE_OPENED",      "AUDIO.CLIP_REFUSED",
      "AUDIO.CLIP_DATA_REFUSED",    "AUDIO.OUT_OF_SOURCES",     "AUDIO.CLIP_NOT_LOADED",
      "AUDIO.SOUND_SET_UNREADABLE", "AUDIO.SOUND_SET_NOT_JSON", "AUDIO.CLIPS_MADE"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(TextLog e) {
  constexpr std::string_view names[] = {"TEXT.CANNOT_OPEN_FONT", "TEXT.NOT_A_TRUE_TYPE_FONT",
                                        "TEXT.BOLD_FONT_UNUSABLE", "TEXT.NOT_UTF8"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(OverlayLog e) {
  constexpr std::string_view names[] = {"OVERLAY.ADVERT_CLOSED", "OVERLAY.PURCHASE_CONFIRMED",
                                        "OVERLAY.PURCHASE_CANCELLED"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(WindowLog e) {
  constexpr std::string_view names[] = {"WINDOW.VIDEO_FAILED",       "WINDOW.OPENED",
                                        "WINDOW.CONTEXT_RETRIED",    "WINDOW.CONTEXT_FAILED",
                                        "WINDOW.FULLSCREEN_REFUSED", "WINDOW.KEPT_SIZE_UNREADABLE",
                                        "WINDOW.KEPT_SIZE_UNUSABLE", "WINDOW.SIZE_NOT_KEPT"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(StoreServiceLog e) {
  constexpr std::string_view names[] = {"STORE_SERVICE.LEDGER_ENTRY_REFUSED",
                                        "STORE_SERVICE.LEDGER_UNREADABLE_KEPT_ASIDE",
                                        "STORE_SERVICE.LEDGER_UNREADABLE_NOT_MOVED",
                                        "STORE_SERVICE.NOT_SAVING_OVER_UNREADABLE",
                                        "STORE_SERVICE.LEDGER_SAVE_FAILED",
                                        "STORE_SERVICE.CATALOG_FIELD_NOT_A_STRING",
                                        "STORE_SERVICE.CATALOG_NOT_AN_ARRAY",
                                        "STORE_SERVICE.CATALOG_ENTRY_NOT_AN_OBJECT",
                                        "STORE_SERVICE.CATALOG_ENTRY_WITHOUT_ID",
                                        "STORE_SERVICE.CATALOG_ID_REPEATED",
                                        "STORE_SERVICE.CATALOG_TYPE_UNKNOWN",
                                        "STORE_SERVICE.CATALOG_PRICE_REFUSED",
                                        "STORE_SERVICE.CATALOG_AVAILABLE_REFUSED",
                                        "STORE_SERVICE.NO_DATA_DIRECTORY",
                                        "STORE_SERVICE.INITIALIZE_TWICE",
                                        "STORE_SERVICE.PRODUCT_WITHOUT_ID",
                                        "STORE_SERVICE.PRODUCT_REPEATED",
                                        "STORE_SERVICE.COMPLETE_WITHOUT_PENDING",
                                        "STORE_SERVICE.DELIVER_WITHOUT_ID",
                                        "STORE_SERVICE.DELIVER_UNKNOWN_PRODUCT",
                                        "STORE_SERVICE.PURCHASE_WITHOUT_LISTENER",
                                        "STORE_SERVICE.CONFIRM_WITHOUT_PURCHASE",
                                        "STORE_SERVICE.CONFIRM_WITHOUT_TRANSACTION"};
  return eng::LogId{names[static_cast<int>(e)]};
}

}  // namespace platform
