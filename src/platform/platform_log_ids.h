// The platform services' log ids, one enum per subsystem (see LogId in engine/log.h). The names are
// stable: a test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace platform {

// Each row pairs an identifier used in code with the text of its id. The list takes X as a
// parameter, so whoever expands it decides what a row turns into, and identifier and text stay
// together in one place. Each row but the last ends in a backslash: a row added at the end needs
// one put on the row before it. A // comment inside the list would swallow the rows after it,
// because lines are joined before comments are removed. The text is typed by hand, not derived
// from the enum's name: the rows of SoundDeviceLog, for example, start with "AUDIO.".
#define TB_ADS_SDK_LOG_IDS(X)                                           \
  X(InitializeWithoutKey, "ADS_SDK.INITIALIZE_WITHOUT_KEY")             \
  X(EmptyUnitId, "ADS_SDK.EMPTY_UNIT_ID")                               \
  X(WrongFormat, "ADS_SDK.WRONG_FORMAT")                                \
  X(EndShowingWithoutAdvert, "ADS_SDK.END_SHOWING_WITHOUT_ADVERT")      \
  X(ClickWithoutAdvert, "ADS_SDK.CLICK_WITHOUT_ADVERT")                 \
  X(BannerBeforeInitialisation, "ADS_SDK.BANNER_BEFORE_INITIALISATION") \
  X(BannerNeverCreated, "ADS_SDK.BANNER_NEVER_CREATED")                 \
  X(SimulationValueRefused, "ADS_SDK.SIMULATION_VALUE_REFUSED")         \
  X(SimulationNotAnObject, "ADS_SDK.SIMULATION_NOT_AN_OBJECT")          \
  X(FillRateRefused, "ADS_SDK.FILL_RATE_REFUSED")                       \
  X(SeedRefused, "ADS_SDK.SEED_REFUSED")                                \
  X(SimulationKeyUnknown, "ADS_SDK.SIMULATION_KEY_UNKNOWN")
// The list is passed by name, without arguments, so it is not expanded here and TB_LOG_IDS from
// engine/log.h can apply it to a macro of its own. The #define has to come before this line. Code
// then names an id through its group, as in UrlLog::Refused, so an identifier has to be unique
// only within its list: NoDataDirectory stands in both the analytics and the store lists, and the
// prefix keeps the two texts apart. The list macros themselves ignore the namespace and stay
// defined in every file that includes this header, so each needs a name of its own.
TB_LOG_IDS(AdsSdkLog, TB_ADS_SDK_LOG_IDS)

#define TB_ANALYTICS_SERVICE_LOG_IDS(X)                       \
  X(NoDataDirectory, "ANALYTICS_SERVICE.NO_DATA_DIRECTORY")   \
  X(EventWithoutName, "ANALYTICS_SERVICE.EVENT_WITHOUT_NAME") \
  X(WritingAgain, "ANALYTICS_SERVICE.WRITING_AGAIN")          \
  X(CannotWrite, "ANALYTICS_SERVICE.CANNOT_WRITE")
TB_LOG_IDS(AnalyticsServiceLog, TB_ANALYTICS_SERVICE_LOG_IDS)

#define TB_URL_LOG_IDS(X)                            \
  X(Refused, "URL.REFUSED")                          \
  X(Opening, "URL.OPENING")                          \
  X(SystemCouldNotOpen, "URL.SYSTEM_COULD_NOT_OPEN") \
  X(NoWindowSupport, "URL.NO_WINDOW_SUPPORT")
TB_LOG_IDS(UrlLog, TB_URL_LOG_IDS)

