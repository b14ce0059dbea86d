// Canvas: the root of a UI tree, mapping the 1080 × 1920 reference layout to the real screen.
//
// A root canvas (a Canvas with no Canvas above it) always covers the whole screen: its rectangle
// is the screen size in canvas units (screen pixels / scaleFactor), whatever its RectTransform
// says. With "scale with screen size" the scale factor blends the width and height ratios to the
// reference resolution in log space: matchWidthOrHeight 0 follows the width, 1 the height, 0.5
// the geometric mean. It is recomputed from engine.screen on every use, so resizes and rotations
// need no call. Canvases are drawn by ascending sortingOrder (ties: the one created later is on
// top); hit tests go the other way. A Canvas below another one is an ordinary rectangle.
//
// Adding a Canvas brings up the UiSystem (and through it the pointer routing), so a tree built by
// code is clickable without further set-up.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ui_rect.h"

namespace eng {

class Canvas : public Cloneable<Canvas> {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;   // 0 = width, 1 = height
  float constantScaleFactor = 1.0f;  // used by ConstantPixelSize
  int sortingOrder = 0;

  // Screen pixels per canvas unit for the current screen.
  float scaleFactor() const;
  static float ComputeScaleFactor(const Screen& screen, glm::vec2 referenceResolution,
                                  float matchWidthOrHeight);
  // True when no ancestor has a Canvas.
  bool isRootCanvas() const;
  // The screen in canvas units, pivoted at this canvas's RectTransform pivot.
  UiFrame RootFrame() const;
  // The screen size in canvas units.
  glm::vec2 canvasSize() const;

  // Creation stamp; among equal sorting orders the later canvas is on top.
  std::uint64_t serial() const { return serial_.value; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  NotCloned<std::uint64_t> serial_;
};

}  // namespace eng
