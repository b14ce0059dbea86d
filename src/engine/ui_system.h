// UiSystem: layout, hit testing, clicks and scroll drags for every canvas; the draw list.
//
// Created by the first Canvas (or engine.Sys<UiSystem>()). It registers as a pointer interceptor
// of the Input system (creating that system if needed), so UI gets each press before the scene.
//
// Hit testing (Raycast): canvases from the highest sortingOrder down (ties: the later one
// first); inside a canvas the last drawn graphic wins (children over parents, later siblings
// over earlier ones). A graphic counts when it is enabled, active, has raycastTarget, lies inside
// every RectMask2D above it and under no CanvasGroup that lets rays pass. Bounds are inclusive.
//
// Pointer routing: a press on any such graphic is taken (the scene does not see it), even when
// nothing there reacts. The press belongs to the nearest active Button at or above the graphic —
// if that button is interactable at the press — and to the nearest ScrollRect at or above it.
// Moving further than DragThresholdPixels() from the press point inside a ScrollRect turns the
// press into a scroll drag: the button is let go and will not click. A release whose hit test
// resolves to the same button, still interactable and not turned off since the press, clicks it
// once. Each pointer id is tracked on its own.
//
// Hover: on a frame that is drawn, the interactable button under Input's HoverPosition (a resting
// mouse; never a touch) is hovered, unless a press is under way: it is drawn lifted a little and
// grown, its subtree with it. Hit tests, presses and clicks do not see the lift, so a click lands
// exactly as it would without it.
//
// Every frame (EndFrame) and before each hit test the system rebuilds the layout of every
// active canvas, clamps scroll views and refreshes button tints. The renderer reads
// BuildDrawList(), which does the same first, so it can run in any order relative to EndFrame.
// Only what can change something is visited: the live layout groups, size fitters, scroll views
// and buttons (each registers itself while enabled), so a frame costs nothing for the static
// parts of the tree however large it is.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/pointer_interceptor.h"
#include "engine/ui_rect.h"

namespace eng {

class Button;
class Canvas;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class ScrollRect;

// One graphic to draw, back to front, with everything the renderer needs resolved.
struct UiDrawItem {
  const Graphic* graphic = nullptr;  // an Image or a Text (dynamic_cast to tell)
  Rect rect;                         // screen pixels, origin bottom-left
  bool clipped = false;              // draw only inside `clip`
  Rect clip;
  glm::vec4 color{1.0f};          // DisplayColor() with the CanvasGroup alpha multiplied in
  glm::vec2 pixelsPerUnit{1.0f};  // screen pixels per local unit (font sizes, borders)
  glm::vec2 pivot{0.0f};          // screen position of the pivot
  float rotationDegrees = 0.0f;   // own z rotation, counter-clockwise about the pivot
  int sortingOrder = 0;           // of the canvas
};

class UiSystem final : public System, public PointerInterceptor {
 public:
  explicit UiSystem(Engine& engine);
  SystemOrder order() const override { return SystemOrder::Ui; }
  // Input keeps a plain pointer to this system; both live exactly as long as the engine and
  // nothing is routed while it is torn down, so the registration is not undone here.
  ~UiSystem() override = default;

  // ---- PointerInterceptor (screen pixels, origin bottom-left) ----
  bool PointerDown(int pointerId, glm::vec2 position) override;
  void PointerMove(int pointerId, glm::vec2 position) override;
  void PointerUp(int pointerId, glm::vec2 position) override;

  // ---- queries ----
  // Topmost raycast-target graphic under the point, or null.
  Graphic* Raycast(glm::vec2 screenPos);
  bool IsPointerOverUI(glm::vec2 screenPos) { return Raycast(screenPos) != nullptr; }
  // The button a press at this point would go to (interactable or not), or null.
  Button* ButtonAt(glm::vec2 screenPos);
  // Centre of the visible (unclipped) part of the button, or nothing when it cannot be seen:
  // inactive, outside an active canvas, or clipped away entirely. Covering by other UI is not
  // checked here; ButtonAt(centre) tells whether a click there would reach it.
  std::optional<glm::vec2> ButtonCenter(const Button* button);
  // Scrolls the scroll view under the point (the nearest one at or above the topmost graphic
  // there) as a drag of `screenDelta` would; false when there is none. The mouse wheel and the
  // keyboard's scroll keys reach lists through it.
  bool ScrollAt(glm::vec2 screenPos, glm::vec2 screenDelta);
  // Active button whose object has this name, or whose path ("Canvas/Shop/btnBuy") is this or
  // ends with "/" + this. First in creation order.
  Button* FindButton(std::string_view nameOrPath) const;
  // Root canvases that are active, in draw order (bottom first).
  std::vector<Canvas*> ActiveCanvases() const;

  // Press distance in pixels after which a press inside a scroll view becomes a drag:
  // dragThresholdInches of the screen's dpi, at least 10 pixels.
  float DragThresholdPixels() const;
  float dragThresholdInches = 0.04f;

  // ---- per frame ----
  // Lays out every active canvas and clamps its scroll views.
  void RebuildLayout();
  // RebuildLayout, then the button tints and hover; then every visible graphic back to front.
  std::vector<UiDrawItem> BuildDrawList();
  void EndFrame() override;

  // Live (active and enabled) canvases, buttons and scroll views register themselves, so a frame
  // never has to search the whole scene for them.
  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  void Register(Button* button);
  void Unregister(Button* button);
  void Register(ScrollRect* scroll);
  void Unregister(ScrollRect* scroll);
  void Register(LayoutGroup* group);
  void Unregister(LayoutGroup* group);
  void Register(ContentSizeFitter* fitter);
  void Unregister(ContentSizeFitter* fitter);
  // The button drawn hovered, or null.
  Button* HoveredButton() const;
  // Canvas units a hovered button is drawn higher, and how much larger.
  static constexpr float kHoverLiftUnits = 6.0f;
  static constexpr float kHoverGrowth = 1.04f;
  // Creation stamp of a canvas: among equal sorting orders the later one is on top.
  std::uint64_t NextCanvasSerial() { return nextCanvasSerial_++; }

 private:
  struct Press {
    Ref<Button> button;
    std::uint32_t buttonEpoch = 0;
    Ref<ScrollRect> scroll;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
    bool dragging = false;
  };
  void Prepare();
  void RunLayoutParts();
  void RefreshTints();
  void RefreshHover();
  Graphic* RaycastNow(glm::vec2 screenPos) const;
  void EndPress(Press& press);

  std::unordered_map<int, Press> presses_;
  std::vector<Canvas*> canvases_;
  std::vector<Button*> buttons_;
  Ref<Button> hovered_;
  std::vector<ScrollRect*> scrolls_;
  std::vector<LayoutGroup*> layouts_;
  std::vector<ContentSizeFitter*> fitters_;
  std::uint64_t nextCanvasSerial_ = 1;
};

}  // namespace eng
