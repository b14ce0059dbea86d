// CellPlace: the holder of one board slot.
//
// The game controller's `cells` array lists the holders in board order, and holder i always
// means board position i: when two cells change places they also change holders, so the board
// is saved as one rocket level per holder index. The holder's `cell` is a child of its object.
#pragma once

#include "engine/component.h"

namespace game {

class Cell;

class CellPlace : public eng::Cloneable<CellPlace> {
 public:
  Cell* cell = nullptr;  // the cell currently placed in this slot

  void RemapReferences(const eng::CloneMap& map) override { map.Remap(cell); }
};

}  // namespace game
