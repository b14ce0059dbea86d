// FitToCanvas: keeps a window's panel whole on the screen, shrinking it as a whole if need be.
//
// The windows are laid out on the 1080 x 1920 reference canvas. On the narrowest phones (9:21)
// the canvas is about 940 units wide, and on tablets (3:4) about 1660 high: a panel of 1000 with
// its close button standing out at the corner would be cut at the edges, and a tall one would
// cover the header's counters. Every frame the panel, where its window placed it (`offset` from
// the canvas centre), takes the largest uniform scale at most 1 that keeps `width` across
// `margin` inside both side edges and its height (plus `overhang` standing out above it) clear
// of the header (`top` units) and the banner (`bottom` units). Texts, buttons and previews shrink
// with it.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"

namespace game {

class FitToCanvas : public eng::Cloneable<FitToCanvas> {
 public:
  float width = 1000.0f;    // canvas units the panel needs across, its overhangs included
  float overhang = 20.0f;   // how far the close button stands out above the panel's top
  float margin = 12.0f;     // kept free at each side edge of the canvas
  float top = 140.0f;       // the header's counters, kept free above the panel
  float bottom = 120.0f;    // the banner's band, kept free below it
  glm::vec2 offset{0.0f};   // where the window's own layout puts the panel's centre

  // The scale for a canvas of `canvas` units and a panel `panelHeight` units high.
  float ScaleFor(glm::vec2 canvas, float panelHeight) const;

  void Update() override;
};

}  // namespace game
