#pragma once
// Spins a decorative object about the axes of its own frame, forwards or
// backwards, `speed` degrees per second of game time each.

#include "engine/core/component.h"

class rotate : public engine::Component {
public:
  float speed = 0.0f;
  bool ForwardX = false;
  bool ForwardY = false;
  bool ForwardZ = false;
  bool ReverseX = false;
  bool ReverseY = false;
  bool ReverseZ = false;

  template <class V>
  void Fields(V& v) {
    v("speed", speed);
    v("ForwardX", ForwardX);
    v("ForwardY", ForwardY);
    v("ForwardZ", ForwardZ);
    v("ReverseX", ReverseX);
    v("ReverseY", ReverseY);
    v("ReverseZ", ReverseZ);
  }

  void OnUpdate() override;
};
