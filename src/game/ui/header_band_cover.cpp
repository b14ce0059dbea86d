/*
 * Moves the top edge of each dim that is set, keeping its x.
 */
#include "game/ui/header_band_cover.h"

namespace game {

void HeaderBandCover::Cover(bool covered) {
  for (const eng::Ref<eng::RectTransform>& dim : dims)
    if (dim) dim->SetOffsetMax({dim->offsetMax().x, covered ? 0.0f : -band});
}

}  // namespace game
