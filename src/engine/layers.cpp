/*
 * Keeps a two-way mapping between 32 layer indices and their names, and builds int bitmasks from
 * it. The table comes from the current registry on each call, so results depend on which engine is
 * current. Mask building resolves each name through NameToLayer and turns the index into a bit
 * with Bit, so names must be defined before a mask uses them.
 */
#include "engine/layers.h"

#include <array>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/log_ids.h"

namespace eng {
namespace {

// One engine's layer names, starting with the engine's fixed five.
struct LayerTable {
  // An empty string marks an unnamed layer; Define relies on this to tell a free slot from a taken
  // one.
  std::array<std::string, Layers::kCount> names;
  LayerTable() {
    names[Layers::kDefault] = "Default";
    names[Layers::kTransparentFX] = "TransparentFX";
    names[Layers::kIgnoreRaycast] = "Ignore Raycast";
    names[Layers::kWater] = "Water";
    names[Layers::kUI] = "UI";
  }
};

std::array<std::string, Layers::kCount>& Table() {
  return CurrentRegistry().Get<LayerTable>().names;
}

// Returns the mask unchanged for an unknown name, so one bad name does not spoil the others.
// "Water" and "UI" give 16 | 32 = 48.
int AddName(int mask, std::string_view name) {
  const int layer = Layers::NameToLayer(name);
  if (layer < 0) {
    Log::Warning(LayersLog::UnknownName, "LAYERS: unknown layer name '" + std::string(name) +
                 "' in a mask; it adds nothing");
    return mask;
  }
  return mask | LayerMask::Bit(layer);
}

}  // namespace

bool Layers::Define(int index, std::string name) {
  if (index < 0 || index >= kCount) {
    Log::Error(LayersLog::IndexOutOfRange, "LAYERS: cannot name layer " + std::to_string(index) + " '" + name +
               "': the index must be 0..31");
    return false;
  }
  if (name.empty()) {
    Log::Error(LayersLog::EmptyName, "LAYERS: cannot give layer " + std::to_string(index) + " an empty name");
    return false;
  }
  auto& table = Table();
  const std::string& current = table[static_cast<std::size_t>(index)];
  // Must come before the two checks below, which would refuse a repeated definition as already
  // named.
  if (current == name) return true;
  if (!current.empty()) {
    Log::Error(LayersLog::AlreadyNamed, "LAYERS: layer " + std::to_string(index) + " is already '" + current +
               "'; it is not renamed to '" + name + "'");
    return false;
  }
  // This slot is unnamed by now, so a match is always another index. Keeping names unique lets
  // NameToLayer stop at its first match.
  if (const int other = NameToLayer(name); other >= 0) {
    Log::Error(LayersLog::NameTaken, "LAYERS: layer name '" + name + "' is already used by layer " +
               std::to_string(other) + "; layer " + std::to_string(index) + " stays unnamed");
    return false;
  }
  table[static_cast<std::size_t>(index)] = std::move(name);
  return true;
}

int Layers::NameToLayer(std::string_view name) {
  // Without this an empty name would match the first unnamed slot, which is layer 3 in a fresh
  // table.
  if (name.empty()) return -1;
  const auto& table = Table();
  for (int i = 0; i < kCount; ++i)
    if (table[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int index) {
  // Returned by reference, so it has to outlive the call.
  static const std::string none;
  if (index < 0 || index >= kCount) return none;
  return Table()[static_cast<std::size_t>(index)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names) mask = AddName(mask, n);
  return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  int mask = 0;
  for (const std::string& n : names) mask = AddName(mask, n);
  return mask;
}

int LayerMask::Bit(int layer) {
  if (layer < 0 || layer >= Layers::kCount) return 0;
  // Shifts an unsigned 1 so that layer 31 reaches the top bit without a signed shift; as an int
  // that mask is negative, which is why Contains tests against zero with != and not >.
  return static_cast<int>(1u << static_cast<unsigned>(layer));
}

bool LayerMask::Contains(int mask, int layer) {
  return (mask & Bit(layer)) != 0;
}

}  // namespace eng
