// UIToggleButton: a small two-picture icon that shows an on/off value.
//
// SetValue stores the value and shows `spriteOn` or `spriteOff` on the image of its own object;
// on its first frame it shows the value it holds. Code that writes `m_value` directly calls
// Refresh afterwards.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

namespace game {

class UIToggleButton : public eng::Cloneable<UIToggleButton> {
 public:
  static constexpr const char* kName = "UIToggleButton";

  std::string spriteOn;
  std::string spriteOff;
  bool m_value = false;

  void SetValue(bool v);
  void Refresh();
  void Start() override { Refresh(); }

 private:
  eng::Image* image();
  eng::Ref<eng::Image> m_imgMain;
};

}  // namespace game
