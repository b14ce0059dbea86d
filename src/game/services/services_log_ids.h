// The services' log ids, one enum per subsystem (see LogId in engine/log.h). The names are stable:
// a test or a tool may match them, and a new case gets a new name rather than a reused one.
#pragma once

#include <string_view>

#include "engine/log.h"

namespace game {

enum class AdsLog {
  InterstitialAvailable,
  AdsTimeIsOver,
  DeviceInches,
  BannerHeight,
  InterstitialUnitEmptyOnLoad,
  InterstitialLoaded,
  InterstitialLoadFailed,
  InterstitialDisplayFailed,
  InterstitialDisplayed,
  InterstitialHidden,
  InterstitialClicked,
  AdsPurchased,
  InterstitialUnitEmpty,
  InterstitialTimeNotOver,
  InterstitialNotReady,
  InterstitialShown,
  RewardUnitEmpty,
  RewardNotReady,
  BannerLoaded,
  BannerLoadFailed,
  BannerUnitEmpty,
  BannerNotLoaded,
  BannerNotLoadedInTutorial,
  BannerShown,
  BannerHidden,
  NoSdk
};
enum class AnalyticsLog { NoService, ParametersMissing, PhaseWithoutCastle };
enum class GameSoundsLog { SoundNotFound };
enum class StoreLog {
  ProductWithoutId,
  ProductIdWithoutPrefix,
  ProductIdRepeated,
  ProductAmountNegative,
  NoStoreService,
  Initialized,
  InitializeFailed,
  BillingDisabled,
  NoProducts,
  AppNotKnown,
  PurchaseDeferred,
  NoStoreController,
  PurchaseOk,
  TransactionId,
  CreditedAlready,
  PurchaseHeld,
  PurchaseFailed,
  PurchaseFailureReason,
  RestorePurchases,
  RestorePurchasesApple,
  RestoreNotSupported,
  PaidWithoutWaiting,
  NoAdManagerForNoAds,
  PurchaseCredited
};

constexpr eng::LogId ToLogId(AdsLog e) {
  constexpr std::string_view names[] = {"ADS.INTERSTITIAL_AVAILABLE",
                                        "ADS.ADS_TIME_IS_OVER",
                                        "ADS.DEVICE_INCHES",
                                        "ADS.BANNER_HEIGHT",
                                        "ADS.INTERSTITIAL_UNIT_EMPTY_ON_LOAD",
                                        "ADS.INTERSTITIAL_LOADED",
                                        "ADS.INTERSTITIAL_LOAD_FAILED",
                                        "ADS.INTERSTITIAL_DISPLAY_FAILED",
                                        "ADS.INTERSTITIAL_DISPLAYED",
                                        "ADS.INTERSTITIAL_HIDDEN",
                                        "ADS.INTERSTITIAL_CLICKED",
                                        "ADS.ADS_PURCHASED",
                                        "ADS.INTERSTITIAL_UNIT_EMPTY",
                                        "ADS.INTERSTITIAL_TIME_NOT_OVER",
                                        "ADS.INTERSTITIAL_NOT_READY",
                                        "ADS.INTERSTITIAL_SHOWN",
                                        "ADS.REWARD_UNIT_EMPTY",
                                        "ADS.REWARD_NOT_READY",
                                        "ADS.BANNER_LOADED",
                                        "ADS.BANNER_LOAD_FAILED",
                                        "ADS.BANNER_UNIT_EMPTY",
                                        "ADS.BANNER_NOT_LOADED",
                                        "ADS.BANNER_NOT_LOADED_IN_TUTORIAL",
                                        "ADS.BANNER_SHOWN",
                                        "ADS.BANNER_HIDDEN",
                                        "ADS.NO_SDK"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(AnalyticsLog e) {
  constexpr std::string_view names[] = {"ANALYTICS.NO_SERVICE", "ANALYTICS.PARAMETERS_MISSING",
                                        "ANALYTICS.PHASE_WITHOUT_CASTLE"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(GameSoundsLog e) {
  constexpr std::string_view names[] = {"GAME_SOUNDS.SOUND_NOT_FOUND"};
  return eng::LogId{names[static_cast<int>(e)]};
}
constexpr eng::LogId ToLogId(StoreLog e) {
  constexpr std::string_view names[] = {"STORE.PRODUCT_WITHOUT_ID",
                                        "STORE.PRODUCT_ID_WITHOUT_PREFIX",
                                        "STORE.PRODUCT_ID_REPEATED",
                                        "STORE.PRODUCT_AMOUNT_NEGATIVE",
                                        "STORE.NO_STORE_SERVICE",
                                        "STORE.INITIALIZED",
                                        "STORE.INITIALIZE_FAILED",
                                        "STORE.BILLING_DISABLED",
                                        "STORE.NO_PRODUCTS",
                                        "STORE.APP_NOT_KNOWN",
                                        "STORE.PURCHASE_DEFERRED",
                                        "STORE.NO_STORE_CONTROLLER",
                                        "STORE.PURCHASE_OK",
                                        "STORE.TRANSACTION_ID",
                                        "STORE.CREDITED_ALREADY",
                                        "STORE.PURCHASE_HELD",
                                        "STORE.PURCHASE_FAILED",
                                        "STORE.PURCHASE_FAILURE_REASON",
                                        "STORE.RESTORE_PURCHASES",
                                        "STORE.RESTORE_PURCHASES_APPLE",
                                        "STORE.RESTORE_NOT_SUPPORTED",
                                        "STORE.PAID_WITHOUT_WAITING",
                                        "STORE.NO_AD_MANAGER_FOR_NO_ADS",
                                        "STORE.PURCHASE_CREDITED"};
  return eng::LogId{names[static_cast<int>(e)]};
}

}  // namespace game
