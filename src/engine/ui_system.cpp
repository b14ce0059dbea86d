/*
 * Lays out, hit-tests and draws the canvas trees, and turns pointer events into button presses,
 * clicks and scroll drags. Drawing and hit testing both recurse with a Walk that carries frame,
 * clip and group state downwards, so they agree on rectangles except for the hover lift, which is
 * applied while drawing. Layout runs from lists of registered parts and comes before each hit test
 * or draw list, because both read its results. Presses live in a map keyed by pointer id: a move
 * may turn one into a drag, and a release removes it and may click.
 */
#include "engine/ui_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input.h"
#include "engine/ui_canvas.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_layout.h"
#include "engine/ui_parts.h"
#include "engine/ui_scroll.h"
#include "engine/ui_widgets.h"

namespace eng {
namespace {

// What a subtree inherits from above while the tree is walked.
struct Walk {
  UiFrame frame;
  bool clipped = false;
  // Meaningful while `clipped` is true; without a mask above, nothing reads it as a limit.
  Rect clip;
  float alpha = 1.0f;
  bool blocks = true;
  const Button* hovered = nullptr;  // drawn lifted with its subtree; hit tests leave it null
};

// The state of `go` itself (its frame and groups), given its parent's.
Walk Enter(const UiParts& p, const Walk& parent, const Canvas* rootCanvas) {
  Walk s = parent;
  if (rootCanvas)
    s.frame = rootCanvas->RootFrame();
  else if (p.rect)
    s.frame = p.rect->ChildFrame(parent.frame);
  // Nested groups multiply: alpha 0.5 inside alpha 0.5 draws at 0.25, and one group that lets rays
  // pass turns off hits for everything below it. A group with ignoreParentGroups replaces both
  // inherited values, so its subtree can be opaque and hittable under a faded parent.
  if (p.group && p.group->enabled()) {
    const float a = CanvasGroup::Clamped(p.group->alpha);
    if (p.group->ignoreParentGroups) {
      s.alpha = a;
      s.blocks = p.group->blocksRaycasts;
    } else {
      s.alpha *= a;
      s.blocks = s.blocks && p.group->blocksRaycasts;
    }
  }
  return s;
}

// The state handed to the children: the object's mask narrows their clip.
Walk ForChildren(const UiParts& p, const Walk& s) {
  Walk c = s;
  if (p.mask && p.mask->enabled()) {
    const Rect r = s.frame.ScreenRect();
    // Nested masks can only shrink the clip, so an inner mask never reveals what an outer one
    // hides.
    c.clip = c.clipped ? Intersection(c.clip, r) : r;
    c.clipped = true;
  }
  return c;
}

// A disabled Canvas below the root hides its subtree, as a disabled root canvas does.
bool Hidden(const GameObject* go, const UiParts& p, const Canvas* rootCanvas) {
  return !go->activeInHierarchy() || (!rootCanvas && p.canvas && !p.canvas->enabled());
}

// Visits nodes in the reverse of the drawing order: last sibling first, and children before the
// object's own graphic, so the first match is the one drawn on top. The children get the clip
// narrowed by this object's mask, while its own graphic is tested against the clip from above.
Graphic* HitNode(const GameObject* go, const Walk& parent, const Canvas* rootCanvas,
                 glm::vec2 pos) {
  const UiParts p = PartsOf(go);
  if (Hidden(go, p, rootCanvas)) return nullptr;
  const Walk s = Enter(p, parent, rootCanvas);
  const Walk c = ForChildren(p, s);
  const auto& kids = go->transform().children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Graphic* g = HitNode((*it)->gameObject(), c, nullptr, pos)) return g;
  Graphic* g = p.graphic;
  if (!g || !g->enabled() || !g->raycastTarget || !s.blocks) return nullptr;
  if (s.clipped && !s.clip.Contains(pos.x, pos.y)) return nullptr;
  return s.frame.ScreenRect().Contains(pos.x, pos.y) ? g : nullptr;
}

// Appends the object before its children, so a later item covers an earlier one. Must keep the
// order and the hiding rules of HitNode, or clicks would land on something other than what is
// seen.
void DrawNode(const GameObject* go, const Walk& parent, const Canvas* rootCanvas, int sorting,
              std::vector<UiDrawItem>& out) {
  const UiParts p = PartsOf(go);
  if (Hidden(go, p, rootCanvas)) return;
  Walk s = Enter(p, parent, rootCanvas);
  if (p.button && p.button == s.hovered) {
    // The lift uses the scale before growth: at scale 2 the origin rises 12 pixels and the scale
    // then becomes 2.08. Changing the frame here, before ForChildren copies it, is what carries
    // the subtree along.
    s.frame.origin.y += UiSystem::kHoverLiftUnits * s.frame.scale.y;
    s.frame.scale *= UiSystem::kHoverGrowth;
    s.hovered = nullptr;
  }
  if (const Graphic* g = p.graphic; g && g->enabled()) {
    UiDrawItem item;
    item.graphic = g;
    item.rect = s.frame.ScreenRect();
    item.clipped = s.clipped;
    item.clip = s.clip;
    item.color = g->DisplayColor();
    item.color.a *= s.alpha;
    item.pixelsPerUnit = s.frame.scale;
    item.pivot = s.frame.origin;
    const glm::quat& q = go->transform().localRotation();
    // An unrotated object has w = 1 and keeps the default of 0 degrees without the Euler
    // conversion.
    if (q.w < 0.9999999f) item.rotationDegrees = go->transform().localEulerAngles().z;
    item.sortingOrder = sorting;
    out.push_back(item);
  }
  const Walk c = ForChildren(p, s);
  for (Transform* child : go->transform().children())
    DrawNode(child->gameObject(), c, nullptr, sorting, out);
}

// A disabled button does not stop the search: the climb goes on, so an enabled button further up
// can take the press. A null `go` gives null.
Button* NearestButton(const GameObject* go) {
  for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (Button* b = PartsOf(t->gameObject()).button; b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

ScrollRect* NearestScroll(const GameObject* go) {
  for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (ScrollRect* s = PartsOf(t->gameObject()).scroll; s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

// An object without a RectTransform takes the rectangle of the nearest ancestor that has one, or
// the whole screen when there is none.
Rect ScreenRectOf(const GameObject* go) {
  for (const Transform* t = &go->transform(); t; t = t->parent())
    if (RectTransform* rt = PartsOf(t->gameObject()).rect) return rt->ScreenRect();
  return RectTransform::ScreenFrame(go->engine().screen).ScreenRect();
}

// Sibling indices from the scene root down to `go`: sorting these gives the walk order.
std::vector<std::uint32_t> TreePath(const GameObject* go) {
  std::vector<std::uint32_t> path;
  for (const Transform* t = &go->transform(); t; t = t->parent()) {
    // A scene root has no parent to be counted in and gets 0, so the third child of a root has the
    // path {0, 2}. Paths are therefore comparable only within one tree, which is why the jobs are
    // sorted by canvas first.
    std::uint32_t index = 0;
    if (const Transform* up = t->parent()) {
      const auto& kids = up->children();
      index = static_cast<std::uint32_t>(std::find(kids.begin(), kids.end(), t) - kids.begin());
    }
    path.push_back(index);
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// Children before their parents, siblings in order: the order of a bottom-up walk.
bool PostOrderBefore(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  // One path being the start of the other means ancestor and descendant, and the longer one goes
  // first: {0, 1, 2} before {0, 1}. Equal paths give false, as std::sort requires.
  if (ia == a.end() || ib == b.end()) return a.size() > b.size();
  return *ia < *ib;
}

// The topmost object at or above `go` with a Canvas: the root canvas whose pass lays it out.
const GameObject* CanvasRootOf(const GameObject* go) {
  const GameObject* root = nullptr;
  // No early exit: each canvas found higher up overwrites the last, leaving the topmost.
  for (const Transform* t = &go->transform(); t; t = t->parent())
    if (PartsOf(t->gameObject()).canvas) root = t->gameObject();
  return root;
}

// Ignores null and items already listed, so registering twice does not make a part run twice.
template <class T>
void Add(std::vector<T*>& list, T* item) {
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void Remove(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
// The tail must start right after a '/': "Shop/btnBuy" matches "Canvas/Shop/btnBuy" but
// "op/btnBuy" does not. The size test comes first because it keeps the index from wrapping below
// zero.
bool EndsWithPath(const std::string& path, std::string_view tail) {
  return path.size() > tail.size() && path[path.size() - tail.size() - 1] == '/' &&
         std::string_view(path).substr(path.size() - tail.size()) == tail;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : System(engine) {
  engine.Sys<Input>().AddInterceptor(this);
}

// ---------------------------------------------------------------- canvases and layout

void UiSystem::Register(Canvas* canvas) {
  Add(canvases_, canvas);
}
void UiSystem::Unregister(Canvas* canvas) {
  Remove(canvases_, canvas);
}
void UiSystem::Register(Button* button) {
  Add(buttons_, button);
}
void UiSystem::Unregister(Button* button) {
  Remove(buttons_, button);
}
void UiSystem::Register(ScrollRect* scroll) {
  Add(scrolls_, scroll);
}
void UiSystem::Unregister(ScrollRect* scroll) {
  Remove(scrolls_, scroll);
}
void UiSystem::Register(LayoutGroup* group) {
  Add(layouts_, group);
}
void UiSystem::Unregister(LayoutGroup* group) {
  Remove(layouts_, group);
}
void UiSystem::Register(ContentSizeFitter* fitter) {
  Add(fitters_, fitter);
}
void UiSystem::Unregister(ContentSizeFitter* fitter) {
  Remove(fitters_, fitter);
}

std::vector<Canvas*> UiSystem::ActiveCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->isRootCanvas()) out.push_back(c);
  // std::sort is not stable, so the serial is needed to give canvases with equal sorting orders a
  // fixed order.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->serial() < b->serial();
  });
  return out;
}

void UiSystem::RebuildLayout() {
  if (!layouts_.empty() || !fitters_.empty()) RunLayoutParts();
  // Clamping comes after layout, which can change the content's size and with it the allowed
  // range.
  for (ScrollRect* s : scrolls_) s->Clamp();
}

// Does what eng::RebuildLayout over each active root canvas does — per canvas in draw order,
// every fitter bottom-up, then every group top-down — but visits only the registered parts
// instead of walking every object. The frame a group is placed in is computed from its parents,
// which gives the very numbers the top-down walk hands down.
void UiSystem::RunLayoutParts() {
  struct Job {
    // Index into `canvases`, so sorting by it follows the draw order.
    std::size_t canvas;
    bool place;  // fits first, then places
    std::vector<std::uint32_t> path;
    Component* part;
  };
  const std::vector<Canvas*> canvases = ActiveCanvases();
  std::vector<Job> jobs;
  auto consider = [&](Component* part, bool place) {
    const GameObject* go = part->gameObject();
    if (!part->enabled() || !go->activeInHierarchy()) return;
    const UiParts p = PartsOf(go);
    // Only the first component of a kind on an object takes part, as in the walk.
    if (place ? p.layout != part : p.fitter != part) return;
    const GameObject* root = CanvasRootOf(go);
    const auto it = std::find_if(canvases.begin(), canvases.end(),
                                 [&](const Canvas* c) { return c->gameObject() == root; });
    if (it == canvases.end()) return;  // under no active root canvas: not laid out
    jobs.push_back({static_cast<std::size_t>(it - canvases.begin()), place, TreePath(go), part});
  };
  for (ContentSizeFitter* f : fitters_) consider(f, false);
  for (LayoutGroup* g : layouts_) consider(g, true);
  std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
    if (a.canvas != b.canvas) return a.canvas < b.canvas;
    // True when only `b` places, which puts all fits of a canvas before its placements.
    if (a.place != b.place) return b.place;
    // Plain lexicographic order puts a shorter prefix first, so an outer group places its children
    // before an inner group reads its own frame.
    return a.place ? a.path < b.path : PostOrderBefore(a.path, b.path);
  });
  for (const Job& job : jobs) {
    if (!job.place) {
      static_cast<ContentSizeFitter*>(job.part)->Fit();
      continue;
    }
    // The frame of the group's object, or of the rectangle it sits in when it has none.
    const GameObject* go = job.part->gameObject();
    // Computed as the job runs, not when it was collected, because earlier fits and outer groups
    // may have moved or resized this rectangle. The screen frame remains when no RectTransform is
    // found on the way up.
    UiFrame frame = RectTransform::ScreenFrame(engine_.screen);
    for (const Transform* t = &go->transform(); t; t = t->parent())
      if (const RectTransform* rt = PartsOf(t->gameObject()).rect) {
        frame = rt->ComputeFrame();
        break;
      }
    static_cast<LayoutGroup*>(job.part)->ApplyIn(frame);
  }
}

void UiSystem::RefreshTints() {
  for (Button* b : buttons_) b->RefreshTint();
}

// Uses RaycastNow because Prepare has just rebuilt the layout. Any press under way, by any
// pointer, leaves nothing hovered, and so does a button that is not interactable.
void UiSystem::RefreshHover() {
  Button* hovered = nullptr;
  const Input* input = engine_.FindSys<Input>();
  const std::optional<glm::vec2> at = input ? input->HoverPosition() : std::nullopt;
  if (at && presses_.empty())
    if (Graphic* g = RaycastNow(*at))
      if (Button* b = NearestButton(g->gameObject()); b && b->IsInteractable()) hovered = b;
  hovered_ = hovered;
}

// Checked again because the button may have been turned off since RefreshHover stored it.
Button* UiSystem::HoveredButton() const {
  Button* b = hovered_.get();
  return b && b->isActiveAndEnabled() ? b : nullptr;
}

// Layout has to come first: the hover hit test reads the rectangles it produces.
void UiSystem::Prepare() {
  RebuildLayout();
  RefreshTints();
  RefreshHover();
}

void UiSystem::EndFrame() {
  // Tints only change what is drawn; a frame that is drawn refreshes them in BuildDrawList.
  if (engine_.app.drawsFrames) {
    Prepare();
  } else {
    RebuildLayout();
  }
}

std::vector<UiDrawItem> UiSystem::BuildDrawList() {
  Prepare();
  std::vector<UiDrawItem> out;
  Walk top;
  top.hovered = HoveredButton();
  for (Canvas* c : ActiveCanvases()) DrawNode(c->gameObject(), top, c, c->sortingOrder, out);
  return out;
}

// ---------------------------------------------------------------- hit testing

Graphic* UiSystem::RaycastNow(glm::vec2 pos) const {
  const std::vector<Canvas*> canvases = ActiveCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (Graphic* g = HitNode((*it)->gameObject(), Walk{}, *it, pos)) return g;
  return nullptr;
}

Graphic* UiSystem::Raycast(glm::vec2 screenPos) {
  RebuildLayout();
  return RaycastNow(screenPos);
}

Button* UiSystem::ButtonAt(glm::vec2 screenPos) {
  Graphic* g = Raycast(screenPos);
  return g ? NearestButton(g->gameObject()) : nullptr;
}

std::optional<glm::vec2> UiSystem::ButtonCenter(const Button* button) {
  if (!button || !button->IsAlive() || !button->gameObject()->activeInHierarchy())
    return std::nullopt;
  RebuildLayout();
  const GameObject* go = button->gameObject();
  // Starts as the whole button and is cut by each enabled mask above. A button spanning y 0 to 100
  // under a mask spanning 60 to 200 is visible from 60 to 100, so the centre returned has y = 80.
  Rect visible = ScreenRectOf(go);
  const Canvas* root = nullptr;
  for (const Transform* t = &go->transform(); t; t = t->parent()) {
    const GameObject* up = t->gameObject();
    const UiParts p = PartsOf(up);
    if (Canvas* c = p.canvas) {
      if (!c->enabled()) return std::nullopt;
      root = c;
    }
    // The button's own mask is skipped, since a mask clips what is below its object and not the
    // object itself.
    if (up != go)
      if (RectMask2D* m = p.mask; m && m->enabled())
        visible = Intersection(visible, ScreenRectOf(up));
  }
  if (!root || visible.width <= 0.0f || visible.height <= 0.0f) return std::nullopt;
  return Center(visible);
}

Button* UiSystem::FindButton(std::string_view nameOrPath) const {
  for (Button* b : engine_.FindObjectsOfType<Button>()) {
    const GameObject* go = b->gameObject();
    if (go->name == nameOrPath) return b;
    // The path is built only for queries containing a '/'; a plain name has already been compared.
    if (nameOrPath.find('/') != std::string_view::npos) {
      const std::string path = go->Path();
      if (path == nameOrPath || EndsWithPath(path, nameOrPath)) return b;
    }
  }
  return nullptr;
}

float UiSystem::DragThresholdPixels() const {
  const float dpi = engine_.screen.dpi;
  // At 400 dpi the default 0.04 inches gives 16 pixels; at 160 dpi it gives 6.4, which is raised
  // to 10. A zero, negative or non-finite dpi also ends at 10.
  const float px = std::isfinite(dpi) && dpi > 0.0f ? dpi * dragThresholdInches : 0.0f;
  return std::max(10.0f, std::isfinite(px) ? px : 0.0f);
}

// ---------------------------------------------------------------- pointer routing

bool UiSystem::PointerDown(int pointerId, glm::vec2 position) {
  if (auto it = presses_.find(pointerId); it != presses_.end()) {
    EndPress(it->second);  // its release was lost; it must not click later
    presses_.erase(it);
  }
  Graphic* g = Raycast(position);
  // Returning false leaves the press to the scene, and no entry is stored, so later moves and the
  // release of this pointer are ignored here.
  if (!g) return false;
  Press press;
  press.pressPosition = press.lastPosition = position;
  if (Button* b = NearestButton(g->gameObject()); b && b->IsInteractable()) {
    press.button = b;
    // Remembers which enabled period of the button the press belongs to. Once the epochs differ,
    // the press may neither click nor lower the count.
    press.buttonEpoch = b->pressEpoch_.value;
    b->AddPress();
  }
  // Searched separately from the button, so one press can hold both until movement or release
  // decides between them.
  press.scroll = NearestScroll(g->gameObject());
  presses_[pointerId] = press;
  return true;
}

void UiSystem::PointerMove(int pointerId, glm::vec2 position) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  Press& press = it->second;
  ScrollRect* scroll = press.scroll.get();
  if (!scroll || !scroll->isActiveAndEnabled()) return;
  if (!press.dragging) {
    // Movement of exactly the threshold still counts as a press. Once dragging is set this test is
    // skipped, so moving back to the press point does not restore the click.
    if (glm::length(position - press.pressPosition) <= DragThresholdPixels()) return;
    press.dragging = true;
    ++scroll->dragCount_.value;
    // After the button was turned off its count is already reset, and lowering it here could
    // cancel a newer press by another pointer.
    if (Button* b = press.button.get(); b && b->pressEpoch_.value == press.buttonEpoch)
      b->RemovePress();
    press.button.reset();
    press.lastPosition = press.pressPosition;  // the content follows from the press point
  }
  scroll->ScrollBy(position - press.lastPosition);
  press.lastPosition = position;
}

void UiSystem::PointerUp(int pointerId, glm::vec2 position) {
  auto it = presses_.find(pointerId);
  if (it == presses_.end()) return;
  // Copied and erased before anything else runs, so the entry is gone when listeners start and a
  // reference into the map cannot dangle.
  Press press = it->second;
  presses_.erase(it);
  Button* b = press.button.get();
  bool click = false;
  // The click is decided before EndPress, which clears the reference, and the hit test runs on a
  // fresh layout. Releasing over a different button, or over none, ends the press without a click.
  if (!press.dragging && b && b->pressEpoch_.value == press.buttonEpoch) {
    Graphic* g = Raycast(position);
    click = g && NearestButton(g->gameObject()) == b && b->IsInteractable();
  }
  EndPress(press);
  // Last, because listeners may change anything, this system's presses included.
  if (click) b->onClick.Invoke();
}

void UiSystem::EndPress(Press& press) {
  if (Button* b = press.button.get(); b && b->pressEpoch_.value == press.buttonEpoch)
    b->RemovePress();
  press.button.reset();
  // Only a press that became a drag raised the count, so only that one lowers it; the test above
  // zero keeps it from going negative.
  if (ScrollRect* s = press.scroll.get(); s && press.dragging && s->dragCount_.value > 0)
    --s->dragCount_.value;
  press.scroll.reset();
}

// Needs no press and no threshold, and leaves the drag count alone. A disabled scroll view is
// passed over in favour of one further up.
bool UiSystem::ScrollAt(glm::vec2 screenPos, glm::vec2 screenDelta) {
  Graphic* hit = Raycast(screenPos);
  if (!hit) return false;
  for (Transform* t = hit->transform(); t; t = t->parent()) {
    auto* scroll = t->gameObject()->GetComponent<ScrollRect>();
    if (scroll && scroll->enabled()) {
      scroll->ScrollBy(screenDelta);
      return true;
    }
  }
  return false;
}

}  // namespace eng
