/*
 * Lays out UI rectangles in two passes over a subtree. RebuildLayout first runs the fitters from
 * the leaves up, so a parent measures children that already have their fitted size, then applies
 * the groups from the root down, because a child's frame depends on what its parent's group has
 * just written. PreferredSize links the two: fitters and groups both measure through it, and it
 * calls back into nested groups. Throughout, axis 0 is horizontal and 1 vertical, and group
 * offsets run down from the top left corner.
 */
#include "engine/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/ui_parts.h"
#include "engine/ui_system.h"

namespace eng {
namespace {

const LayoutElement* ElementOf(const GameObject* go) {
  const LayoutElement* le = PartsOf(go).element;
  return le && le->enabled() ? le : nullptr;
}

const LayoutGroup* GroupOf(const GameObject* go) {
  const LayoutGroup* g = PartsOf(go).layout;
  return g && g->enabled() ? g : nullptr;
}

// Weight by which a child takes part in sharing out spare space. Negative settings count as 0, and
// forceExpand only raises the weight to at least 1: 0 becomes 1, but 3 stays 3.
float Flexible(const RectTransform* child, int axis, bool forceExpand) {
  float flex = 0.0f;
  if (const LayoutElement* le = ElementOf(child->gameObject()))
    flex = std::max(0.0f, axis == 0 ? le->flexibleWidth : le->flexibleHeight);
  return forceExpand ? std::max(flex, 1.0f) : flex;
}

glm::vec2 PadStart(const Padding& p) {
  return {p.left, p.top};
}
glm::vec2 PadEnd(const Padding& p) {
  return {p.right, p.bottom};
}

glm::vec2 SizeOf(const Rect& r) {
  return {r.width, r.height};
}

void FitPass(GameObject* go) {
  if (!go->activeInHierarchy()) return;
  // Children go first, since a fitter here may measure sizes that their fitters change.
  for (Transform* child : go->transform().children()) FitPass(child->gameObject());
  if (ContentSizeFitter* f = PartsOf(go).fitter; f && f->enabled()) f->Fit();
}

// Top-down, handing each object's frame to its children so no frame is computed twice.
void PlacePass(GameObject* go, const UiFrame& frame) {
  // Must precede the loop: ApplyIn rewrites the anchors and sizes from which ChildFrame derives
  // the children's frames.
  if (LayoutGroup* g = PartsOf(go).layout; g && g->enabled()) g->ApplyIn(frame);
  for (Transform* child : go->transform().children()) {
    GameObject* c = child->gameObject();
    if (!c->activeInHierarchy()) continue;
    const RectTransform* rt = PartsOf(c).rect;
    // An object without a rectangle is transparent to layout and hands on the frame it was given.
    PlacePass(c, rt ? rt->ChildFrame(frame) : frame);
  }
}

// The frame of `go`, or of the rectangle it sits in when it has none.
UiFrame FrameOf(const GameObject* go) {
  for (const Transform* t = &go->transform(); t; t = t->parent())
    if (const RectTransform* rt = PartsOf(t->gameObject()).rect) return rt->ComputeFrame();
  return RectTransform::ScreenFrame(go->engine().screen);
}

}  // namespace

// A non-negative preferred size on the element wins, even 0; a negative one means unset and falls
// back to the object's own group, then to 0. The minimum is applied last: unset, group 120,
// minimum 150 gives 150.
float PreferredSize(const RectTransform* child, int axis) {
  if (!child) return 0.0f;
  const GameObject* go = child->gameObject();
  float pref = -1.0f;
  float min = 0.0f;
  if (const LayoutElement* le = ElementOf(go)) {
    pref = axis == 0 ? le->preferredWidth : le->preferredHeight;
    min = std::max(0.0f, axis == 0 ? le->minWidth : le->minHeight);
  }
  if (pref < 0.0f)
    if (const LayoutGroup* g = GroupOf(go)) pref = g->PreferredSize()[axis];
  return std::max(std::max(pref, 0.0f), min);
}

// ---------------------------------------------------------------- LayoutGroup

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform()->children()) {
    GameObject* go = t->gameObject();
    // Tests the child's own switch, not the hierarchy, so a group below an inactive parent can
    // still be measured.
    if (!go->activeSelf()) continue;
    const UiParts p = PartsOf(go);
    if (!p.rect) continue;
    if (const LayoutElement* le = p.element; le && le->enabled() && le->ignoreLayout) continue;
    RectTransform* rt = p.rect;
    out.push_back(rt);
  }
  return out;
}

void LayoutGroup::OnEnable() {
  engine().Sys<UiSystem>().Register(this);
}

