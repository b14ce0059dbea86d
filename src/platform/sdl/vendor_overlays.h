// VendorOverlays: what phone services draw above the game, drawn by the desktop window instead —
// the simulated banner, full-screen advert and purchase sheet — and the presses on them.
//
//   frontend.overlays().Attach(&services.ads(), &services.store());
//
// Build() lays out this frame's scene from the services' state: in development mode the shading
// of an emulated safe area (engine.screen.emulatedSafeArea), then the banner, the advert on
// screen and the pending purchase's sheet (ad_overlay.h, store_sheet.h). The frontend draws it
// after the UI and offers it every pointer event before the game: a press that lands on a button
// or banner, or any press while an advert or a sheet is up, belongs to the overlay with its moves
// and release, so the game never sees part of it; presses that began in the game end in the
// game. A button acts on release over the same button: "Close" ends the advert as closed early,
// "Buy" completes the purchase, "Cancel" fails it as cancelled by the user.
//
// The services are not owned; they must outlive the attachment (Attach(nullptr, nullptr) ends
// it). Main thread only.
#pragma once

#include <optional>

#include "engine/engine.h"
#include "platform/ads/ads_sdk.h"
#include "platform/sdl/input_events.h"
#include "platform/sdl/overlay_model.h"
#include "platform/store/store_service.h"

union SDL_Event;

namespace platform::sdl {

class VendorOverlays {
 public:
  // A press under way on the screens of services that are replaced is forgotten: its release
  // must not act on the new ones.
  void Attach(AdsSdk* ads, StoreService* store) {
    if (ads != ads_ || store != store_) press_.reset();
    ads_ = ads;
    store_ = store;
  }
  AdsSdk* ads() const { return ads_; }
  StoreService* store() const { return store_; }

  OverlayScene Build(const eng::Engine& engine) const;

  // A pointer in screen pixels (origin bottom-left); `pointer` tells presses apart (mouse, each
  // finger). Each returns true when the event belongs to the overlay.
  bool PointerDown(long long pointer, glm::vec2 position, const eng::Engine& engine);
  bool PointerMove(long long pointer);
  bool PointerUp(long long pointer, glm::vec2 position, const eng::Engine& engine);
  // An SDL event through the three above; the back key (Escape) is kept from the game while a
  // modal screen is up; other keys and everything else are left to the game.
  bool Handle(const SDL_Event& event, const EventTranslator& events, const eng::Engine& engine);

  // Carries out a button's action at once (the buttons call this; so may tools).
  void Perform(OverlayAction action);

 private:
  struct Press {
    long long pointer = 0;
    std::optional<OverlayButton> button;  // the button it began on
  };

  AdsSdk* ads_ = nullptr;
  StoreService* store_ = nullptr;
  std::optional<Press> press_;
};

}  // namespace platform::sdl
