/*
 * Keeps a panel's lower edge clear of the banner advert. The ad manager's event, the check in
 * Start, the preview key and a changed screen all lead to OnBannerShown, the one place that sets
 * the offset. It remembers the screen it worked with, and Update compares that with the live one
 * to decide whether the lift must be worked out again.
 */
#include "game/ui/ui_banner_safe_area_panel.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "game/services/ad_manager.h"
#include "game/ui/ui_log_ids.h"

namespace game {

void UIBannerSafeAreaPanel::Start() {
  AdManager* ads = AdManager::Instance();
  if (ads)
    ads->OnBannerShownEvent.AddListener(this, &UIBannerSafeAreaPanel::OnBannerShown);
  else
    eng::Log::Warning(SafeAreaLog::NoAdManager,
                      "SAFE AREA: no ad manager; '" + name() + "' never lifts above a banner");
  // Must be set before the OnBannerShown call below, which only records the state while there is
  // no rectangle.
  if (!rectTransform) rectTransform = eng::RequireRect(gameObject());
  FindCanvas();
  // Catches a banner that appeared before this panel subscribed and whose event it therefore
  // missed.
  if (ads && ads->BannerIsShown()) OnBannerShown(true);
}

bool UIBannerSafeAreaPanel::FindCanvas() {
  if (m_mainCanvas && m_canvasRectTransform) return true;
  // The search starts at the parent, so a canvas on the panel itself is not picked. Once both
  // references are found, later calls return at once.
  const eng::Transform* parent = transform()->parent();
  m_mainCanvas = parent ? parent->gameObject()->GetComponentInParent<eng::Canvas>() : nullptr;
  m_canvasRectTransform = m_mainCanvas ? m_mainCanvas->GetComponent<eng::RectTransform>() : nullptr;
  if (!m_mainCanvas || !m_canvasRectTransform) {
    eng::Log::Error(
        SafeAreaLog::NoCanvas,
        "SAFE AREA: '" + name() + "' has no canvas above it; the banner gap is not " + "applied");
    return false;
  }
  return true;
}

void UIBannerSafeAreaPanel::OnBannerShown(bool show) {
  // Recorded before any early return, so the state is kept even when no lift can be applied yet.
  m_bannerIsShown = show;
  if (!rectTransform) return;  // before the first frame: Start applies the state it finds
  if (!show) {
    rectTransform->SetOffsetMin({0.0f, 0.0f});
    return;
  }
  AdManager* ads = AdManager::Instance();
  const int screenHeight = engine().screen.height;
  if (!ads || !FindCanvas() || screenHeight <= 0) return;
  const float canvasHeight = m_mainCanvas->canvasSize().y;
  // Converts the banner's height to canvas units: a canvas 1280 high on a 2560 pixel screen with a
  // banner of 100 gives 0.5 * 100 + 5 = 55.
  const float lift =
      canvasHeight / static_cast<float>(screenHeight) * ads->BannerHeight() + kBannerMargin;
  rectTransform->SetOffsetMin({0.0f, lift});
  m_liftScreenWidth = engine().screen.width;
  m_liftScreenHeight = screenHeight;
  m_liftScreenDpi = engine().screen.dpi;
}

void UIBannerSafeAreaPanel::Update() {
  eng::Engine& e = engine();
  // OnBannerShown stores the inverted state, so the next press undoes this one.
  if (e.app.isEditor && e.Sys<eng::Input>().GetKeyDown('b')) OnBannerShown(!m_bannerIsShown);
  // An unknown (NaN) density that stays unknown is no change.
  const bool dpiMoved = e.screen.dpi != m_liftScreenDpi &&
                        !(std::isnan(e.screen.dpi) && std::isnan(m_liftScreenDpi));
  if (m_bannerIsShown && (e.screen.width != m_liftScreenWidth ||
                          e.screen.height != m_liftScreenHeight || dpiMoved))
    OnBannerShown(true);
}

}  // namespace game
