/*
 * Scrolls by comparing the content and view rectangles in screen pixels and shifting the content's
 * anchoredPosition by the difference. Getters, setters and drag steps share one path: Measured()
 * takes a snapshot of both rectangles, the caller works out a pixel offset from it, and
 * MoveContent() converts that to canvas units. Nothing about the scroll position is stored here;
 * it is derived from the rectangles on each call.
 */
#include "engine/ui_scroll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/log_ids.h"
#include "engine/ui_layout.h"
#include "engine/ui_parts.h"
#include "engine/ui_system.h"

namespace eng {
namespace {
// Below this many pixels of travel a scroll view counts as having nothing to scroll.
constexpr float kMinRange = 0.01f;
}  // namespace

void ScrollRect::OnEnable() {
  engine().Sys<UiSystem>().Register(this);
}

void ScrollRect::OnDisable() {
  if (auto* ui = engine().FindSys<UiSystem>()) ui->Unregister(this);
}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return PartsOf(gameObject()).rect;
}

bool ScrollRect::Measured(Measure& m) const {
  RectTransform* c = content.get();
  RectTransform* v = viewRect();
  if (!c || !v) return false;
  m.view = v->ScreenRect();
  m.content = c->ScreenRect();
  // The parent's scale, since anchoredPosition is in the parent's units; the content's own
  // localScale must not count.
  m.pixelsPerUnit = c->ParentFrame().scale;
  return true;
}

// Leaves `m` as it was, so its content rectangle is out of date after a move; measure again before
// computing another offset. An axis with zero scale is skipped to avoid dividing by zero.
void ScrollRect::MoveContent(const Measure& m, glm::vec2 d) {
  RectTransform* c = content.get();
  if (!c) return;
  for (int a = 0; a < 2; ++a)
    if (d[a] != 0.0f && m.pixelsPerUnit[a] != 0.0f)
      c->anchoredPosition[a] += d[a] / m.pixelsPerUnit[a];
}

float ScrollRect::verticalNormalizedPosition() const {
  Measure m;
  if (!Measured(m)) return 1.0f;
  const float range = m.content.height - m.view.height;
  if (range <= kMinRange) return 1.0f;
  // With a view at y 100, height 200, and content height 500, the range is 300: content.y -200
  // gives 1 (tops level), 100 gives 0 (bottoms level).
  return std::clamp((m.view.y - m.content.y) / range, 0.0f, 1.0f);
}

float ScrollRect::horizontalNormalizedPosition() const {
  Measure m;
  if (!Measured(m)) return 0.0f;
  const float range = m.content.width - m.view.width;
  if (range <= kMinRange) return 0.0f;
  return std::clamp((m.view.x - m.content.x) / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  SetAxis(1, value);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  SetAxis(0, value);
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
  SetAxis(0, value.x);
  SetAxis(1, value.y);
}

void ScrollRect::SetAxis(int axis, float value) {
  // Must come before the clamp, which would let NaN through into anchoredPosition; infinities
  // simply clamp to an end.
  if (std::isnan(value)) {
    Log::Error(UiLog::ScrollNotANumber, "UI: scroll position NaN for '" + name() + "' ignored");
    return;
  }
  if (!content) {
    Log::Warning(UiLog::ScrollWithoutContent,
                 "UI: scroll view '" + name() + "' has no content to move");
    return;
  }
  value = std::clamp(value, 0.0f, 1.0f);
  // Fit the content first, so rows just added or removed count in the range measured below.
  RebuildLayout(content.get());
  Measure m;
  if (!Measured(m)) return;
  glm::vec2 d(0.0f);
  if (axis == 1) {
    const float range = m.content.height - m.view.height;
    const float target =
        range <= kMinRange ? m.view.y + m.view.height - m.content.height : m.view.y - value * range;
    d.y = target - m.content.y;
  } else {
    const float range = m.content.width - m.view.width;
    const float target = range <= kMinRange ? m.view.x : m.view.x - value * range;
    d.x = target - m.content.x;
  }
  MoveContent(m, d);
}

void ScrollRect::ScrollBy(glm::vec2 screenDelta) {
  Measure m;
  if (!Measured(m)) return;
  MoveContent(m, {horizontal ? screenDelta.x : 0.0f, vertical ? screenDelta.y : 0.0f});
  Clamp();
}

void ScrollRect::Clamp() {
  Measure m;
  if (!Measured(m)) return;
  glm::vec2 d(0.0f);
  if (vertical) {
    const float range = m.content.height - m.view.height;
    const float top = m.view.y + m.view.height;
    // Content that fits is pinned to the view's top, matching the 1 reported by
    // verticalNormalizedPosition(); horizontally it is pinned left.
    const float y = range <= kMinRange ? top - m.content.height
                                       : std::clamp(m.content.y, m.view.y - range, m.view.y);
    d.y = y - m.content.y;
  }
  if (horizontal) {
    const float range = m.content.width - m.view.width;
    const float x =
        range <= kMinRange ? m.view.x : std::clamp(m.content.x, m.view.x - range, m.view.x);
    d.x = x - m.content.x;
  }
  // Ignores tiny differences from float rounding, so content at rest is not rewritten.
  if (std::fabs(d.x) > 1e-4f || std::fabs(d.y) > 1e-4f) MoveContent(m, d);
}

}  // namespace eng
