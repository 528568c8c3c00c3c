#pragma once
// Clips the objects below it to its rectangle: their quads are marked to be
// drawn only inside it, and pointers outside it do not hit them. A scroll
// view's viewport carries one.

#include "engine/core/component.h"

namespace engine {

class ClipRect : public Component {
public:
  template <class V>
  void Fields(V&) {}

  void OnCreate() override;
};

}  // namespace engine
