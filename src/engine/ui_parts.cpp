#include "engine/ui_parts.h"

#include <cstdint>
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

// Open addressing on the object's address: lookups are the hot path of every UI walk, and the
// table keeps its storage from one walk to the next.
class Cache {
 public:
  int depth = 0;

  // The slot for `key`, and whether it was empty.
  std::pair<UiParts*, bool> Find(const GameObject* key) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (s.key == key) return {&s.parts, false};
      if (!s.key) {
        s.key = key;
        ++used_;
        return {&s.parts, true};
      }
    }
  }
  void Clear() {
    if (used_ == 0) return;
    for (Slot& s : slots_) s.key = nullptr;
    used_ = 0;
  }

 private:
  struct Slot {
    const GameObject* key = nullptr;
    UiParts parts;
  };
  static std::size_t Hash(const GameObject* p) {
    return static_cast<std::size_t>(
        (reinterpret_cast<std::uintptr_t>(p) >> 4) * 0x9E3779B97F4A7C15ull >> 16);
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 256 : old.size() * 2, Slot{});
    used_ = 0;
    for (const Slot& s : old)
      if (s.key) *Find(s.key).first = s.parts;
  }
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

thread_local Cache g_cache;

template <class T>
bool Take(T*& slot, Component* c) {
  if (slot) return false;
  slot = dynamic_cast<T*>(c);
  return slot != nullptr;
}

UiParts Scan(const GameObject* go) {
  UiParts p;
  for (const auto& owned : go->components()) {
    Component* c = owned.get();
    if (!c->IsAlive()) continue;
    // A component is one of these at most: stop casting once it matched (most common first).
    (void)(Take(p.rect, c) || Take(p.graphic, c) || Take(p.button, c) || Take(p.layout, c) ||
           Take(p.fitter, c) || Take(p.element, c) || Take(p.group, c) || Take(p.mask, c) ||
           Take(p.scroll, c) || Take(p.canvas, c));
  }
  return p;
}

}  // namespace

UiParts PartsOf(const GameObject* object) {
  if (!object) return {};
  if (g_cache.depth == 0) return Scan(object);
  auto [parts, fresh] = g_cache.Find(object);
  if (fresh) *parts = Scan(object);
  return *parts;
}

UiPartsScope::UiPartsScope() {
  ++g_cache.depth;
}

UiPartsScope::~UiPartsScope() {
  if (--g_cache.depth == 0) g_cache.Clear();
}

}  // namespace eng
