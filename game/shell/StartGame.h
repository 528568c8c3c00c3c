#pragma once
// The boot scene's starter: before its first frame it sends the game to the
// menu through the transition manager, which was made the instance while the
// boot scene's components were created.

#include <optional>

#include "engine/core/component.h"

class StartGame : public engine::Component {
public:
  static constexpr const char* FirstScene = "Menu";
  // Set by `--level N`: boot straight into that level, as if chosen in the
  // menu, instead of going to the menu.
  static inline std::optional<int> bootLevel;

  template <class V>
  void Fields(V&) {}

  void OnStart() override;
};
