// UIBannerSafeAreaPanel: lifts the bottom edge of its panel above the banner advert.
//
// On its first frame it subscribes to the ad manager's OnBannerShownEvent for the rest of its
// life, finds the canvas above it and, if a banner is on screen already, lifts at once. While a
// banner is shown the panel's lower offset is the banner's height in canvas units plus 5:
// (0, canvas height / screen height × AdManager::BannerHeight() + 5); while hidden it is (0, 0).
// The offset is worked out when the banner's state changes, and again when the screen's size or
// density does while it shows. In development mode (engine.app.isEditor) the B key toggles the
// remembered state and applies it, to preview the gap where no banner can be shown. Without an ad
// manager or a canvas above it the panel stays where it is and says so in the log.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_canvas.h"
#include "engine/ui_rect.h"

namespace game {

class UIBannerSafeAreaPanel : public eng::Cloneable<UIBannerSafeAreaPanel> {
 public:
  static constexpr float kBannerMargin = 5.0f;  // canvas units kept free above the banner

  eng::Ref<eng::RectTransform> rectTransform;  // its own rectangle

  // The ad manager's banner notification: true when the banner has been shown.
  void OnBannerShown(bool show);
  bool bannerIsShown() const { return m_bannerIsShown; }

  void Start() override;
  void Update() override;
  void RemapReferences(const eng::CloneMap& map) override {
    map.Remap(rectTransform);
    map.Remap(m_mainCanvas);
    map.Remap(m_canvasRectTransform);
  }

 private:
  bool FindCanvas();

  eng::Ref<eng::Canvas> m_mainCanvas;                  // the canvas above it
  eng::Ref<eng::RectTransform> m_canvasRectTransform;  // that canvas's rectangle
  bool m_bannerIsShown = false;
  // The screen the lift was worked out for: a window resized under a shown banner lifts anew
  // (the banner's height follows the screen's size and density, the canvas scale its size).
  int m_liftScreenWidth = 0;
  int m_liftScreenHeight = 0;
  float m_liftScreenDpi = 0.0f;
};

}  // namespace game
