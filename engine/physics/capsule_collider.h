#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
  static constexpr int kX = 0;
  static constexpr int kY = 1;
  static constexpr int kZ = 2;

  Vec3 center{0.0f};  // in the node's local space
  float radius = 0.5f;
  float height = 2.0f;  // from end to end, caps included
  // The local axis the capsule runs along: 0 x, 1 y, 2 z; any other value
  // counts as y.
  int direction = kY;

  ColliderShape worldShape() const override;
  ColliderShape localShape() const override;

  template <class V>
  void Fields(V& v) {
    v("center", center);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
    v("isTrigger", isTrigger);
  }
};

}  // namespace engine
