// HeaderBandCover: on the heads-up display's header panel; it switches the windows' dim over the
// header band ("dimBand") off while the header is shown and on while it is hidden.
//
// A window that keeps the header up leaves its counters as legible as in play; one that hides it
// (the new-rocket window, the upgrade offer) would otherwise leave the band as an empty strip of
// bright sky above its dim: there the dim covers the whole screen evenly. It follows the header's
// own enable and disable, so no frame shows the band in the wrong state.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

namespace game {

class HeaderBandCover : public eng::Cloneable<HeaderBandCover> {
 public:
  std::vector<eng::Ref<eng::Graphic>> bands;

  void OnEnable() override { Cover(false); }
  void OnDisable() override { Cover(true); }
  void RemapReferences(const eng::CloneMap& map) override {
    for (auto& band : bands) map.Remap(band);
  }

 private:
  void Cover(bool covered);
};

}  // namespace game
