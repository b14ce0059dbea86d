// HeaderBandCover: on the heads-up display's header panel; it lets the modal windows' dim stop
// below the header band while the header is shown and cover the whole screen while it is hidden.
//
// A window that keeps the header up leaves its counters as legible as in play; one that hides it
// (the new-rocket window, the upgrade offer) would otherwise leave the band as an empty strip of
// bright sky above its dim. The dim stays one rectangle, so no seam shows where the band would
// meet it. It follows the header's own enable and disable, so no frame shows the wrong dim.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_rect.h"

namespace game {

class HeaderBandCover : public eng::Cloneable<HeaderBandCover> {
 public:
  std::vector<eng::Ref<eng::RectTransform>> dims;  // each stretched over its window
  float band = 0.0f;  // canvas units of the screen's top the dims leave to a shown header

  void OnEnable() override { Cover(false); }
  void OnDisable() override { Cover(true); }
  void RemapReferences(const eng::CloneMap& map) override {
    for (auto& dim : dims) map.Remap(dim);
  }

 private:
  void Cover(bool covered);
};

}  // namespace game