#define TB_RENDERER_LOG_IDS(X)                                 \
  X(FramebufferIncomplete, "RENDERER.FRAMEBUFFER_INCOMPLETE")  \
  X(ShaderDidNotCompile, "RENDERER.SHADER_DID_NOT_COMPILE")    \
  X(ProgramDidNotLink, "RENDERER.PROGRAM_DID_NOT_LINK")        \
  X(GlError, "RENDERER.GL_ERROR")                              \
  X(ScreenshotEmpty, "RENDERER.SCREENSHOT_EMPTY")              \
  X(ScreenshotCannotOpen, "RENDERER.SCREENSHOT_CANNOT_OPEN")   \
  X(ScreenshotWriteFailed, "RENDERER.SCREENSHOT_WRITE_FAILED") \
  X(OpenGlTooOld, "RENDERER.OPEN_GL_TOO_OLD")                  \
  X(OverlaysUnavailable, "RENDERER.OVERLAYS_UNAVAILABLE")      \
  X(NoFont, "RENDERER.NO_FONT")                                \
  X(OpenGlVersion, "RENDERER.OPEN_GL_VERSION")                 \
  X(DrawsIntoWindow, "RENDERER.DRAWS_INTO_WINDOW")             \
  X(DrawsOffScreen, "RENDERER.DRAWS_OFF_SCREEN")               \
  X(FrameEngineGone, "RENDERER.FRAME_ENGINE_GONE")             \
  X(NoFrameToRead, "RENDERER.NO_FRAME_TO_READ")
TB_LOG_IDS(RendererLog, TB_RENDERER_LOG_IDS)

#define TB_FRONTEND_LOG_IDS(X)   \
  X(Paused, "FRONTEND.PAUSED")   \
  X(Resumed, "FRONTEND.RESUMED") \
  X(PacingFrames, "FRONTEND.PACING_FRAMES")
TB_LOG_IDS(FrontendLog, TB_FRONTEND_LOG_IDS)

#define TB_WEB_LOG_IDS(X)                    \
  X(NoWebGl2, "WEB.NO_WEB_GL2")              \
  X(CanvasMade, "WEB.CANVAS_MADE")           \
  X(ContextLost, "WEB.CONTEXT_LOST")         \
  X(ContextRestored, "WEB.CONTEXT_RESTORED") \
  X(RendererNotRemade, "WEB.RENDERER_NOT_REMADE")
TB_LOG_IDS(WebLog, TB_WEB_LOG_IDS)

#define TB_SOUND_DEVICE_LOG_IDS(X)                    \
  X(NoSoundDevice, "AUDIO.NO_SOUND_DEVICE")           \
  X(DeviceOpened, "AUDIO.DEVICE_OPENED")              \
  X(ClipRefused, "AUDIO.CLIP_REFUSED")                \
  X(ClipDataRefused, "AUDIO.CLIP_DATA_REFUSED")       \
  X(OutOfSources, "AUDIO.OUT_OF_SOURCES")             \
  X(ClipNotLoaded, "AUDIO.CLIP_NOT_LOADED")           \
  X(SoundSetUnreadable, "AUDIO.SOUND_SET_UNREADABLE") \
  X(SoundSetNotJson, "AUDIO.SOUND_SET_NOT_JSON")      \
  X(ClipsMade, "AUDIO.CLIPS_MADE")
TB_LOG_IDS(SoundDeviceLog, TB_SOUND_DEVICE_LOG_IDS)

#define TB_TEXT_LOG_IDS(X)                         \
  X(CannotOpenFont, "TEXT.CANNOT_OPEN_FONT")       \
  X(NotATrueTypeFont, "TEXT.NOT_A_TRUE_TYPE_FONT") \
  X(BoldFontUnusable, "TEXT.BOLD_FONT_UNUSABLE")   \
  X(NotUtf8, "TEXT.NOT_UTF8")
TB_LOG_IDS(TextLog, TB_TEXT_LOG_IDS)

#define TB_OVERLAY_LOG_IDS(X)                        \
  X(AdvertClosed, "OVERLAY.ADVERT_CLOSED")           \
  X(PurchaseConfirmed, "OVERLAY.PURCHASE_CONFIRMED") \
  X(PurchaseCancelled, "OVERLAY.PURCHASE_CANCELLED")
