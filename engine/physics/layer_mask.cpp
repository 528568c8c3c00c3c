/*
 * Keeps one process-wide table of 32 layer names and searches it both ways, by name and by number.
 * Renaming checks the range, the built-in slots and duplicates before it writes, so a non-empty
 * name belongs to at most one layer.
 */
#include "engine/physics/layer_mask.h"

#include <array>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {

namespace {

using NameTable = std::array<std::string, LayerMask::kLayerCount>;

NameTable BuiltInNames() {
  NameTable names;
  names[0] = "Default";
  names[1] = "NoQuery";
  return names;
}

// Built on first use, so callers during static initialisation find it filled.
NameTable& Names() {
  static NameTable names = BuiltInNames();
  return names;
}

// Indexes unchecked, so the caller must have range-checked the layer first.
bool IsBuiltIn(int layer) { return !BuiltInNames()[static_cast<std::size_t>(layer)].empty(); }

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const NameTable& names = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::GetMask(const std::vector<std::string>& names) {
  LayerMask mask;
  // An unknown name gives -1, which OfLayer turns into no bits.
  for (const std::string& name : names) mask = mask | OfLayer(NameToLayer(name));
  return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Warning(fmt::format("Layer {} does not exist; layers are 0 to 31", layer));
    return false;
  }
  if (IsBuiltIn(layer)) {
    Log::Warning(fmt::format("Layer {} is built in and keeps its name \"{}\"", layer, LayerToName(layer)));
    return false;
  }
  // An empty name finds no holder (-1), so any number of game layers can be cleared.
  const int holder = NameToLayer(name);
  if (holder >= 0 && holder != layer) {
    Log::Warning(fmt::format("Layer name \"{}\" is already used by layer {}", name, holder));
    return false;
  }
  Names()[static_cast<std::size_t>(layer)] = std::string(name);
  return true;
}

void LayerMask::ResetLayerNames() { Names() = BuiltInNames(); }

}  // namespace engine
