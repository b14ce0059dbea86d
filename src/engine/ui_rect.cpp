#include "engine/ui_rect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/layers.h"
#include "engine/log.h"
#include "engine/log_ids.h"
#include "engine/ui_canvas.h"
#include "engine/ui_parts.h"

namespace eng {

glm::vec2 AnchorFraction(TextAnchor anchor) {
  const int i = static_cast<int>(anchor);
  const int col = i % 3;
  const int row = i / 3;  // 0 upper, 1 middle, 2 lower
  return {col * 0.5f, 1.0f - row * 0.5f};
}

Rect Intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect UiFrame::ScreenRect() const {
  const glm::vec2 a = ToScreen({local.x, local.y});
  const glm::vec2 b = ToScreen({local.x + local.width, local.y + local.height});
  // A negative scale mirrors the element; the covered area is still the same box.
  const glm::vec2 lo = glm::min(a, b);
  const glm::vec2 hi = glm::max(a, b);
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect RectTransform::rect() const {
  return ComputeFrame().local;
}

glm::vec2 RectTransform::size() const {
  const Rect r = rect();
  return {r.width, r.height};
}

void RectTransform::SetOffsetMin(glm::vec2 value) {
  const glm::vec2 change = value - offsetMin();
  sizeDelta -= change;
  anchoredPosition += change * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
  const glm::vec2 change = value - offsetMax();
  sizeDelta += change;
  anchoredPosition += change * pivot;
}

void RectTransform::Stretch() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  sizeDelta = glm::vec2(0.0f);
  anchoredPosition = glm::vec2(0.0f);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  if (!std::isfinite(size)) {
    Log::Error(UiLog::SizeRefused,
               "UI: size " + std::to_string(size) + " for '" + name() + "' ignored");
    return;
  }
  const int a = static_cast<int>(axis);
  const UiFrame parent = ParentFrame();
  const float parentSize = a == 0 ? parent.local.width : parent.local.height;
  sizeDelta[a] = size - parentSize * (anchorMax[a] - anchorMin[a]);
}

void RectTransform::SetScreenPosition(glm::vec2 screenPoint) {
  if (Canvas* c = PartsOf(gameObject()).canvas; c && c->isRootCanvas()) {
    Log::Warning(UiLog::RootCanvasNotMoved,
                 "UI: a root canvas '" + name() + "' always covers the screen; not moved");
    return;
  }
  const UiFrame parent = ParentFrame();
  const glm::vec2 now = ChildFrame(parent).origin;
  const glm::vec2 delta = screenPoint - now;
  for (int a = 0; a < 2; ++a)
    if (parent.scale[a] != 0.0f) anchoredPosition[a] += delta[a] / parent.scale[a];
}

void RectTransform::GetScreenCorners(glm::vec2 corners[4]) const {
  const Rect r = ScreenRect();
  corners[0] = {r.x, r.y};
  corners[1] = {r.x, r.y + r.height};
  corners[2] = {r.x + r.width, r.y + r.height};
  corners[3] = {r.x + r.width, r.y};
}

RectTransform* RectTransform::parentRect() const {
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    if (RectTransform* rt = PartsOf(t->gameObject()).rect) return rt;
  return nullptr;
}

UiFrame RectTransform::ScreenFrame(const Screen& screen) {
  UiFrame f;
  f.local = Rect{0, 0, static_cast<float>(std::max(screen.width, 0)),
                 static_cast<float>(std::max(screen.height, 0))};
  return f;
}

namespace {

// The frame of `rt`, or with `parentOnly` the frame of the rectangle it sits in, from a single
// walk up the parents. It does what the recursion "a root canvas gives its RootFrame, any other
// rectangle its ChildFrame of its parent rectangle's frame" does, with the same arithmetic in the
// same order, but looks each object's parts up once: layout, scroll views and screen-placed
// widgets ask for frames all the time.
UiFrame ResolveFrame(const RectTransform* rt, bool parentOnly) {
  constexpr std::size_t kInline = 32;
  const RectTransform* inlineChain[kInline];
  std::vector<const RectTransform*> spill;
  std::size_t n = 0;
  auto push = [&](const RectTransform* r) {
    if (n < kInline) {
      inlineChain[n++] = r;
      return;
    }
    if (spill.empty()) spill.assign(inlineChain, inlineChain + kInline);
    spill.push_back(r);
    ++n;
  };
  auto at = [&](std::size_t i) { return n <= kInline ? inlineChain[i] : spill[i]; };

  const Canvas* topCanvas = nullptr;  // the highest Canvas on the way up: the root canvas
  std::size_t topCanvasRect = n;      // index of its object's rectangle in the chain, if any
  bool haveTopRect = false;
  for (const Transform* t = rt->transform(); t; t = t->parent()) {
    const bool self = t == rt->transform();
    if (self && parentOnly) continue;  // a canvas here only matters to the objects below
    const UiParts p = PartsOf(t->gameObject());
    const RectTransform* r = self ? rt : p.rect;
    if (r) push(r);
    if (p.canvas) {
      topCanvas = p.canvas;
      haveTopRect = r != nullptr;
      topCanvasRect = n - 1;
    }
  }
  UiFrame frame;
  std::size_t i = n;  // next rectangle to place, counting down
  if (topCanvas && haveTopRect) {
    frame = topCanvas->RootFrame();
    i = topCanvasRect;
  } else {
    frame = RectTransform::ScreenFrame(rt->engine().screen);
    if (n == 0) return frame;
    frame = at(n - 1)->ChildFrame(frame);
    i = n - 1;
  }
  while (i > 0) frame = at(--i)->ChildFrame(frame);
  return frame;
}

}  // namespace

UiFrame RectTransform::ParentFrame() const {
  return ResolveFrame(this, true);
}

UiFrame RectTransform::ComputeFrame() const {
  return ResolveFrame(this, false);
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent) const {
  const glm::vec2 pmin(parent.local.x, parent.local.y);
  const glm::vec2 psize(parent.local.width, parent.local.height);
  const glm::vec2 refMin = pmin + anchorMin * psize;
  const glm::vec2 refMax = pmin + anchorMax * psize;
  // A size below zero has no sensible area; it collapses to a point at the pivot.
  const glm::vec2 sz = glm::max(refMax - refMin + sizeDelta, glm::vec2(0.0f));
  const glm::vec2 pivotPos = glm::mix(refMin, refMax, pivot) + anchoredPosition;
  const glm::vec3& ls = transform()->localScale();
  UiFrame f;
  f.origin = parent.ToScreen(pivotPos);
  f.scale = parent.scale * glm::vec2(ls.x, ls.y);
  f.local = Rect{-pivot.x * sz.x, -pivot.y * sz.y, sz.x, sz.y};
  return f;
}

GameObject* CreateUiObject(Engine& engine, std::string name, Transform* parent) {
  GameObject* go = engine.CreateObject(std::move(name), parent);
  go->layer = Layers::kUI;
  go->AddComponent<RectTransform>();
  return go;
}

RectTransform* RequireRect(GameObject* object) {
  if (!object) return nullptr;
  if (auto* rt = object->GetComponent<RectTransform>()) return rt;
  return object->AddComponent<RectTransform>();
}

}  // namespace eng
