// The simulated store's purchase sheet, laid out for the desktop window.
//
// For the purchase waiting for the player (StoreService::Pending) it draws a dim backdrop and a
// sheet rising from the bottom of the screen: "Confirm purchase", the product's title (its id
// when the store has no title), the price text, a note that nothing is charged, and the buttons
// "Cancel" (OverlayAction::CancelPurchase) and "Buy" (OverlayAction::ConfirmPurchase). The scene
// turns modal: the game gets no presses while the sheet is up.
#pragma once

#include "engine/engine.h"
#include "platform/sdl/overlay_model.h"
#include "platform/store/store_service.h"

namespace platform::sdl {

void AddPurchaseSheet(const PendingPurchase& purchase, const eng::Screen& screen,
                      OverlayScene& scene);

}  // namespace platform::sdl
