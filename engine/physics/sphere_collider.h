/*
 * Declares a sphere collider set by centre and radius, whose Fields passes its settings by name to
 * a visitor.
 */
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
  Vec3 center{0.0f};  // in the node's local space
  float radius = 0.5f;

  ColliderShape worldShape() const override;
  ColliderShape localShape() const override;

  template <class V>
  void Fields(V& v) {
    v("center", center);
    v("radius", radius);
    v("isTrigger", isTrigger);
  }
};

}  // namespace engine
