// Layers and layer masks: the 32 named physics layers every GameObject belongs to.
//
// A GameObject's `layer` is an index 0..31. Five indices are fixed by the engine ("Default",
// "TransparentFX", "Ignore Raycast", "Water", "UI"); the game names the others with Define, once,
// when it builds its scene. Masks are plain ints, one bit per layer (bit 31 is the sign bit).
//
// Promises: the table is the current engine's (its registry's) and lives as long as it, so two
// engines name their layers apart; Define is idempotent (defining the
// same name at the same index again is a no-op) and never renames or moves a layer that already
// has a name (that is an error in the log and changes nothing). Unknown names never crash: they
// give -1 / an empty name / no bit, with a warning. Main thread only.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kTransparentFX = 1;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kWater = 4;
  static constexpr int kUI = 5;

  // Names the layer at `index`. Returns false (and logs why) for an index outside 0..31, an empty
  // name, an index that already has another name, or a name already used by another index.
  static bool Define(int index, std::string name);
  // Index of the layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  // Name of the layer at `index`, or "" when it has none or the index is out of range.
  static const std::string& LayerToName(int index);
};

class LayerMask {
 public:
  static constexpr int kNothing = 0;
  static constexpr int kEverything = ~0;
  // Every layer but "Ignore Raycast": what scene pointer rays look at.
  static constexpr int kDefaultRaycastLayers = ~(1 << Layers::kIgnoreRaycast);

  // Bitmask of the named layers; an unknown name logs a warning and adds nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(const std::vector<std::string>& names);
  // The bit of one layer index, 0 when out of range.
  static int Bit(int layer);
  // Whether `layer` is in `mask` (false for an index out of range).
  static bool Contains(int mask, int layer);
};

}  // namespace eng
