// The services' log ids, one enum per subsystem (see LogId in engine/log.h). The names are stable:
// a test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace game {

// The list takes another macro as X and applies it to each row, which keeps an identifier and its
// text on one line. An X that yields the identifier and a comma produces enumerators in row order
// (InterstitialAvailable, AdsTimeIsOver and so on); one that yields the text produces the strings
// in that same order. Rows have no separators, so X must supply them. The backslash must be the
// last character of every row but the final one: a row added at the end needs one on the row
// before it, and a // comment inside the list would swallow the rows after it.
#define TB_ADS_LOG_IDS(X)                                               \
  X(InterstitialAvailable, "ADS.INTERSTITIAL_AVAILABLE")                \
  X(AdsTimeIsOver, "ADS.ADS_TIME_IS_OVER")                              \
  X(DeviceInches, "ADS.DEVICE_INCHES")                                  \
  X(BannerHeight, "ADS.BANNER_HEIGHT")                                  \
  X(InterstitialUnitEmptyOnLoad, "ADS.INTERSTITIAL_UNIT_EMPTY_ON_LOAD") \
  X(InterstitialLoaded, "ADS.INTERSTITIAL_LOADED")                      \
  X(InterstitialLoadFailed, "ADS.INTERSTITIAL_LOAD_FAILED")             \
  X(InterstitialDisplayFailed, "ADS.INTERSTITIAL_DISPLAY_FAILED")       \
  X(InterstitialDisplayed, "ADS.INTERSTITIAL_DISPLAYED")                \
  X(InterstitialHidden, "ADS.INTERSTITIAL_HIDDEN")                      \
  X(InterstitialClicked, "ADS.INTERSTITIAL_CLICKED")                    \
  X(AdsPurchased, "ADS.ADS_PURCHASED")                                  \
  X(InterstitialUnitEmpty, "ADS.INTERSTITIAL_UNIT_EMPTY")               \
  X(InterstitialTimeNotOver, "ADS.INTERSTITIAL_TIME_NOT_OVER")          \
  X(InterstitialNotReady, "ADS.INTERSTITIAL_NOT_READY")                 \
  X(InterstitialShown, "ADS.INTERSTITIAL_SHOWN")                        \
  X(RewardUnitEmpty, "ADS.REWARD_UNIT_EMPTY")                           \
  X(RewardNotReady, "ADS.REWARD_NOT_READY")                             \
  X(BannerLoaded, "ADS.BANNER_LOADED")                                  \
  X(BannerLoadFailed, "ADS.BANNER_LOAD_FAILED")                         \
  X(BannerUnitEmpty, "ADS.BANNER_UNIT_EMPTY")                           \
  X(BannerNotLoaded, "ADS.BANNER_NOT_LOADED")                           \
  X(BannerNotLoadedInTutorial, "ADS.BANNER_NOT_LOADED_IN_TUTORIAL")     \
  X(BannerShown, "ADS.BANNER_SHOWN")                                    \
  X(BannerHidden, "ADS.BANNER_HIDDEN")                                  \
  X(NoSdk, "ADS.NO_SDK")
// Passes the list macro by name: without a parenthesis after it the name is not expanded here, so
// TB_LOG_IDS can apply it with an X of its own. The list must be defined above this line, and a
// new subsystem needs the same pair, a list and a line like this. Each text is the subsystem's
// prefix plus the identifier in upper case with underscores, so BannerHeight becomes
// "ADS.BANNER_HEIGHT". Nothing here checks that match: a misspelt identifier breaks the code that
// uses it, while a misspelt text still compiles and only fails whoever matches the log.
TB_LOG_IDS(AdsLog, TB_ADS_LOG_IDS)

#define TB_ANALYTICS_LOG_IDS(X)                        \
  X(NoService, "ANALYTICS.NO_SERVICE")                 \
  X(ParametersMissing, "ANALYTICS.PARAMETERS_MISSING") \
  X(PhaseWithoutCastle, "ANALYTICS.PHASE_WITHOUT_CASTLE")
TB_LOG_IDS(AnalyticsLog, TB_ANALYTICS_LOG_IDS)

#define TB_GAME_SOUNDS_LOG_IDS(X) X(SoundNotFound, "GAME_SOUNDS.SOUND_NOT_FOUND")
TB_LOG_IDS(GameSoundsLog, TB_GAME_SOUNDS_LOG_IDS)

#define TB_STORE_LOG_IDS(X)                                    \
  X(ProductWithoutId, "STORE.PRODUCT_WITHOUT_ID")              \
  X(ProductIdWithoutPrefix, "STORE.PRODUCT_ID_WITHOUT_PREFIX") \
  X(ProductIdRepeated, "STORE.PRODUCT_ID_REPEATED")            \
  X(ProductAmountNegative, "STORE.PRODUCT_AMOUNT_NEGATIVE")    \
  X(NoStoreService, "STORE.NO_STORE_SERVICE")                  \
  X(Initialized, "STORE.INITIALIZED")                          \
  X(InitializeFailed, "STORE.INITIALIZE_FAILED")               \
  X(BillingDisabled, "STORE.BILLING_DISABLED")                 \
  X(NoProducts, "STORE.NO_PRODUCTS")                           \
  X(AppNotKnown, "STORE.APP_NOT_KNOWN")                        \
  X(PurchaseDeferred, "STORE.PURCHASE_DEFERRED")               \
  X(NoStoreController, "STORE.NO_STORE_CONTROLLER")            \
  X(PurchaseOk, "STORE.PURCHASE_OK")                           \
  X(TransactionId, "STORE.TRANSACTION_ID")                     \
  X(CreditedAlready, "STORE.CREDITED_ALREADY")                 \
  X(PurchaseHeld, "STORE.PURCHASE_HELD")                       \
  X(PurchaseFailed, "STORE.PURCHASE_FAILED")                   \
  X(PurchaseFailureReason, "STORE.PURCHASE_FAILURE_REASON")    \
  X(RestorePurchases, "STORE.RESTORE_PURCHASES")               \
  X(RestorePurchasesApple, "STORE.RESTORE_PURCHASES_APPLE")    \
  X(RestoreNotSupported, "STORE.RESTORE_NOT_SUPPORTED")        \
  X(PaidWithoutWaiting, "STORE.PAID_WITHOUT_WAITING")          \
  X(NoAdManagerForNoAds, "STORE.NO_AD_MANAGER_FOR_NO_ADS")     \
  X(PurchaseCredited, "STORE.PURCHASE_CREDITED")
TB_LOG_IDS(StoreLog, TB_STORE_LOG_IDS)

}  // namespace game
