// The simulated advert SDK's screens, laid out for the desktop window.
//
// AddBannerOverlay: every banner the game asked to show that has an advert in it, as a strip of
// AdsSdk::BannerHeightPixels at the bottom (or top) of the screen: an "Ad" badge, the text
// "Test banner" and an "Open" pill. Presses on it are taken (a banner covers the game below it)
// and do nothing.
//
// AddAdvertOverlay: the full-screen advert on screen now, over a dim backdrop: a card headed
// "Advertisement" naming the kind of advert, its countdown — "Reward in N s" for a rewarded
// advert, "Closes in N s" for an interstitial, while auto-finish runs — and a "Close" button
// (OverlayAction::CloseAdvert). The scene turns modal: the game gets no presses meanwhile.
#pragma once

#include "engine/engine.h"
#include "platform/ads/ads_sdk.h"
#include "platform/sdl/overlay_model.h"

namespace platform::sdl {

void AddBannerOverlay(const AdsSdk& ads, const eng::Screen& screen, OverlayScene& scene);
void AddAdvertOverlay(const ShowingAd& advert, const eng::Screen& screen, OverlayScene& scene);
// "Reward in N s" / "Closes in N s" with N the whole seconds left rounded up; empty without a
// countdown.
std::string AdvertCountdownText(const ShowingAd& advert);

}  // namespace platform::sdl
