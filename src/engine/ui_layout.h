// Automatic layout: vertical / horizontal lists, grids and size fitting.
//
// A layout group places the active children of its object (children with a LayoutElement that
// has ignoreLayout are left alone; inactive children are skipped and take no room). A placed
// child is anchored to the group's top-left corner, its anchoredPosition and sizeDelta are
// written, and its pivot is kept. Scales and rotations of children are not taken into account.
//
// Sizes a list uses for a child, per axis: when the group does not control that axis, the
// child's current size; when it does, the child's preferred size — a LayoutElement's preferred
// value if set, else the preferred size of the child's own layout group, else 0 — and
// childForceExpand (or a LayoutElement flexible value) shares out leftover room. With the
// defaults, a VerticalLayoutGroup stretches rows to its width and keeps their own heights.
//
// ContentSizeFitter sets its object's size to the preferred size of its layout group, so a
// scroll view's content grows with its rows. RebuildLayout(root) first fits sizes bottom-up, then
// places children top-down; the UiSystem does the same for every active canvas each frame and
// before hit tests, visiting only the live groups and fitters (they register themselves while
// enabled), in the order the walk of the whole tree would reach them.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/ui_rect.h"

namespace eng {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Per-child overrides for the layout a parent group applies (a negative value means unset).
class LayoutElement : public Cloneable<LayoutElement> {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The size this group needs for its children, padding included, in local units.
  virtual glm::vec2 PreferredSize() const = 0;
  // Places the children inside the object's current rectangle.
  void Apply();
  // The same, given this object's current frame (the layout pass has it at hand).
  virtual void ApplyIn(const UiFrame& frame) = 0;

  // Live groups are known to the UiSystem, so its layout pass visits them and nothing else.
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Active children that take part in the layout, in sibling order.
  std::vector<RectTransform*> LayoutChildren() const;
  // Writes a child's placement from its top-left corner offset inside this group's rectangle.
  static void Place(RectTransform* child, glm::vec2 fromTopLeft, glm::vec2 size);
  // Offsets of the children's block along each axis: 0 left / top, 0.5 centre, 1 right / bottom.
  glm::vec2 AlignmentFromTopLeft() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = true;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = false;

  glm::vec2 PreferredSize() const override;
  void ApplyIn(const UiFrame& frame) override;

 protected:
  virtual int MainAxis() const = 0;  // 0 horizontal list, 1 vertical list
};

// Rows from top to bottom.
class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 protected:
  int MainAxis() const override { return 1; }
};

// Columns from left to right; by default children keep their widths and fill the height.
class HorizontalLayoutGroup
    : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  HorizontalLayoutGroup() {
    childControlWidth = false;
    childControlHeight = true;
    childForceExpandWidth = false;
    childForceExpandHeight = true;
  }

 protected:
  int MainAxis() const override { return 0; }
};

// Equal cells filled row by row from the start corner.
class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  glm::vec2 cellSize{100.0f};
  glm::vec2 spacing{0.0f};
  Corner startCorner = Corner::UpperLeft;
  Constraint constraint = Constraint::Flexible;  // Flexible: as many columns as fit the width
  int constraintCount = 2;

  glm::vec2 PreferredSize() const override;
  void ApplyIn(const UiFrame& frame) override;
  // Columns and rows used for `count` children at the current width.
  glm::ivec2 GridShape(int count) const;
};

class ContentSizeFitter : public Cloneable<ContentSizeFitter> {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Resizes the object to its layout group's (or LayoutElement's) preferred size.
  void Fit();

  void OnEnable() override;
  void OnDisable() override;
};

// The preferred size of `child` for a parent group (see the top of this file).
float PreferredSize(const RectTransform* child, int axis);
// Fits and places the subtree under `root` (active objects only).
void RebuildLayout(RectTransform* root);
void RebuildLayout(GameObject* root);

}  // namespace eng
