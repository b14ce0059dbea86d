// UINotchPanel: a panel that stretches itself over the screen's safe area.
//
// Given a safe area (screen pixels) it sets its anchors to that area's share of the screen,
// (x / W, y / H) to ((x + width) / W, (y + height) / H); its offsets are left as they are, so a
// panel built with zero offsets covers exactly the safe area. With a screen of no size the area
// is refused with an error in the log and the anchors stay.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_rect.h"
#include "game/ui/i_panel_notchable.h"

namespace game {

class UINotchPanel : public eng::Cloneable<UINotchPanel>, public IPanelNotchable {
 public:
  void ApplySafeArea(const eng::Rect& area) override;
  void RemapReferences(const eng::CloneMap& map) override { map.Remap(m_rectTransform); }

 private:
  eng::RectTransform* RectTransform();

  eng::Ref<eng::RectTransform> m_rectTransform;  // its own rectangle, fetched on first use
};

}  // namespace game
