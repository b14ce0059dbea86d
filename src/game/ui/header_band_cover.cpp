#include "game/ui/header_band_cover.h"

namespace game {

void HeaderBandCover::Cover(bool covered) {
  for (const eng::Ref<eng::Graphic>& band : bands)
    if (band && band->enabled() != covered) band->SetEnabled(covered);
}

}  // namespace game