void LayoutGroup::OnDisable() {
  // FindSys may return null, and then there is nothing to unregister from.
  if (auto* ui = engine().FindSys<UiSystem>()) ui->Unregister(this);
}

void LayoutGroup::Apply() {
  if (const RectTransform* rt = PartsOf(gameObject()).rect) ApplyIn(rt->ComputeFrame());
}

// Pins both anchors to the parent's top left corner, so sizeDelta is the size itself and
// anchoredPosition the pivot's offset, with y pointing up. Offset (10, 20), size (100, 50) and a
// centred pivot give (60, -45).
void LayoutGroup::Place(RectTransform* child, glm::vec2 fromTopLeft, glm::vec2 size) {
  child->anchorMin = child->anchorMax = glm::vec2(0.0f, 1.0f);
  child->sizeDelta = size;
  child->anchoredPosition = {fromTopLeft.x + child->pivot.x * size.x,
                             -(fromTopLeft.y + (1.0f - child->pivot.y) * size.y)};
}

glm::vec2 LayoutGroup::AlignmentFromTopLeft() const {
  const glm::vec2 f = AnchorFraction(childAlignment);
  return {f.x, 1.0f - f.y};
}

// ---------------------------------------------------------------- lists

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  const int main = MainAxis();
  const int cross = 1 - main;
  const bool control[2] = {childControlWidth, childControlHeight};
  const RectTransform* rt = PartsOf(gameObject()).rect;
  const std::vector<RectTransform*> kids = LayoutChildren();
  const UiFrame frame = rt ? rt->ComputeFrame() : UiFrame{};
  float sumMain = 0.0f;
  float maxCross = 0.0f;
  for (const RectTransform* kid : kids) {
    const glm::vec2 cur = SizeOf(kid->ChildFrame(frame).local);
    // A child whose size is not controlled on this axis counts with its current size, as ApplyIn
    // will leave that unchanged.
    sumMain += control[main] ? eng::PreferredSize(kid, main) : cur[main];
    maxCross = std::max(maxCross, control[cross] ? eng::PreferredSize(kid, cross) : cur[cross]);
  }
  // The check for empty matters: size() is unsigned, so 0 - 1 would wrap to a huge count.
  if (!kids.empty()) sumMain += spacing * static_cast<float>(kids.size() - 1);
  const glm::vec2 pad = PadStart(padding) + PadEnd(padding);
  glm::vec2 out(0.0f);
  out[main] = pad[main] + sumMain;
  out[cross] = pad[cross] + maxCross;
  return out;
}

void HorizontalOrVerticalLayoutGroup::ApplyIn(const UiFrame& frame) {
  const int main = MainAxis();
  const int cross = 1 - main;
  const bool control[2] = {childControlWidth, childControlHeight};
  const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  const glm::vec2 start = PadStart(padding);
  const glm::vec2 inner = glm::max(SizeOf(frame.local) - start - PadEnd(padding), glm::vec2(0.0f));
  const glm::vec2 align = AlignmentFromTopLeft();
  const std::vector<RectTransform*> kids = LayoutChildren();
  const std::size_t n = kids.size();
  if (n == 0) return;

  std::vector<glm::vec2> cur(n);
  std::vector<float> mainSize(n), flex(n);
  float total = spacing * static_cast<float>(n - 1);
  float sumFlex = 0.0f;
  // Measures every child before any is placed, because each share depends on the totals.
  for (std::size_t i = 0; i < n; ++i) {
    cur[i] = SizeOf(kids[i]->ChildFrame(frame).local);
    mainSize[i] = control[main] ? eng::PreferredSize(kids[i], main) : cur[i][main];
    flex[i] = Flexible(kids[i], main, expand[main]);
    total += mainSize[i];
    sumFlex += flex[i];
  }
  // Spare space goes to flexible children by weight, or else shifts the whole row by the
  // alignment. With 300 inside, two children of 100 and spacing 10, 90 is spare: weights 1 and 2
  // give slots of 130 and 160. When space is short nothing shrinks, and the children run past the
  // end.
  const float extra = inner[main] - total;
  const bool share = extra > 0.0f && sumFlex > 0.0f;
  float cursor = start[main] + (!share && extra > 0.0f ? extra * align[main] : 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    const float slot = mainSize[i] + (share ? extra * flex[i] / sumFlex : 0.0f);
    // An uncontrolled child keeps its size and is aligned inside its slot instead of filling it.
    const float along = control[main] ? slot : mainSize[i];
    float across = cur[i][cross];
    if (control[cross])
      across = Flexible(kids[i], cross, expand[cross]) > 0.0f ? inner[cross]
                                                              : eng::PreferredSize(kids[i], cross);
    glm::vec2 pos(0.0f), size(0.0f);
    pos[main] = cursor + (slot - along) * align[main];
    pos[cross] = start[cross] + (inner[cross] - across) * align[cross];
    size[main] = along;
    size[cross] = across;
    Place(kids[i], pos, size);
    cursor += slot + spacing;
  }
}

