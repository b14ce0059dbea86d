#include "engine/ui_parts.h"

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui_canvas.h"
#include "engine/ui_canvas_group.h"
#include "engine/ui_layout.h"
#include "engine/ui_rect.h"
#include "engine/ui_scroll.h"
#include "engine/ui_widgets.h"

namespace eng {
namespace {

// Which parts a component can fill, one bit per kind in the order the slots are tried.
enum PartBit : std::uint16_t {
  kRect = 1 << 0,
  kGraphic = 1 << 1,
  kButton = 1 << 2,
  kLayout = 1 << 3,
  kFitter = 1 << 4,
  kElement = 1 << 5,
  kGroup = 1 << 6,
  kMask = 1 << 7,
  kScroll = 1 << 8,
  kCanvas = 1 << 9,
};

// What a component is depends on its dynamic type alone, so the casts are done once per type and
// remembered by the address of its type_info (a type seen under two addresses is merely cast
// twice). This keeps dynamic_cast out of the walks that visit the whole UI tree.
class KindCache {
 public:
  std::uint16_t BitsOf(const Component* c) {
    const std::type_info* type = &typeid(*c);
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (s.type == type) return s.bits;
      if (!s.type) {
        s.type = type;
        s.bits = Classify(c);
        ++used_;
        return s.bits;
      }
    }
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    std::uint16_t bits = 0;
  };
  static std::uint16_t Classify(const Component* c) {
    auto* m = const_cast<Component*>(c);
    std::uint16_t b = 0;
    if (dynamic_cast<RectTransform*>(m)) b |= kRect;
    if (dynamic_cast<Graphic*>(m)) b |= kGraphic;
    if (dynamic_cast<Button*>(m)) b |= kButton;
    if (dynamic_cast<LayoutGroup*>(m)) b |= kLayout;
    if (dynamic_cast<ContentSizeFitter*>(m)) b |= kFitter;
    if (dynamic_cast<LayoutElement*>(m)) b |= kElement;
    if (dynamic_cast<CanvasGroup*>(m)) b |= kGroup;
    if (dynamic_cast<RectMask2D*>(m)) b |= kMask;
    if (dynamic_cast<ScrollRect*>(m)) b |= kScroll;
    if (dynamic_cast<Canvas*>(m)) b |= kCanvas;
    return b;
  }
  static std::size_t Hash(const std::type_info* p) {
    return static_cast<std::size_t>(
        (reinterpret_cast<std::uintptr_t>(p) >> 3) * 0x9E3779B97F4A7C15ull >> 20);
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    used_ = 0;
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (!s.type) continue;
      std::size_t i = Hash(s.type) & mask;
      while (slots_[i].type) i = (i + 1) & mask;
      slots_[i] = s;
      ++used_;
    }
  }
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

thread_local KindCache g_kinds;

// Fills the first still-empty slot this component can take. Component is never a virtual base
// and is unambiguous in every component type, so the downcast lands on the same object that a
// dynamic_cast would.
template <class T>
bool Take(T*& slot, Component* c, std::uint16_t bits, std::uint16_t bit) {
  if (slot || !(bits & bit)) return false;
  slot = static_cast<T*>(c);
  return true;
}

UiParts Scan(const GameObject* go) {
  UiParts p;
  for (const auto& owned : go->components()) {
    Component* c = owned.get();
    if (!c->IsAlive()) continue;
    const std::uint16_t b = g_kinds.BitsOf(c);
    if (b == 0) continue;
    // A component fills one slot at most: the first of its kinds whose slot is still free.
    (void)(Take(p.rect, c, b, kRect) || Take(p.graphic, c, b, kGraphic) ||
           Take(p.button, c, b, kButton) || Take(p.layout, c, b, kLayout) ||
           Take(p.fitter, c, b, kFitter) || Take(p.element, c, b, kElement) ||
           Take(p.group, c, b, kGroup) || Take(p.mask, c, b, kMask) ||
           Take(p.scroll, c, b, kScroll) || Take(p.canvas, c, b, kCanvas));
  }
  return p;
}

}  // namespace

UiParts PartsOf(const GameObject* object) {
  if (!object) return {};
  if (!object->uiParts_) object->uiParts_ = std::make_unique<UiParts>();
  if (object->uiPartsAt_ != object->componentChanges_) {
    *object->uiParts_ = Scan(object);
    object->uiPartsAt_ = object->componentChanges_;
  }
  return *object->uiParts_;
}

}  // namespace eng
