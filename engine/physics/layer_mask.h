#pragma once
// The 32 layers a scene object can be on, their names, and masks of layers.
//
// Layers 0 and 1 are built in ("Default", and "NoQuery", which default
// queries skip) and keep their names; the game names the others (2..31)
// once at start with SetLayerName. Names are one table for
// the whole process, like the layer numbers stored in content.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LayerMask {
  static constexpr int kLayerCount = 32;
  static constexpr int kDefaultLayer = 0;
  static constexpr int kNoQueryLayer = 1;

  std::uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(std::uint32_t bits) : value(bits) {}

  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  static constexpr LayerMask Everything() { return LayerMask(~0u); }
  // What queries look at unless told otherwise: every layer but "NoQuery".
  static constexpr LayerMask DefaultQueryLayers() { return LayerMask(~(1u << kNoQueryLayer)); }
  static constexpr LayerMask OfLayer(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask(1u << layer) : LayerMask(0u);
  }

  constexpr bool Contains(int layer) const { return (value & OfLayer(layer).value) != 0; }

  // Content writes a mask as its bits: {"value": 256} is layer 8 alone.
  template <class V>
  void Fields(V& v) {
    v("value", value);
  }

  // -1 when no layer has this name (the empty name included).
  static int NameToLayer(std::string_view name);
  // "" for an unnamed layer or a number outside 0..31.
  static std::string LayerToName(int layer);
  // The layers of the given names; unknown names add nothing.
  template <class... Names>
  static LayerMask GetMask(const Names&... names) {
    return LayerMask((0u | ... | OfLayer(NameToLayer(std::string_view(names))).value));
  }
  static LayerMask GetMask(const std::vector<std::string>& names);

  // Names a game layer (2..31); an empty name clears it. Refused, with a
  // warning, for a built-in layer, a number outside 0..31, or a name another
  // layer already has.
  static bool SetLayerName(int layer, std::string_view name);
  // Back to the built-in names only.
  static void ResetLayerNames();

  friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return LayerMask(a.value | b.value); }
  friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return LayerMask(a.value & b.value); }
  friend constexpr LayerMask operator~(LayerMask a) { return LayerMask(~a.value); }
  friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
};

}  // namespace engine
