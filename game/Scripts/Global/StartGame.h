#pragma once
// The boot scene's starter: before its first frame it sends the game to the
// menu through the transition manager, which was made the instance while the
// boot scene's components were created.

#include "engine/core/component.h"

class StartGame : public engine::Component {
public:
  static constexpr const char* FirstScene = "Menu";

  template <class V>
  void Fields(V&) {}

  void OnStart() override;
};
