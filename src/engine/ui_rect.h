// RectTransform: where a UI element sits inside its parent's rectangle.
//
// Placement is the usual anchor model. The anchors (fractions 0..1 of the parent rectangle) mark
// a reference area; the element's size is that area's size plus `sizeDelta`; its pivot (a
// fraction of its own rectangle) sits at the pivot-weighted point of the reference area plus
// `anchoredPosition`. Units are canvas units; the root Canvas above maps them to screen pixels.
//
// The GameObject's Transform supplies the hierarchy and `localScale` (x, y), applied around the
// pivot. `localPosition` is not read. `localRotation` is visual only: the renderer may turn a
// graphic about its own pivot, but hit testing and the placement of children ignore it.
// Children without a RectTransform occupy their parent's rectangle.
//
// ScreenRect() and friends are computed on demand by walking up the parents, in screen pixels
// with the origin at the bottom-left. They reflect layout groups only once layout has run; the
// UiSystem runs it every frame and before every hit test (or call UiSystem::RebuildLayout()).
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/component.h"
#include "engine/engine.h"

namespace eng {

// Nine-way alignment shared by texts and layout groups.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// (0, 0.5 or 1 from the left, 0, 0.5 or 1 from the bottom) for an alignment.
glm::vec2 AnchorFraction(TextAnchor anchor);

// A field that a clone does not copy: it starts from its default value.
template <class T>
struct NotCloned {
  T value{};
  NotCloned() = default;
  NotCloned(const NotCloned&) {}
  NotCloned& operator=(const NotCloned&) { return *this; }
};

// Overlap of two rectangles; zero-sized at the nearest corner when they do not overlap.
Rect Intersection(const Rect& a, const Rect& b);
inline glm::vec2 Center(const Rect& r) {
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// How one element's local units map to the screen: screen = origin + scale * local.
// `local` is the element's own rectangle relative to its pivot.
struct UiFrame {
  glm::vec2 origin{0.0f};  // screen position of the pivot
  glm::vec2 scale{1.0f};   // pixels per local unit
  Rect local;
  glm::vec2 ToScreen(glm::vec2 localPoint) const { return origin + scale * localPoint; }
  Rect ScreenRect() const;
};

class RectTransform : public Cloneable<RectTransform> {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};
  glm::vec2 anchoredPosition{0.0f};

  // Own rectangle in local units relative to the pivot (x, y = bottom-left corner).
  Rect rect() const;
  glm::vec2 size() const;

  // Corners relative to the anchors: offsetMin is the bottom-left, offsetMax the top-right.
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
  void SetOffsetMin(glm::vec2 value);
  void SetOffsetMax(glm::vec2 value);
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Anchors 0..1 and zero offsets: fills the parent.
  void Stretch();
  // Makes the size along `axis` equal `size` while keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Screen pixels, origin bottom-left, parents' layout and scales included.
  Rect ScreenRect() const { return ComputeFrame().ScreenRect(); }
  // The pivot on screen: a UI element's "world position".
  glm::vec2 ScreenPosition() const { return ComputeFrame().origin; }
  // Moves anchoredPosition so that the pivot lands on `screenPoint`.
  void SetScreenPosition(glm::vec2 screenPoint);
  // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
  void GetScreenCorners(glm::vec2 corners[4]) const;

  // Nearest ancestor with a RectTransform (the parent rectangle), or null.
  RectTransform* parentRect() const;
  // This element's mapping to the screen, from the chain of parents.
  UiFrame ComputeFrame() const;
  // The mapping of the parent rectangle (the screen in pixels when there is none).
  UiFrame ParentFrame() const;
  // This element's mapping given its parent rectangle's mapping.
  UiFrame ChildFrame(const UiFrame& parent) const;
  // The whole screen, one unit per pixel: the parent of a rectangle outside any canvas.
  static UiFrame ScreenFrame(const Screen& screen);
};

// Creates a GameObject on the UI layer with a RectTransform (under `parent` when given).
GameObject* CreateUiObject(Engine& engine, std::string name, Transform* parent = nullptr);
// The object's RectTransform, adding one if it has none.
RectTransform* RequireRect(GameObject* object);

}  // namespace eng