// ---------------------------------------------------------------- grid

glm::ivec2 GridLayoutGroup::GridShape(int count) const {
  if (count <= 0) return {0, 0};
  int cols = 1;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      cols = std::max(1, constraintCount);
      break;
    case Constraint::FixedRowCount: {
      const int rows = std::max(1, constraintCount);
      // Rounds up, so 7 children in 3 rows need 3 columns.
      cols = (count + rows - 1) / rows;
      break;
    }
    case Constraint::Flexible: {
      const RectTransform* rt = PartsOf(gameObject()).rect;
      const float width = rt ? rt->rect().width - padding.left - padding.right : 0.0f;
      const float step = cellSize.x + spacing.x;
      // n columns take n * step less one spacing, hence the spacing added to the width: 320 with
      // cells of 100 and spacing 10 gives 330 / 110 = 3. The small tolerance keeps an exact fit
      // from losing a column to rounding. A step of 0 or less leaves one column.
      if (step > 0.0f && std::isfinite(width))
        cols = std::max(1, static_cast<int>(std::floor((width + spacing.x + 1e-3f) / step)));
      break;
    }
  }
  // Unused columns are dropped, so the block is measured and aligned by the columns really filled.
  cols = std::min(cols, count);
  return {cols, (count + cols - 1) / cols};
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
  const glm::ivec2 shape = GridShape(static_cast<int>(LayoutChildren().size()));
  const glm::vec2 cells(shape);
  const glm::vec2 block = cells * cellSize + glm::max(cells - 1.0f, glm::vec2(0.0f)) * spacing;
  return PadStart(padding) + PadEnd(padding) + block;
}

void GridLayoutGroup::ApplyIn(const UiFrame& frame) {
  const std::vector<RectTransform*> kids = LayoutChildren();
  const int n = static_cast<int>(kids.size());
  if (n == 0) return;
  const glm::ivec2 shape = GridShape(n);
  const glm::vec2 cells(shape);
  const glm::vec2 block = cells * cellSize + glm::max(cells - 1.0f, glm::vec2(0.0f)) * spacing;
  const glm::vec2 start = PadStart(padding);
  const glm::vec2 inner = SizeOf(frame.local) - start - PadEnd(padding);
  // A block larger than the space makes the difference negative; centred, it sticks out equally on
  // both sides.
  const glm::vec2 offset = start + (inner - block) * AlignmentFromTopLeft();
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int col = i % shape.x;
    int row = i / shape.x;
    // Mirroring the index keeps the row-by-row order but starts at the other edge: with 3 columns,
    // child 0 lands in column 2.
    if (fromRight) col = shape.x - 1 - col;
    if (fromBottom) row = shape.y - 1 - row;
    const glm::vec2 pos = offset + glm::vec2(col, row) * (cellSize + spacing);
    Place(kids[i], pos, cellSize);
  }
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::OnEnable() {
  engine().Sys<UiSystem>().Register(this);
}

void ContentSizeFitter::OnDisable() {
  if (auto* ui = engine().FindSys<UiSystem>()) ui->Unregister(this);
}

void ContentSizeFitter::Fit() {
  RectTransform* rt = PartsOf(gameObject()).rect;
  if (!rt) return;
  // With neither a group nor an element the preferred size would be 0, and fitting would collapse
  // the rectangle.
  if (!GroupOf(gameObject()) && !ElementOf(gameObject())) return;
  // Width comes before height because a flexible grid derives its column count, and so its height,
  // from the current width.
  if (horizontalFit == FitMode::PreferredSize)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, eng::PreferredSize(rt, 0));
  if (verticalFit == FitMode::PreferredSize)
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, eng::PreferredSize(rt, 1));
}

void RebuildLayout(RectTransform* root) {
  if (root) RebuildLayout(root->gameObject());
}

void RebuildLayout(GameObject* root) {
  if (!root || !root->IsAlive()) return;
  FitPass(root);
  // The root's frame is computed only after FitPass, which may have resized it. PlacePass does not
  // check its own root for being active, so that is done here.
  if (root->activeInHierarchy()) PlacePass(root, FrameOf(root));
}

}  // namespace eng
