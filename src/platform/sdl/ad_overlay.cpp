/*
 * Turns simulated advert state into rectangles, texts, a button and press-blocking areas in an
 * OverlayScene; nothing is drawn here. Coordinates are pixels with y growing upwards, so a strip
 * at the top starts at the screen height minus its own height. Each layout is written in abstract
 * units multiplied by a scale u, taken from the banner's height for strips and from OverlayUnit
 * for the full-screen card. Banners block only their own strip, while the full-screen advert makes
 * the whole scene modal.
 */
#include "platform/sdl/ad_overlay.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {

constexpr glm::vec4 kBackdrop{0.02f, 0.03f, 0.07f, 0.86f};
constexpr glm::vec4 kCard{0.97f, 0.97f, 0.98f, 1.0f};
constexpr glm::vec4 kCreative{0.20f, 0.42f, 0.86f, 1.0f};
constexpr glm::vec4 kInk{0.12f, 0.13f, 0.16f, 1.0f};
constexpr glm::vec4 kMuted{0.42f, 0.44f, 0.50f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kCloseFace{0.22f, 0.24f, 0.29f, 1.0f};
constexpr glm::vec4 kBannerFace{0.99f, 0.99f, 0.97f, 1.0f};
constexpr glm::vec4 kBannerEdge{0.70f, 0.71f, 0.74f, 1.0f};
constexpr glm::vec4 kBadge{0.98f, 0.74f, 0.18f, 1.0f};
constexpr glm::vec4 kOpen{0.16f, 0.50f, 0.95f, 1.0f};

int Px(float units, float u) {
  // Rounds a text size to whole pixels but never below 8: 34 units at u = 0.5 give 17, at u = 0.2
  // they give 7 and are raised to 8.
  return std::max(8, static_cast<int>(std::lround(units * u)));
}

}  // namespace

std::string AdvertCountdownText(const ShowingAd& advert) {
  if (!advert.secondsLeft) return "";
  // Rounding up keeps the last second showing as 1 until it has fully passed: 4.2 gives 5, and a
  // negative remainder gives 0.
  const int seconds = static_cast<int>(std::ceil(std::max(0.0, *advert.secondsLeft)));
  const std::string n = std::to_string(seconds);
  return advert.format == AdFormat::Rewarded ? "Reward in " + n + " s" : "Closes in " + n + " s";
}

void AddBannerOverlay(const AdsSdk& ads, const eng::Screen& screen, OverlayScene& scene) {
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  const float bannerHeight =
      std::min(h, AdsSdk::BannerHeightPixels(screen.width, screen.height, screen.dpi));
  // A window of zero height ends here, before u could become 0.
  if (!(bannerHeight > 0.0f)) return;
  const float u = bannerHeight / 150.0f;  // the strip's own unit: its height is 150
  for (const BannerView& banner : ads.Banners()) {
    if (!banner.visible || !banner.loaded) continue;
    const bool top = banner.position == BannerPosition::TopCenter;
    const eng::Rect strip{0.0f, top ? h - bannerHeight : 0.0f, w, bannerHeight};
    const float edge = std::max(1.0f, std::round(2.0f * u));
    scene.AddRect(strip, kBannerFace);
    // The thin edge goes on the side facing the game: the bottom of a top strip, the top of a
    // bottom strip.
    scene.AddRect(eng::Rect{0.0f, top ? strip.y : strip.y + strip.height - edge, w, edge},
                  kBannerEdge);
    const float pad = 24.0f * u;
    const eng::Rect badge{pad, strip.y + (bannerHeight - 60.0f * u) * 0.5f, 90.0f * u, 60.0f * u};
    scene.AddRect(badge, kBadge, 12.0f * u);
    scene.AddText(badge, "Ad", Px(34, u), kInk, true);
    const eng::Rect open{w - pad - 200.0f * u, strip.y + (bannerHeight - 84.0f * u) * 0.5f,
                         200.0f * u, 84.0f * u};
    scene.AddRect(open, kOpen, 42.0f * u);
    scene.AddText(open, "Open", Px(36, u), kWhite, true);
    const float textX = badge.x + badge.width + pad;
    // Badge, pill and paddings take 386 units of the width; on a narrower strip the rest would be
    // negative, so the text box keeps at least 1 pixel.
    scene.AddText(eng::Rect{textX, strip.y, std::max(1.0f, open.x - pad - textX), bannerHeight},
                  "Test banner", Px(46, u), kInk, true, TextAlign::Left);
    scene.blocking.push_back(strip);
  }
}

void AddAdvertOverlay(const ShowingAd& advert, const eng::Screen& screen, OverlayScene& scene) {
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  const float u = OverlayUnit(screen.width, screen.height);
  scene.modal = true;
  scene.AddRect(eng::Rect{0, 0, w, h}, kBackdrop);

  const float cardW = std::min(w - 40.0f * u, 900.0f * u), cardH = 1040.0f * u;
  const eng::Rect card{(w - cardW) * 0.5f, (h - cardH) * 0.5f, cardW, cardH};
  scene.AddRect(card, kCard, 48.0f * u);
  // Content is placed down from this edge. In units above the card's bottom, the heading spans 890
  // to 1000, the creative 400 to 860, the countdown 270 to 370 and the button 60 to 180, so none
  // overlap.
  const float top = card.y + card.height;
  scene.AddText(eng::Rect{card.x, top - 150.0f * u, card.width, 110.0f * u}, "Advertisement",
                Px(60, u), kInk, true);

  const eng::Rect creative{card.x + 60.0f * u, top - 640.0f * u, card.width - 120.0f * u,
                           460.0f * u};
  scene.AddRect(creative, kCreative, 32.0f * u);
  const bool rewarded = advert.format == AdFormat::Rewarded;
  scene.AddText(eng::Rect{creative.x, creative.y + 200.0f * u, creative.width, 120.0f * u},
                rewarded ? "Simulated rewarded video" : "Simulated interstitial", Px(48, u), kWhite,
                true);
  if (!advert.creativeId.empty())
    scene.AddText(eng::Rect{creative.x, creative.y + 110.0f * u, creative.width, 70.0f * u},
                  advert.creativeId, Px(32, u), kWhite);

  const std::string countdown = AdvertCountdownText(advert);
  scene.AddText(eng::Rect{card.x, creative.y - 130.0f * u, card.width, 100.0f * u},
                countdown.empty() ? (rewarded ? "Watch to the end for the reward" : "") : countdown,
                Px(50, u), countdown.empty() ? kMuted : kInk, !countdown.empty());

  const eng::Rect close{card.x + (card.width - 360.0f * u) * 0.5f, card.y + 60.0f * u, 360.0f * u,
                        120.0f * u};
  scene.AddButton(close, kCloseFace, 60.0f * u, "Close", Px(48, u), kWhite,
                  OverlayAction::CloseAdvert);
}

}  // namespace platform::sdl