TB_LOG_IDS(OverlayLog, TB_OVERLAY_LOG_IDS)

#define TB_WINDOW_LOG_IDS(X)                           \
  X(VideoFailed, "WINDOW.VIDEO_FAILED")                \
  X(Opened, "WINDOW.OPENED")                           \
  X(ContextRetried, "WINDOW.CONTEXT_RETRIED")          \
  X(ContextFailed, "WINDOW.CONTEXT_FAILED")            \
  X(FullscreenRefused, "WINDOW.FULLSCREEN_REFUSED")    \
  X(KeptSizeUnreadable, "WINDOW.KEPT_SIZE_UNREADABLE") \
  X(KeptSizeUnusable, "WINDOW.KEPT_SIZE_UNUSABLE")     \
  X(SizeNotKept, "WINDOW.SIZE_NOT_KEPT")
TB_LOG_IDS(WindowLog, TB_WINDOW_LOG_IDS)

#define TB_STORE_SERVICE_LOG_IDS(X)                                          \
  X(LedgerEntryRefused, "STORE_SERVICE.LEDGER_ENTRY_REFUSED")                \
  X(LedgerUnreadableKeptAside, "STORE_SERVICE.LEDGER_UNREADABLE_KEPT_ASIDE") \
  X(LedgerUnreadableNotMoved, "STORE_SERVICE.LEDGER_UNREADABLE_NOT_MOVED")   \
  X(NotSavingOverUnreadable, "STORE_SERVICE.NOT_SAVING_OVER_UNREADABLE")     \
  X(LedgerSaveFailed, "STORE_SERVICE.LEDGER_SAVE_FAILED")                    \
  X(CatalogFieldNotAString, "STORE_SERVICE.CATALOG_FIELD_NOT_A_STRING")      \
  X(CatalogNotAnArray, "STORE_SERVICE.CATALOG_NOT_AN_ARRAY")                 \
  X(CatalogEntryNotAnObject, "STORE_SERVICE.CATALOG_ENTRY_NOT_AN_OBJECT")    \
  X(CatalogEntryWithoutId, "STORE_SERVICE.CATALOG_ENTRY_WITHOUT_ID")         \
  X(CatalogIdRepeated, "STORE_SERVICE.CATALOG_ID_REPEATED")                  \
  X(CatalogTypeUnknown, "STORE_SERVICE.CATALOG_TYPE_UNKNOWN")                \
  X(CatalogPriceRefused, "STORE_SERVICE.CATALOG_PRICE_REFUSED")              \
  X(CatalogAvailableRefused, "STORE_SERVICE.CATALOG_AVAILABLE_REFUSED")      \
  X(NoDataDirectory, "STORE_SERVICE.NO_DATA_DIRECTORY")                      \
  X(InitializeTwice, "STORE_SERVICE.INITIALIZE_TWICE")                       \
  X(ProductWithoutId, "STORE_SERVICE.PRODUCT_WITHOUT_ID")                    \
  X(ProductRepeated, "STORE_SERVICE.PRODUCT_REPEATED")                       \
  X(CompleteWithoutPending, "STORE_SERVICE.COMPLETE_WITHOUT_PENDING")        \
  X(DeliverWithoutId, "STORE_SERVICE.DELIVER_WITHOUT_ID")                    \
  X(DeliverUnknownProduct, "STORE_SERVICE.DELIVER_UNKNOWN_PRODUCT")          \
  X(PurchaseWithoutListener, "STORE_SERVICE.PURCHASE_WITHOUT_LISTENER")      \
  X(ConfirmWithoutPurchase, "STORE_SERVICE.CONFIRM_WITHOUT_PURCHASE")        \
  X(ConfirmWithoutTransaction, "STORE_SERVICE.CONFIRM_WITHOUT_TRANSACTION")
TB_LOG_IDS(StoreServiceLog, TB_STORE_SERVICE_LOG_IDS)

}  // namespace platform
