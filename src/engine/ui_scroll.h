// Scroll views: RectMask2D clipping and ScrollRect.
//
// RectMask2D on an object clips everything below it to its rectangle: the renderer draws only
// the inside, and hit tests outside it never reach the children (its own graphic is unaffected).
// A scroll view's viewport carries one.
//
// ScrollRect moves `content` inside `viewport` (its own rectangle when viewport is not set).
// Movement is clamped: along a scrolling axis the content never leaves a gap at either end, and
// content smaller than the viewport stays aligned to its top (or left). A pointer pressed inside
// the scroll view that moves further than the UiSystem's drag threshold becomes a drag: the
// content follows the pointer from the press point and the press no longer clicks (the way
// lists behave on phones). There is no inertia, so runs stay repeatable. Normalized positions:
// vertical 1 = top, 0 = bottom; horizontal 0 = left, 1 = right. Setting one lays out the content
// first, so it is right even straight after rows were added.
#pragma once

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ui_rect.h"

namespace eng {

class UiSystem;

class RectMask2D : public Cloneable<RectMask2D> {};

class ScrollRect : public Cloneable<ScrollRect> {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;

  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  glm::vec2 normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }
  void SetNormalizedPosition(glm::vec2 value);

  // The viewport, or this object's own rectangle.
  RectTransform* viewRect() const;
  // Moves the content by a pointer movement in screen pixels along the enabled axes, clamped.
  void ScrollBy(glm::vec2 screenDelta);
  // Pulls the content back inside its allowed range (the UiSystem does it every frame).
  void Clamp();
  bool IsDragging() const { return dragCount_.value > 0; }

  void OnEnable() override;
  void OnDisable() override;

  void RemapReferences(const CloneMap& map) override {
    map.Remap(content);
    map.Remap(viewport);
  }

 private:
  friend class UiSystem;
  struct Measure {
    Rect view;                      // screen pixels
    Rect content;                   // screen pixels
    glm::vec2 pixelsPerUnit{1.0f};  // of the content's parent rectangle
  };
  bool Measured(Measure& m) const;
  void MoveContent(const Measure& m, glm::vec2 screenDelta);
  void SetAxis(int axis, float value);

  NotCloned<int> dragCount_;
};

}  // namespace eng
