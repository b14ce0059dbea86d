#include "platform/sdl/vendor_overlays.h"

#ifndef __EMSCRIPTEN__
#include <SDL2/SDL.h>
#endif

#include <algorithm>

#include "engine/log.h"
#include "platform/platform_log_ids.h"
#include "platform/sdl/ad_overlay.h"
#include "platform/sdl/store_sheet.h"

namespace platform::sdl {
namespace {

constexpr glm::vec4 kCutOff{0.0f, 0.0f, 0.0f, 0.6f};
[[maybe_unused]] constexpr long long kMousePointer = -1;  // SDL events only (Handle)

// Darkens what lies outside `area`: the parts of the screen an emulated phone would not show.
void AddSafeAreaShade(const eng::Rect& area, const eng::Screen& screen, OverlayScene& scene) {
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  // Clamping keeps the strips from getting a negative size when the area reaches past the screen.
  // On a screen 1920 high, an area with y 100 and height 1700 gives y0 = 100 and y1 = 1800, so the
  // strips are 100 and 120 high.
  const float x0 = std::clamp(area.x, 0.0f, w), x1 = std::clamp(area.x + area.width, x0, w);
  const float y0 = std::clamp(area.y, 0.0f, h), y1 = std::clamp(area.y + area.height, y0, h);
  scene.AddRect(eng::Rect{0, 0, w, y0}, kCutOff);
  scene.AddRect(eng::Rect{0, y1, w, h - y1}, kCutOff);
  // The side strips span only y0 to y1, so the translucent corners are not darkened twice.
  scene.AddRect(eng::Rect{0, y0, x0, y1 - y0}, kCutOff);
  scene.AddRect(eng::Rect{x1, y0, w - x1, y1 - y0}, kCutOff);
}

}  // namespace

// Changes no state, which lets the pointer methods call it for hit tests as well. A screen without
// a size gives an empty scene, and a service that is not attached is skipped.
OverlayScene VendorOverlays::Build(const eng::Engine& engine) const {
  OverlayScene scene;
  const eng::Screen& screen = engine.screen;
  if (screen.width <= 0 || screen.height <= 0) return scene;
  if (engine.app.isEditor && screen.emulatedSafeArea)
    AddSafeAreaShade(*screen.emulatedSafeArea, screen, scene);
  if (ads_) {
    AddBannerOverlay(*ads_, screen, scene);
    if (const std::optional<ShowingAd> showing = ads_->Showing())
      AddAdvertOverlay(*showing, screen, scene);
  }
  if (store_)
    if (const std::optional<PendingPurchase> pending = store_->Pending())
      AddPurchaseSheet(*pending, screen, scene);
  return scene;
}

bool VendorOverlays::PointerDown(long long pointer, glm::vec2 position, const eng::Engine& engine) {
  const OverlayScene scene = Build(engine);
  if (!scene.Takes(position)) return false;
  // One tracked press at a time; another finger's press is only kept from the game (the event
  // translator then ignores its moves and release, as it never saw it go down).
  if (press_) return true;
  Press press;
  press.pointer = pointer;
  // The button is copied because `scene` ends with this call. A press on no button is still
  // tracked, so that its moves and release stay with the overlay too.
  if (const OverlayButton* b = scene.ButtonAt(position)) press.button = *b;
  press_ = press;
  return true;
}

bool VendorOverlays::PointerMove(long long pointer) {
  return press_ && press_->pointer == pointer;
}

bool VendorOverlays::PointerUp(long long pointer, glm::vec2 position, const eng::Engine& engine) {
  if (!press_ || press_->pointer != pointer) return false;
  const std::optional<OverlayButton> began = press_->button;
  // Cleared before any action runs, so each path below leaves no press behind.
  press_.reset();
  if (!began) return true;
  // Released over the button it began on, and that button is still there.
  const OverlayScene scene = Build(engine);
  const OverlayButton* now = scene.ButtonAt(position);
  // An advert or sheet may have changed during the press. Unless both action and rectangle are the
  // same, the release does nothing, yet it still belongs to the overlay.
  if (now && now->action == began->action && now->rect == began->rect) Perform(now->action);
  return true;
}

void VendorOverlays::Perform(OverlayAction action) {
  switch (action) {
    case OverlayAction::None:
      return;
    case OverlayAction::CloseAdvert:
      if (!ads_ || !ads_->Showing()) return;
      eng::Log::Info(OverlayLog::AdvertClosed, "OVERLAY: the player closed the advert");
      ads_->EndShowing(ShowOutcome::ClosedEarly);
      return;
    case OverlayAction::ConfirmPurchase:
      if (!store_ || !store_->Pending()) return;
      eng::Log::Info(
          OverlayLog::PurchaseConfirmed,
          "OVERLAY: the player confirmed the purchase of " + store_->Pending()->productId);
      store_->CompletePending(PurchaseOutcome::Success());
      return;
    case OverlayAction::CancelPurchase:
      if (!store_ || !store_->Pending()) return;
      eng::Log::Info(
          OverlayLog::PurchaseCancelled,
          "OVERLAY: the player cancelled the purchase of " + store_->Pending()->productId);
      store_->CompletePending(PurchaseOutcome::Failure(PurchaseFailureReason::UserCancelled));
      return;
  }
}

// The browser hands its events over one by one (platform/web/web_frontend.cpp).
#ifndef __EMSCRIPTEN__
bool VendorOverlays::Handle(const SDL_Event& e, const EventTranslator& events,
                            const eng::Engine& engine) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      return PointerDown(kMousePointer, events.MouseToScreen(e.button.x, e.button.y), engine);
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      return PointerUp(kMousePointer, events.MouseToScreen(e.button.x, e.button.y), engine);
    case SDL_MOUSEMOTION:
      return e.motion.which != SDL_TOUCH_MOUSEID && PointerMove(kMousePointer);
    case SDL_FINGERDOWN:
      return PointerDown(static_cast<long long>(e.tfinger.fingerId),
                         events.FingerToScreen(e.tfinger.x, e.tfinger.y), engine);
    case SDL_FINGERMOTION:
      return PointerMove(static_cast<long long>(e.tfinger.fingerId));
    case SDL_FINGERUP:
      return PointerUp(static_cast<long long>(e.tfinger.fingerId),
                       events.FingerToScreen(e.tfinger.x, e.tfinger.y), engine);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A full-screen advert or sheet owns the back key as it owns presses: the game behind it
      // must not navigate (or quit) while the player cannot see it.
      if (e.key.keysym.sym != SDLK_ESCAPE && e.key.keysym.sym != SDLK_AC_BACK) return false;
      return Build(engine).modal;
    default:
      return false;
  }
}
#endif

}  // namespace platform::sdl
